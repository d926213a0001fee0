#include "FakeProvider.h"

#include <QCoreApplication>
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
    void signsInDownloadsAndStartsAgainWithoutDownloading();

private:
    int runApp(const QTemporaryDir& home, const QStringList& arguments, QString* output);
};

int SignInRoadTest::runApp(const QTemporaryDir& home, const QStringList& arguments, QString* output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_road_driver"), arguments);
    if (!app.waitForStarted())
        return -1;
    // The fake provider answers from this process's event loop.
    QElapsedTimer clock;
    clock.start();
    while (app.state() != QProcess::NotRunning && clock.elapsed() < 120000)
        QTest::qWait(50);
    *output = QString::fromUtf8(app.readAll());
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
        return -2;
    }
    return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -3;
}

void SignInRoadTest::signsInDownloadsAndStartsAgainWithoutDownloading()
{
    FakeProvider provider(
        {.catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int first = runApp(home,
                             {QStringLiteral("sign-in"), provider.playerHost(), QStringLiteral("road"),
                              QStringLiteral("r0ad pass")},
                             &output);
    qInfo().noquote() << output;
    QVERIFY2(first == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
    const auto firstRequests = provider.player().requestLog();
    QVERIFY(std::any_of(firstRequests.begin(), firstRequests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_vod_streams");
    }));

    provider.clearRequestLogs();
    const int second = runApp(home, {QStringLiteral("restart")}, &output);
    qInfo().noquote() << output;
    QVERIFY2(second == 0, qPrintable(output));
    const auto secondRequests = provider.player().requestLog();
    QVERIFY(std::none_of(secondRequests.begin(), secondRequests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_vod_streams");
    }));
}

QTEST_GUILESS_MAIN(SignInRoadTest)
#include "tst_sign_in_road.moc"
