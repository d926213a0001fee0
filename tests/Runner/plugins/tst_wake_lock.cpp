/*
 * Runs ScreenSaverWakeLock against a fake screen saver service on the session bus and checks that
 * an inhibit is matched by one release of the same cookie. startFakeService puts the fake on a
 * second connection, the lock's calls reach its slots through the bus, and the slots log cookies
 * in `issued` and `released` for the tests to compare. Those slots run in the test's own thread,
 * so they are reached only while a test waits. awaitAnswer does such waiting and doubles as a
 * barrier for calls sent earlier; cleanup takes the fake down after each test row.
 */
#include "WakeLockPlugin.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kFakeConnection = QStringLiteral("fake-screen-saver");

// Waits for the answer to a call on this process's session connection. One sender's messages arrive in
// order, so every earlier answer from that sender has been handled by then.
bool awaitAnswer(const QDBusMessage& call)
{
    // True means that an answer came, be it a result or an error; false means that the wait timed
    // out.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    // The answer may be in before the spy listens, and wait() sees only later signals, so the
    // finished state is asked first.
    return watcher.isFinished() || finished.wait();
}

} // namespace

// The screen saver's side of the protocol, recording what it was asked.
class FakeScreenSaver : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(QObject* parent)
        : QDBusAbstractAdaptor(parent)
    {
    }

    // Cookies in the order they were handed out and given back. Equal lists mean that each cookie
    // was released once and none was made up.
    QList<uint> issued;
    QList<uint> released;

public slots:
    // The adaptor publishes its public slots as bus methods under their C++ names, so the spelling
    // and the argument types here are part of the protocol.
    uint Inhibit(const QString& application, const QString& reason)
    {
        Q_UNUSED(application);
        Q_UNUSED(reason);
        issued.append(m_nextCookie);
        return m_nextCookie++;
    }
    void UnInhibit(uint cookie)
    {
        released.append(cookie);
        // Emitted after the append, so a test woken by this signal already finds the cookie in
        // `released`.
        emit uninhibited();
    }
    bool GetActive() const { return false; }

signals:
    void uninhibited();

private:
    // The first Inhibit answers 41 and the next would answer 42. Starting away from zero keeps a
    // real cookie apart from a default value.
    uint m_nextCookie = 41;
};

class WakeLockTest : public QObject {
    Q_OBJECT

    enum class Scenario {
        DisabledAfterTheCookieArrived,
        // Switched off before the test returns to its event loop, so the lock has to give back a
        // cookie it learns of later.
        DisabledWhileUnderWay,
        ReenabledWhileUnderWay,
        Destroyed
    };

private slots:
    void initTestCase();
    void cleanup();

    void enablingInhibitsOnceAndDisablingReleasesThatCookie_data();
    void enablingInhibitsOnceAndDisablingReleasesThatCookie();
    void withoutTheServiceEnablingDoesNoHarm();

private:
    bool startFakeService();
    // Answered by the fake after every call the wake lock sent before it.
    static bool fakeHandledEverything()
    {
        return awaitAnswer(
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetActive")));
    }

    // Owns the registered object and, as its QObject child, the adaptor that m_fake points to.
    // Both are set by startFakeService and cleared in cleanup.
    std::unique_ptr<QObject> m_fakeObject;
    FakeScreenSaver* m_fake = nullptr;
};

void WakeLockTest::initTestCase()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is checked first because the name query below needs it. A skip here skips
    // every test of the class.
    if (!bus.isConnected())
        QSKIP("No session bus is reachable; run the test under dbus-run-session");
    // With the name already taken, the fake could not own it and the calls would reach a real
    // screen saver.
    if (bus.interface()->isServiceRegistered(kService))
        QSKIP("A screen saver service already runs on this session bus");
}

void WakeLockTest::cleanup()
{
    // Also runs after a test that failed or returned early. Name and object are withdrawn before
    // the object is deleted, and dropping the named connection lets the next row connect afresh.
    QDBusConnection fakeBus(kFakeConnection);
    fakeBus.unregisterService(kService);
    fakeBus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(kFakeConnection);
    m_fake = nullptr;
    m_fakeObject.reset();
}

bool WakeLockTest::startFakeService()
{
    // A connection of its own, so calls travel through the bus as they would to another process.
    QDBusConnection fakeBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kFakeConnection);
    m_fakeObject = std::make_unique<QObject>();
    // Registering the parent object exports the adaptors attached to it, which is why the fake is
    // its child and is not registered itself.
    m_fake = new FakeScreenSaver(m_fakeObject.get());
    // The object is registered before the name, so whoever sees the service appear also finds its
    // path answered.
    return fakeBus.isConnected() && fakeBus.registerObject(kPath, m_fakeObject.get()) &&
           fakeBus.registerService(kService);
}

void WakeLockTest::enablingInhibitsOnceAndDisablingReleasesThatCookie_data()
{
    QTest::addColumn<Scenario>("scenario");

    QTest::newRow("disabled after the cookie arrived") << Scenario::DisabledAfterTheCookieArrived;
    QTest::newRow("disabled while the inhibit is under way") << Scenario::DisabledWhileUnderWay;
    QTest::newRow("re-enabled while the inhibit is under way") << Scenario::ReenabledWhileUnderWay;
    QTest::newRow("destroyed while enabled") << Scenario::Destroyed;
}

void WakeLockTest::enablingInhibitsOnceAndDisablingReleasesThatCookie()
{
    QFETCH(Scenario, scenario);
    QVERIFY(startFakeService());
    QSignalSpy uninhibited(m_fake, &FakeScreenSaver::uninhibited);

    auto wakeLock = std::make_unique<ScreenSaverWakeLock>();
    wakeLock->setEnabled(true);
    switch (scenario) {
    case Scenario::DisabledAfterTheCookieArrived:
        // A second enable in a row must not ask again; a further Inhibit would make `issued` hold
        // 41 and 42 and fail the size check at the end.
        wakeLock->setEnabled(true);
        QVERIFY(fakeHandledEverything());
        wakeLock->setEnabled(false);
        break;
    case Scenario::DisabledWhileUnderWay:
        wakeLock->setEnabled(false);
        break;
    case Scenario::ReenabledWhileUnderWay:
        wakeLock->setEnabled(false);
        // Off and on again before the answer is handled: the lock must end up holding the cookie
        // of the first request, without releasing it or asking for another.
        wakeLock->setEnabled(true);
        QVERIFY(fakeHandledEverything());
        QVERIFY(wakeLock->isEnabled());
        QCOMPARE(m_fake->released, QList<uint>{});
        wakeLock->setEnabled(false);
        break;
    case Scenario::Destroyed:
        QVERIFY(fakeHandledEverything());
        // Destruction alone has to release the cookie, as no setEnabled(false) comes before it.
        wakeLock.reset();
        break;
    }
    // The release may have been handled during an earlier wait, which wait() would miss, so the
    // count is looked at first.
    QVERIFY(uninhibited.count() > 0 || uninhibited.wait());
    // One more round trip lets a surplus release arrive before the lists are compared; a double
    // one would show as 41, 41 against 41.
    QVERIFY(fakeHandledEverything());

    QCOMPARE(m_fake->issued.size(), 1);
    QCOMPARE(m_fake->released, m_fake->issued);
}

void WakeLockTest::withoutTheServiceEnablingDoesNoHarm()
{
    ScreenSaverWakeLock wakeLock;
    // Has to be announced before the call that logs it. The test also fails if no message matches.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("screen saver service is absent")));
    wakeLock.setEnabled(true);
    // The bus itself answers the inhibit with an error; its answer to a later call comes after it.
    QVERIFY(awaitAnswer(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
    // isEnabled reports what was asked for, not whether the service granted it, so the failed
    // inhibit leaves it true.
    QVERIFY(wakeLock.isEnabled());
    wakeLock.setEnabled(false);
    QVERIFY(!wakeLock.isEnabled());

    // Nothing is released that was never held, and the lock works once the service appears.
    QVERIFY(startFakeService());
    QVERIFY(fakeHandledEverything());
    QCOMPARE(m_fake->released, QList<uint>{});
    wakeLock.setEnabled(true);
    QVERIFY(fakeHandledEverything());
    QCOMPARE(m_fake->issued.size(), 1);
    wakeLock.setEnabled(false);
    // Still in time after the disable: the fake's slot cannot run until wait() below turns the
    // event loop.
    QSignalSpy uninhibited(m_fake, &FakeScreenSaver::uninhibited);
    QVERIFY(uninhibited.wait());
    QCOMPARE(m_fake->released, m_fake->issued);
}

QTEST_GUILESS_MAIN(WakeLockTest)
#include "tst_wake_lock.moc"
