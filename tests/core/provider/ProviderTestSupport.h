#pragma once

#include "FakeProvider.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/network/portal/ProviderSecret.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Shared pieces of the provider access tests: clocks the test moves, a domain state kept in memory, a
// fail-over pointed at the fake provider, and sealing of portal answers with a chosen IV.
namespace ProviderTestSupport {

using namespace std::chrono_literals;

// Wall time starts at a fixed instant; steady time follows the real clock plus what the test adds.
struct TestClock {
    qint64 wallMs = 1'700'000'000'000;
    qint64 steadyOffsetMs = 0;

    NetworkClock clock();
};

class MemoryBackendDomainStore : public BackendDomainStore {
public:
    explicit MemoryBackendDomainStore(std::optional<QString> text = std::nullopt)
        : m_text(std::move(text))
    {
    }
    std::optional<QString> read() const override { return m_text; }
    QCoro::Task<void> write(QString text) override;

    std::optional<QString> text() const { return m_text; }
    int writes() const { return m_writes; }

private:
    std::optional<QString> m_text;
    int m_writes = 0;
};

// Fail-over settings against the fake: its first portal origin as the portal, its domain document,
// budgets short enough for loopback tests.
BackendDomainSettings backendSettings(fakeprovider::FakeProvider& provider, TestClock& clock,
                                      std::unique_ptr<BackendDomainStore> store = {});

// A secret only the test knows, and a ProviderSecret that holds it and has no asset.
QByteArray throwAwaySecret(int length = 32);
ProviderSecret secretOf(const QString& configured);

// base64(iv + AES-256-CBC(plain)) with the key made from the secret's UTF-8 bytes; without padding
// the plain text must already be a whole number of blocks.
QByteArray seal(const QByteArray& plain, const QByteArray& secretUtf8, const QByteArray& iv,
                bool pkcs7 = true);

// Loopback origins that refuse connections, all different.
QStringList refusingOrigins(int count);
inline QString refusingOrigin()
{
    return refusingOrigins(1).front();
}

// The paths of the requests that reach the servers, in arrival order, tagged with the server's index.
class RequestOrder : public QObject {
public:
    void watch(LoopbackHttpServer& server, const QString& tag);
    QStringList tags() const { return m_tags; }
    void clear() { m_tags.clear(); }

private:
    QStringList m_tags;
};

} // namespace ProviderTestSupport

Q_DECLARE_METATYPE(RouteFault)
