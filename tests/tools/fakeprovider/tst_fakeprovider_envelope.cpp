// The portal's encrypted envelope: portal tests decrypt it with the app's code, so the fake must encrypt
// exactly as the portal does. Checked here with OpenSSL directly, independently of the fake's cipher.
#include "FakeProvider.h"
#include "HttpProbe.h"

#include <QRandomGenerator>
#include <QtTest>

#include <openssl/evp.h>

#include <memory>

using namespace fakeprovider;

namespace {

// Letters and digits only, so each character is one byte and `length` is also the size of the
// secret in bytes.
QByteArray randomText(int length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray text;
    // sizeof counts the closing NUL: 63 - 1 = 62, and bounded(62) gives 0 to 61, which keeps the
    // NUL out of the text.
    for (int i = 0; i < length; ++i)
        text += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)];
    return text;
}

// AES-256-CBC with PKCS#7; the key is the secret's first 32 bytes, zero-padded; the IV leads the data.
std::optional<QByteArray> openEnvelope(const QByteArray& base64, const QByteArray& secret)
{
    const QByteArray sealed = QByteArray::fromBase64(base64);
    // 16 bytes of IV and at least one cipher block of 16: PKCS#7 pads even an empty text to a full
    // block, so anything shorter cannot be an envelope.
    if (sealed.size() < 32)
        return std::nullopt;
    // Starting from zeros does the padding: a 5-byte secret leaves 27 zero bytes behind it, and of
    // a 40-byte one the last 8 are ignored.
    QByteArray key(32, '\0');
    std::copy_n(secret.constData(), std::min<qsizetype>(secret.size(), 32), key.data());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // Large enough for both steps, as decrypted text is never longer than its cipher text; the 16
    // bytes counted for the IV are spare.
    QByteArray plain(sealed.size(), '\0');
    int written = 0;
    int tail = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.constData());
    // The order matters: Final writes behind what Update wrote, and it is the step that checks the
    // padding, so a wrong key usually shows up there.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()), bytes) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &written, bytes + 16,
                          static_cast<int>(sealed.size() - 16)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &tail) !=
            1)
        return std::nullopt;
    // Drops the padding and the spare room. With 48 sealed bytes, 32 are cipher text: Update
    // writes 16 and holds back the last block, Final adds the 0 to 15 bytes of it that are text.
    plain.truncate(written + tail);
    return plain;
}

} // namespace

// Each data row starts a provider of its own, because the secret is handed over in the options at
// construction.
class FakeProviderEnvelopeTest : public QObject {
    Q_OBJECT

private slots:
    void encryptedAnswerDecryptsToThePlainOne_data();
    void encryptedAnswerDecryptsToThePlainOne();
    void encryptedPortalDoesNotStartWithoutASecret();
};

void FakeProviderEnvelopeTest::encryptedAnswerDecryptsToThePlainOne_data()
{
    QTest::addColumn<QByteArray>("secret");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    const QByteArray exact = randomText(32);
    QTest::newRow("provider, 32-byte secret") << exact << QStringLiteral("providers/demo") << 200;
    QTest::newRow("provider, short secret padded with zeros")
        << randomText(5) << QStringLiteral("providers/demo") << 200;
    QTest::newRow("provider, long secret cut at 32 bytes")
        << randomText(40) << QStringLiteral("providers/demo") << 200;
    // 31 bytes and the two bytes of "é" make 33, so the key ends with the first half of that
    // character. This catches a cut that counts characters or goes through a QString.
    QTest::newRow("provider, secret cut inside a UTF-8 character")
        << randomText(31) + QStringLiteral("é").toUtf8() << QStringLiteral("providers/demo") << 200;
    QTest::newRow("app configuration") << exact << QStringLiteral("app-config?currentVersion=1.0.0") << 200;
    // Error answers travel in the envelope too, with the HTTP status left readable outside it.
    QTest::newRow("unknown provider") << exact << QStringLiteral("providers/nobody") << 404;
}

void FakeProviderEnvelopeTest::encryptedAnswerDecryptsToThePlainOne()
{
    QFETCH(QByteArray, secret);
    QFETCH(QString, path);
    QFETCH(int, status);
    FakeProviderOptions options;
    options.portalSecret = secret;
    options.portalEncrypted = true;
    FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    const QString url = provider.portalBaseUrl() + path;

    const ProbeReply encrypted = probe(url);
    QCOMPARE(encrypted.status, status);
    const Json outer = Json::parse(encrypted.body.toStdString());
    // The sealed text must be the only member, so nothing of the answer stands beside it in the
    // clear.
    QCOMPARE(outer.size(), std::size_t(1));
    const auto opened =
        openEnvelope(QByteArray::fromStdString(outer.at("encryptedData").get<std::string>()), secret);
    QVERIFY(opened.has_value());

    // The same running server answers the same address again without encryption, which makes the
    // plain answer the reference for the decrypted one.
    provider.setPortalEncrypted(false);
    const ProbeReply plain = probe(url);
    QCOMPARE(plain.status, status);
    // Both sides are parsed and dumped again, so differences in spacing between the two texts do
    // not count.
    QCOMPARE(QByteArray::fromStdString(Json::parse(opened->toStdString()).dump()),
             QByteArray::fromStdString(Json::parse(plain.body.toStdString()).dump()));
    // Guards against two answers that are equal but are not the portal's usual object.
    QVERIFY(Json::parse(plain.body.toStdString()).contains("success"));
}

void FakeProviderEnvelopeTest::encryptedPortalDoesNotStartWithoutASecret()
{
    FakeProviderOptions options;
    // portalSecret keeps its default here. The refusal has to come from start, with a reason in
    // error(), and not later from a request.
    options.portalEncrypted = true;
    FakeProvider provider(options);
    QVERIFY(!provider.start());
    QVERIFY(!provider.error().isEmpty());
}

QTEST_GUILESS_MAIN(FakeProviderEnvelopeTest)
#include "tst_fakeprovider_envelope.moc"
