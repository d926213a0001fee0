#include "RoadRunner.h"
#include "core/database/AppDatabase.h"

#include <FileModes.h>

#include <QDirIterator>
#include <QtTest>

// The first start signs in with a direct address, downloads the catalogue and reaches the home page;
// the second start goes from the splash to the saved home without downloading again. The real app runs
// in a child process with its own folders, so both starts see only what the first one stored.
class SignInRoadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signsInDownloadsAndStartsAgainWithoutDownloading();
    void freshProfileIsReadableByTheUserAlone();
    void quittingWhileTheMediaEngineLoadsEndsCleanly_data();
    void quittingWhileTheMediaEngineLoadsEndsCleanly();

private:
    // Each test's own provider and profile.
    std::unique_ptr<RoadBench> m_bench;
};

void SignInRoadTest::init()
{
    m_bench = std::make_unique<RoadBench>();
    QVERIFY2(m_bench->open(), qPrintable(m_bench->error()));
}

void SignInRoadTest::cleanup()
{
    m_bench.reset();
}

void SignInRoadTest::signsInDownloadsAndStartsAgainWithoutDownloading()
{
    // The first start on a fresh profile: signs in with a direct address and downloads the catalogue.
    QVERIFY2(m_bench->signIn(QStringLiteral("sign-in")), qPrintable(m_bench->failure()));
    QVERIFY(m_bench->asked(QStringLiteral("get_vod_streams")));

    m_bench->provider().clearRequestLogs();
    QVERIFY2(m_bench->run({QStringLiteral("restart")}), qPrintable(m_bench->failure()));
    QVERIFY(!m_bench->asked(QStringLiteral("get_vod_streams")));
}

void SignInRoadTest::freshProfileIsReadableByTheUserAlone()
{
    const QTemporaryDir& home = m_bench->home();
    {
        // The usual umask would leave new files readable by everyone.
        const UmaskScope usualUmask(022);
        QVERIFY2(m_bench->signIn(QStringLiteral("sign-in")), qPrintable(m_bench->failure()));
    }

    QStringList checked;
    const auto check = [&checked](const QString& path) {
        checked.append(path);
        const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
        return fileMode(path) == expected;
    };
    const auto shown = [](const QString& path) {
        return QStringLiteral("%1 has mode %2").arg(path).arg(fileMode(path), 0, 8).toLocal8Bit();
    };
    for (const char* base : {"config", "data", "cache"}) {
        const QString folder = home.filePath(QLatin1String(base) + QStringLiteral("/corvane"));
        if (!QFileInfo::exists(folder))
            continue;
        QVERIFY2(check(folder), shown(folder).constData());
        QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            QVERIFY2(check(path), shown(path).constData());
        }
    }
    qInfo().noquote() << "checked:" << checked.join(QLatin1Char('\n'));
    const auto wasChecked = [&checked](const QString& name) {
        return std::any_of(checked.begin(), checked.end(),
                           [&name](const QString& path) { return path.endsWith(name); });
    };
    QVERIFY(wasChecked(QStringLiteral("config/corvane/preferences.sqlite")));
    QVERIFY(wasChecked(QStringLiteral("data/corvane/") + QLatin1String(AppDatabase::fileName)));
}

void SignInRoadTest::quittingWhileTheMediaEngineLoadsEndsCleanly_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("at once") << 0;
    QTest::newRow("mid-load") << 15;
    QTest::newRow("late in the load") << 60;
}

// The engine loads beside the first screen; a user who closes the app then must see it end normally,
// not crash in its exit handlers while a worker is still inside the library loader.
void SignInRoadTest::quittingWhileTheMediaEngineLoadsEndsCleanly()
{
    QFETCH(int, delayMs);
    for (int run = 0; run < 3; ++run) {
        QVERIFY2(m_bench->run({QStringLiteral("quit-while-engine-loads"), QString::number(delayMs)}),
                 qPrintable(QStringLiteral("run %1: %2").arg(run).arg(m_bench->failure())));
    }
}

QTEST_GUILESS_MAIN(SignInRoadTest)
#include "tst_sign_in_road.moc"
