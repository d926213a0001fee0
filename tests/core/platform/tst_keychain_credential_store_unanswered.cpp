#include "CredentialCalls.h"
#include "core/platform/KeychainCredentialStore.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
const QString kSilentConnection = QStringLiteral("silent-secret-service");

// A bus that starts nothing on demand, so no Secret Service can appear on it by activation.
const char* const kBusConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:dir=%1</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// Owns the Secret Service's name and takes every call without ever answering.
class SilentService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

enum class Call { Write, Read, Remove };

QCoro::Task<void> attempt(CredentialStore& store, Call call, QString secret)
{
    const QString account = QStringLiteral("account/1/password");
    switch (call) {
    case Call::Write:
        co_await store.write(account, secret);
        break;
    case Call::Read:
        // Answering "nothing stored" would be a lie here: the store was never reached.
        co_await store.read(account);
        break;
    case Call::Remove:
        co_await store.remove(account);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Call)

// A credential store that cannot be reached reports failure in time and never falls back to clear text.
// The test brings its own private bus, so the keyring of the surrounding session plays no part.
class UnansweredCredentialStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void failsWithoutASecretService_data() { calls(); }
    void failsWithoutASecretService();
    void failsWhenTheSecretServiceNeverAnswers_data() { calls(); }
    void failsWhenTheSecretServiceNeverAnswers();

private:
    static void calls();
    void expectFailure(std::chrono::milliseconds answerTimeout);

    QTemporaryDir m_home;
    QProcess m_bus;
    SilentService m_silent;
};

void UnansweredCredentialStoreTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // An insecure fallback would write its settings file here.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));

    QFile config(m_home.filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QString::fromLatin1(kBusConfig).arg(m_home.path()).toUtf8());
    config.close();
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon could not be started");
    while (!m_bus.canReadLine())
        QVERIFY2(m_bus.waitForReadyRead(), "dbus-daemon did not print its address");
    const QByteArray address = m_bus.readLine().trimmed();
    // Nothing in this process has used a bus yet: the store and the keychain library take this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qunsetenv("DISPLAY");
}

void UnansweredCredentialStoreTest::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(kSilentConnection);
    m_bus.terminate();
    m_bus.waitForFinished();
}

void UnansweredCredentialStoreTest::calls()
{
    QTest::addColumn<Call>("call");

    QTest::newRow("write") << Call::Write;
    QTest::newRow("read") << Call::Read;
    QTest::newRow("remove") << Call::Remove;
}

void UnansweredCredentialStoreTest::expectFailure(std::chrono::milliseconds answerTimeout)
{
    QFETCH(Call, call);
    const QString secret = QStringLiteral("never-in-clear-text-%1").arg(int(call));
    KeychainCredentialStore store(QStringLiteral("Corvane tests"));
    store.setAnswerTimeout(answerTimeout);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store could not")));
    const auto end = finish(attempt(store, call, secret));
    QVERIFY2(end.failedAsStoreError(), qPrintable(end.failure));
    QVERIFY(!foundInClearText(m_home.path(), secret));
}

void UnansweredCredentialStoreTest::failsWithoutASecretService()
{
    // The bus itself answers that nobody owns the name.
    expectFailure(std::chrono::seconds(10));
}

void UnansweredCredentialStoreTest::failsWhenTheSecretServiceNeverAnswers()
{
    QDBusConnection silentBus = QDBusConnection::connectToBus(
        QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), kSilentConnection);
    QVERIFY(silentBus.isConnected());
    if (!silentBus.objectRegisteredAt(QStringLiteral("/"))) {
        QVERIFY(silentBus.registerVirtualObject(QStringLiteral("/"), &m_silent, QDBusConnection::SubPath));
        QVERIFY(silentBus.registerService(kSecretService));
    }
    expectFailure(std::chrono::milliseconds(300));
}

QTEST_GUILESS_MAIN(UnansweredCredentialStoreTest)
#include "tst_keychain_credential_store_unanswered.moc"
