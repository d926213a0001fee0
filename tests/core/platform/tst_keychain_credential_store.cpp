/*
 * Checks that secrets written to the keychain store can be read back, replaced and removed through
 * a running Secret Service. initTestCase() has to come first: it looks for the service, redirects
 * the configuration folder and creates the one store that the tests share. Each test runs the
 * store's coroutines to their end with finish(), which turns exceptions into a result to inspect.
 * Because the store outlives the single tests, they get their key names through key(), and
 * cleanup() removes those entries before the next test starts.
 */
#include "CredentialCalls.h"
#include "core/platform/KeychainCredentialStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs against the Secret Service on the session bus: scripts/with-keyring.sh provides an unlocked
// gnome-keyring in a throw-away home.
class KeychainCredentialStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void writtenSecretReadsBack_data();
    void writtenSecretReadsBack();
    void overwriteReplacesTheSecret();
    void removeDeletesTheSecret();
    void missingKeyReadsAsNoneAndRemovesCleanly();
    void keysHoldSeparateSecrets();

private:
    // Keys are remembered and removed after each test, so a run against a real keyring leaves nothing.
    QString key(const QString& name)
    {
        // Recorded before the test writes anything, so cleanup() also reaches the entry when a
        // check fails half-way.
        m_usedKeys.append(name);
        return name;
    }

    std::unique_ptr<KeychainCredentialStore> m_store;
    // Stands in for the user's configuration folder and is deleted together with the test object.
    QTemporaryDir m_config;
    QStringList m_usedKeys;
};

void KeychainCredentialStoreTest::initTestCase()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is checked first because the bus interface is of no use without one. The
    // service must already own its name: one that the bus could still start on demand counts as
    // absent.
    const bool reachable =
        bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
    if (!reachable) {
        // Only the variable's presence counts, not its value. It turns the skip into a failure, so
        // a run that is meant to have a keyring cannot pass without testing anything.
        if (qEnvironmentVariableIsSet("CORVANE_REQUIRE_KEYRING"))
            QFAIL("No Secret Service on the session bus, and CORVANE_REQUIRE_KEYRING is set");
        QSKIP("No Secret Service on the session bus; run the test under scripts/with-keyring.sh");
    }
    // An insecure fallback would write its settings file here.
    QVERIFY(m_config.isValid());
    // Set before the store is created, so that the store never sees the user's own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // The process id gives each run a service name of its own, so runs side by side do not touch
    // each other's entries.
    m_store = std::make_unique<KeychainCredentialStore>(
        QStringLiteral("Corvane tests %1").arg(QCoreApplication::applicationPid()));
}

void KeychainCredentialStoreTest::cleanup()
{
    // Some names were already removed by their test; this relies on removing a missing key being a
    // success. If a removal fails, QVERIFY returns before the list is cleared, and the next
    // cleanup() tries those names again.
    for (const QString& used : std::as_const(m_usedKeys))
        QVERIFY(finish(m_store->remove(used)).succeeded());
    m_usedKeys.clear();
}

void KeychainCredentialStoreTest::writtenSecretReadsBack_data()
{
    QTest::addColumn<QString>("secret");

    QTest::newRow("plain") << QStringLiteral("hunter2");
    QTest::newRow("unicode") << QStringLiteral("pässwörd – 密码 🔑 كلمة");
    // Blanks at both ends and a line break would expose any trimming, quoting or escaping on the
    // way.
    QTest::newRow("spaces, quotes and symbols") << QStringLiteral(" \"a b\" 'c' \\ ; = & %s\nnext line ");
    QTest::newRow("long") << QString(4096, QLatin1Char('s'));
}

void KeychainCredentialStoreTest::writtenSecretReadsBack()
{
    QFETCH(QString, secret);
    const QString account = key(QStringLiteral("account/1/password"));

    const auto written = finish(m_store->write(account, secret));
    QVERIFY2(written.succeeded(), qPrintable(written.failure));
    const auto read = finish(m_store->read(account));
    QVERIFY2(read.succeeded(), qPrintable(read.failure));
    // Two levels of optional: the outer one says that the call ended without an exception, the
    // inner one whether a secret was found.
    QCOMPARE(*read.value, std::optional<QString>(secret));
    QVERIFY(!foundInClearText(m_config.path(), secret));
}

void KeychainCredentialStoreTest::overwriteReplacesTheSecret()
{
    const QString account = key(QStringLiteral("account/1/password"));
    QVERIFY(finish(m_store->write(account, QStringLiteral("first"))).succeeded());
    // The same key again: the second write has to succeed over an existing entry, not be refused
    // as a duplicate.
    QVERIFY(finish(m_store->write(account, QStringLiteral("second"))).succeeded());

    const auto read = finish(m_store->read(account));
    QVERIFY2(read.succeeded(), qPrintable(read.failure));
    QCOMPARE(*read.value, std::optional<QString>(QStringLiteral("second")));
}

void KeychainCredentialStoreTest::removeDeletesTheSecret()
{
    const QString account = key(QStringLiteral("account/1/password"));
    QVERIFY(finish(m_store->write(account, QStringLiteral("secret"))).succeeded());

    const auto removed = finish(m_store->remove(account));
    QVERIFY2(removed.succeeded(), qPrintable(removed.failure));
    const auto read = finish(m_store->read(account));
    QVERIFY2(read.succeeded(), qPrintable(read.failure));
    // A deleted secret reads as an empty optional from a call that succeeded, not as an error.
    QCOMPARE(*read.value, std::optional<QString>());
}

void KeychainCredentialStoreTest::missingKeyReadsAsNoneAndRemovesCleanly()
{
    // Registered although nothing is written, so cleanup() removes the missing key a second time.
    const QString missing = key(QStringLiteral("account/never-written/password"));

    const auto read = finish(m_store->read(missing));
    QVERIFY2(read.succeeded(), qPrintable(read.failure));
    QCOMPARE(*read.value, std::optional<QString>());
    const auto removed = finish(m_store->remove(missing));
    QVERIFY2(removed.succeeded(), qPrintable(removed.failure));
}

void KeychainCredentialStoreTest::keysHoldSeparateSecrets()
{
    const QString first = key(QStringLiteral("account/1/password"));
    const QString second = key(QStringLiteral("account/2/password"));
    QVERIFY(finish(m_store->write(first, QStringLiteral("one"))).succeeded());
    QVERIFY(finish(m_store->write(second, QStringLiteral("two"))).succeeded());
    // Removing one account's entry must leave the other readable, although both belong to the same
    // service name.
    QVERIFY(finish(m_store->remove(second)).succeeded());

    const auto read = finish(m_store->read(first));
    QVERIFY2(read.succeeded(), qPrintable(read.failure));
    QCOMPARE(*read.value, std::optional<QString>(QStringLiteral("one")));
}

QTEST_GUILESS_MAIN(KeychainCredentialStoreTest)
#include "tst_keychain_credential_store.moc"
