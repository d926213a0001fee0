// The catalogue download of the L and XL catalogues from the fake provider on 127.0.0.1, through the
// real download controller with the pauses between groups left out. Per group it prints the time of
// the two requests, of decoding and forming the rows, and of the two inserts; then the whole run and
// the peak resident memory. Each size runs in a process of its own so that the peaks stay apart.
//
//   bench_catalogue_download           L, then XL
//   bench_catalogue_download XL        one size in this process

#include "DownloadDataController.h"
#include "FakePlatform.h"
#include "FakeProvider.h"
#include "core/accounts/AuthResult.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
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

void signIn(FakeProvider& provider)
{
    SaveUserItem item;
    item.name = QStringLiteral("Bench");
    item.userName = QStringLiteral("alice");
    item.password = QStringLiteral("s3cret");
    item.providerCode = provider.playerHost();
    UserDataModel user;
    user.userInfo.username = item.userName;
    user.userInfo.auth = QStringLiteral("1");
    user.userInfo.status = QStringLiteral("Active");
    const AuthResult result =
        AuthResult::success(provider.playerHost(), provider.playerApiUrl(), item, std::move(user));
    awaitTask(LocalStorageService().saveLoginResult(result));
}

int runSize(CatalogueSize size)
{
    FakePlatform platform;
    FakeProviderOptions options;
    options.catalogueSize = size;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    FakeProvider provider(options);
    if (!provider.start()) {
        std::fprintf(stderr, "fake provider: %s\n", qPrintable(provider.error()));
        return 1;
    }
    // The provider serialises each list once; done here so the requests measure the transfer alone.
    qint64 bodyBytes = 0;
    for (const XtreamList list :
         {XtreamList::LiveCategories, XtreamList::LiveStreams, XtreamList::VodCategories,
          XtreamList::VodStreams, XtreamList::SeriesCategories, XtreamList::Series})
        bodyBytes += provider.catalogue().listBody(list).size();

    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(AppDatabase::fileName));
    signIn(provider);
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
    QElapsedTimer total;
    total.start();
    awaitTask(controller.startFullLoadIfNeeded(), std::chrono::minutes(5));
    const qint64 totalNs = total.nsecsElapsed();
    if (controller.failed()) {
        std::fprintf(stderr, "the download failed\n");
        return 1;
    }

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
    std::printf("  resident memory: %.0f MB before the download, peak %.0f MB (VmHWM)\n", baselineMb,
                statusMb("VmHWM"));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        const auto size = catalogueSizeFromText(arguments.constFirst());
        if (!size) {
            std::fprintf(stderr, "unknown catalogue size %s\n", qPrintable(arguments.constFirst()));
            return 2;
        }
        return runSize(*size);
    }
    int result = 0;
    for (const QString& size : {QStringLiteral("L"), QStringLiteral("XL")}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {size});
        child.waitForFinished(-1);
        result |= child.exitCode();
    }
    return result;
}
