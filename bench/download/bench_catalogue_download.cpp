// The catalogue download of the L and XL catalogues from the fake provider on 127.0.0.1, through the
// real download controller with the pauses between groups left out. Per group it prints the time of
// the two requests, of decoding and forming the rows, and of the two inserts; then the whole run, the
// peak resident memory and the resident memory once the app has idled a few seconds after it.
// The provider runs as corvane-fakeprovider in a process of its own and each size downloads in a
// process of its own, so that the figures are the app side's alone.
//
//   bench_catalogue_download                       L, then XL
//   bench_catalogue_download XL                    one size, provider started here
//   bench_catalogue_download XL <host> <bytes>     one size from a running provider (the child's form)

#include "CatalogueSize.h"
#include "DownloadDataController.h"
#include "FakePlatform.h"
#include "core/accounts/AuthResult.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/platform/HeapRelease.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace fakeprovider;

namespace {

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double statusMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

// The largest anonymous, file-backed and shared resident sizes seen, sampled every few milliseconds on a
// thread of its own: VmHWM alone does not say whether the heap or SQLite's mapped file made the peak.
class ResidentSampler {
public:
    ResidentSampler()
        : m_thread([this] { run(); })
    {
    }
    ~ResidentSampler() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double anonMb() const { return double(m_anonKb) / 1024.0; }
    double fileMb() const { return double(m_fileKb) / 1024.0; }
    double shmemMb() const { return double(m_shmemKb) / 1024.0; }

private:
    static long field(const char* text, const char* name)
    {
        const char* at = std::strstr(text, name);
        return at ? std::atol(at + std::strlen(name)) : 0;
    }
    void run()
    {
        char text[4096];
        while (!m_stop) {
            if (std::FILE* file = std::fopen("/proc/self/status", "r")) {
                const std::size_t read = std::fread(text, 1, sizeof text - 1, file);
                std::fclose(file);
                text[read] = 0;
                m_anonKb = std::max(m_anonKb.load(), field(text, "RssAnon:"));
                m_fileKb = std::max(m_fileKb.load(), field(text, "RssFile:"));
                m_shmemKb = std::max(m_shmemKb.load(), field(text, "RssShmem:"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long> m_anonKb{0};
    std::atomic<long> m_fileKb{0};
    std::atomic<long> m_shmemKb{0};
    std::thread m_thread;
};

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

const char* groupName(LoadSectionType group)
{
    switch (group) {
    case LoadSectionType::live:
        return "live";
    case LoadSectionType::movies:
        return "movies";
    case LoadSectionType::series:
        return "series";
    }
    return "";
}

constexpr auto kUser = "alice";
constexpr auto kPassword = "s3cret";
// How long the app idles after the download before its resident memory is read.
constexpr int kIdleMs = 3000;

void signIn(const QString& playerHost)
{
    SaveUserItem item;
    item.name = QStringLiteral("Bench");
    item.userName = QString::fromLatin1(kUser);
    item.password = QString::fromLatin1(kPassword);
    item.providerCode = playerHost;
    UserDataModel user;
    user.userInfo.username = item.userName;
    user.userInfo.auth = QStringLiteral("1");
    user.userInfo.status = QStringLiteral("Active");
    const AuthResult result = AuthResult::success(playerHost, playerHost + QStringLiteral("/player_api.php"),
                                                  item, std::move(user));
    awaitTask(LocalStorageService().saveLoginResult(result));
}

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The app side: downloads one size from the provider at playerHost and prints its figures.
int runDownload(CatalogueSize size, const QString& playerHost, qint64 bodyBytes)
{
    FakePlatform platform;
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(AppDatabase::fileName));
    signIn(playerHost);
    Navigator::instance().pushAndRemoveAll(Pages::home());
    auto departure = Navigator::instance().push(Pages::downloadData(), Pages::downloadRefreshMode());

    std::vector<CatalogueGroupTiming> timings;
    platform.services->catalogue = std::make_shared<CatalogueDatabases>(path);
    DownloadDataController::Hooks hooks;
    hooks.pause = DownloadDataController::Hooks::noPause();
    hooks.onGroupTimed = [&timings](const CatalogueGroupTiming& timing) { timings.push_back(timing); };
    DownloadDataController controller(std::move(hooks));
    controller.setKeepAccount(true);
    controller.setCaptureUnowned(true);
    controller.setPageId(Navigator::instance().pages().constLast().id);

    const double baselineMb = statusMb("VmRSS");
    ResidentSampler sampler;
    QElapsedTimer total;
    total.start();
    awaitTask(controller.startFullLoadIfNeeded(), std::chrono::minutes(5));
    const qint64 totalNs = total.nsecsElapsed();
    if (controller.failed()) {
        std::fprintf(stderr, "the download failed\n");
        return 1;
    }
    const double peakMb = statusMb("VmHWM");
    sampler.stop();
    runEventLoopFor(kIdleMs);
    const double idleMb = statusMb("VmRSS");

    std::printf("catalogue %s (%.1f MB of answers)\n", qPrintable(catalogueSizeName(size)),
                double(bodyBytes) / 1048576.0);
    std::printf("  %-7s %10s %10s %10s %10s\n", "group", "request", "parse", "insert", "rows");
    qint64 parseAndInsertNs = 0;
    for (const CatalogueGroupTiming& timing : timings) {
        std::printf("  %-7s %8.0fms %8.0fms %8.0fms %10lld\n", groupName(timing.group), ms(timing.requestNs),
                    ms(timing.parseNs), ms(timing.insertNs), static_cast<long long>(timing.rows));
        parseAndInsertNs += timing.parseNs + timing.insertNs;
    }
    std::printf("  parse+insert %.0f ms; whole download (with capture, clear, restore) %.0f ms\n",
                ms(parseAndInsertNs), ms(totalNs));
    std::printf("  resident memory: %.0f MB before the download, peak %.0f MB (VmHWM), %.0f MB idle %d s "
                "after it (VmRSS)\n",
                baselineMb, peakMb, idleMb, kIdleMs / 1000);
    std::printf("  largest resident parts seen: heap and other anonymous %.0f MB, mapped files %.0f MB, "
                "shared %.0f MB\n",
                sampler.anonMb(), sampler.fileMb(), sampler.shmemMb());
    std::fflush(stdout);
    return 0;
}

// Fetches the six lists once so the provider has serialised them before the timed download; returns
// the bytes of the answers, or -1 when a request failed.
qint64 warmProvider(const QString& playerHost)
{
    QNetworkAccessManager network;
    qint64 bytes = 0;
    for (const char* action : {"get_live_categories", "get_live_streams", "get_vod_categories",
                               "get_vod_streams", "get_series_categories", "get_series"}) {
        QUrl url(playerHost + QStringLiteral("/player_api.php"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("username"), QString::fromLatin1(kUser));
        query.addQueryItem(QStringLiteral("password"), QString::fromLatin1(kPassword));
        query.addQueryItem(QStringLiteral("action"), QString::fromLatin1(action));
        url.setQuery(query);
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return -1;
        bytes += reply->readAll().size();
    }
    return bytes;
}

// Starts corvane-fakeprovider for one size, then the app side in a child process of this program.
int runSize(const QString& size)
{
    QProcess provider;
    provider.setProcessChannelMode(QProcess::SeparateChannels);
    provider.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-fakeprovider"),
                   {QStringLiteral("--catalogue"), size, QStringLiteral("--account"),
                    QStringLiteral("%1:%2").arg(QLatin1String(kUser), QLatin1String(kPassword))});
    // The program prints its addresses once it listens; the first player host is the one to use.
    static const QRegularExpression hostLine(QStringLiteral("^player host:\\s+(\\S+)\\s*$"),
                                             QRegularExpression::MultilineOption);
    QString printed;
    QString playerHost;
    while (playerHost.isEmpty() && provider.waitForReadyRead(60000)) {
        printed += QString::fromUtf8(provider.readAllStandardOutput());
        const auto match = hostLine.match(printed);
        if (match.hasMatch())
            playerHost = match.captured(1);
    }
    int result = 1;
    const qint64 bodyBytes = playerHost.isEmpty() ? -1 : warmProvider(playerHost);
    if (bodyBytes < 0) {
        std::fprintf(stderr, "fake provider: %s\n", provider.readAllStandardError().constData());
    } else {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {size, playerHost, QString::number(bodyBytes)});
        child.waitForFinished(-1);
        result = child.exitCode();
    }
    provider.terminate();
    if (!provider.waitForFinished(5000))
        provider.kill();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    limitRetainedHeap(); // as the host does
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString& size :
         arguments.isEmpty() ? QStringList{QStringLiteral("L"), QStringLiteral("XL")} : arguments.mid(0, 1)) {
        if (!catalogueSizeFromText(size)) {
            std::fprintf(stderr, "unknown catalogue size %s\n", qPrintable(size));
            return 2;
        }
    }
    if (arguments.size() == 3)
        return runDownload(*catalogueSizeFromText(arguments[0]), arguments[1], arguments[2].toLongLong());
    if (arguments.size() == 1)
        return runSize(arguments[0]);
    int result = 0;
    for (const QString& size : {QStringLiteral("L"), QStringLiteral("XL")})
        result |= runSize(size);
    return result;
}
