#include "FakeProvider.h"
#include "RoadRunner.h"
#include "core/database/AppDatabase.h"

#include <FileModes.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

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
    // The first start on a fresh profile: signs in with a direct address and downloads the catalogue.
    int signIn(QString* output);

    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<QTemporaryDir> m_home;
};

void SignInRoadTest::init()
{
    m_provider = std::make_unique<FakeProvider>(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

void SignInRoadTest::cleanup()
{
    m_home.reset();
    m_provider.reset();
}

int SignInRoadTest::signIn(QString* output)
{
    return runRoad(*m_home,
                   signInRoad(QStringLiteral("sign-in"), m_provider->playerHost(), QStringLiteral("road"),
                              QStringLiteral("r0ad pass")),
                   output);
}

void SignInRoadTest::signsInDownloadsAndStartsAgainWithoutDownloading()
{
    FakeProvider& provider = *m_provider;
    const QTemporaryDir& home = *m_home;
    QString output;
    const int first = signIn(&output);
    qInfo().noquote() << output;
    QVERIFY2(first == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
    const auto firstRequests = provider.player().requestLog();
    QVERIFY(std::any_of(firstRequests.begin(), firstRequests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_vod_streams");
    }));

    provider.clearRequestLogs();
    const int second = runRoad(home, {QStringLiteral("restart")}, &output);
    qInfo().noquote() << output;
    QVERIFY2(second == 0, qPrintable(output));
    const auto secondRequests = provider.player().requestLog();
    QVERIFY(std::none_of(secondRequests.begin(), secondRequests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_vod_streams");
    }));
}

void SignInRoadTest::freshProfileIsReadableByTheUserAlone()
{
    const QTemporaryDir& home = *m_home;
    QString output;
    int result = 0;
    {
        // The usual umask would leave new files readable by everyone.
        const UmaskScope usualUmask(022);
        result = signIn(&output);
    }
    QVERIFY2(result == 0, qPrintable(output));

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
        QString output;
        const int result =
            runRoad(*m_home, {QStringLiteral("quit-while-engine-loads"), QString::number(delayMs)}, &output);
        QVERIFY2(result == 0,
                 qPrintable(QStringLiteral("run %1, exit %2:\n%3").arg(run).arg(result).arg(output)));
    }
}

QTEST_GUILESS_MAIN(SignInRoadTest)
#include "tst_sign_in_road.moc"
