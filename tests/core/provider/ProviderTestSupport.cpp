/*
 * Helpers for the provider tests: a clock under the test's control, a domain store in memory,
 * backend settings aimed at a fake provider, random secrets, sealed texts and origins that refuse
 * connections. backendSettings ties the first two together, taking the clock by reference and the
 * store by ownership.
 */
#include "ProviderTestSupport.h"

#include <QElapsedTimer>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace ProviderTestSupport {

// Both functions capture this, so the TestClock must outlive every NetworkClock made from it.
NetworkClock TestClock::clock()
{
    return {[this] { return wallMs; },
            [this] {
                // A timer started just now yields the current steady time. Raising steadyOffsetMs
                // by 5000 lets five seconds pass without waiting.
                QElapsedTimer timer;
                timer.start();
                return timer.msecsSinceReference() + steadyOffsetMs;
            }};
}

QCoro::Task<void> MemoryBackendDomainStore::write(QString text)
{
    // Counts every write, also one that repeats the same text.
    ++m_writes;
    m_text = std::move(text);
    co_return;
}

BackendDomainSettings backendSettings(fakeprovider::FakeProvider& provider, TestClock& clock,
                                      std::unique_ptr<BackendDomainStore> store)
{
    BackendDomainSettings settings;
    settings.portalBaseUrl = provider.portalBaseUrl(0);
    settings.mainWebOrigin = QStringLiteral("https://www.corvane.invalid");
    settings.domainDocumentUrl = provider.domainDocumentUrl();
    // Short limits keep a test brief when a server does not answer.
    settings.timings.budget = 3s;
    settings.timings.perTry = 1s;
    settings.timings.documentCap = 1s;
    settings.clock = clock.clock();
    settings.store = std::move(store);
    return settings;
}

QByteArray throwAwaySecret(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), length);
    // Printable, so it can stand in an environment variable or a JSON text.
    QByteArray secret = bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Base64 is longer than its input, so the cut always has enough: 32 bytes give 43 characters,
    // of which 32 are kept.
    return secret.left(length);
}

ProviderSecret secretOf(const QString& configured)
{
    ProviderSecret secret;
    secret.configured = configured;
    // Throws, so code that turns to the asset despite a configured value does not quietly get
    // another secret.
    secret.loadAsset = []() -> QByteArray { throw std::runtime_error("no asset in tests"); };
    return secret;
}

// Returns base64 of the iv followed by the AES-256-CBC text. The iv must hold 16 bytes. A secret
// longer than 32 bytes is cut, a shorter one filled up with zero bytes.
QByteArray seal(const QByteArray& plain, const QByteArray& secretUtf8, const QByteArray& iv, bool pkcs7)
{
    QByteArray key(32, '\0');
    std::copy_n(secretUtf8.constData(), std::min<qsizetype>(secretUtf8.size(), 32), key.data());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    // Without padding the plain text must be a multiple of 16 bytes, or the final step fails and
    // the partial block is missing from the output.
    EVP_CIPHER_CTX_set_padding(context, pkcs7 ? 1 : 0);
    // Padding adds at most 16 bytes, so 32 are ample: 20 plain bytes give 16 from the update and
    // 16 from the final step.
    QByteArray out(plain.size() + 32, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char*>(out.data()) + written, &finalWritten);
    EVP_CIPHER_CTX_free(context);
    out.truncate(written + finalWritten);
    return (iv + out).toBase64();
}

QStringList refusingOrigins(int count)
{
    // Port 1 on loopback addresses: privileged, so no test server of a parallel run can take it, and
    // nothing listens there. A closed ephemeral port could be picked up by another test meanwhile.
    QStringList origins;
    for (int i = 0; i < count; ++i)
        origins.append(QStringLiteral("http://127.0.0.%1:1").arg(i + 2));
    return origins;
}

void RequestOrder::watch(LoopbackHttpServer& server, const QString& tag)
{
    // Several servers can be watched by one object, and their tags then land in one list in order
    // of arrival. The connection ends with this object.
    connect(&server, &LoopbackHttpServer::requestReceived, this, [this, tag] { m_tags.append(tag); });
}

} // namespace ProviderTestSupport
