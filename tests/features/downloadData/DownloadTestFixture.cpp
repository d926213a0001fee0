/*
 * Builds the surroundings of one download-screen test and reads back what the download left in
 * them. A test signs in and seeds an older catalogue first, then open() arranges the navigation
 * stack, points the shared services at the temporary catalogue file and creates the controller.
 * The read helpers open a separate connection to that same file, so they see what was committed
 * rather than the screen's own state. The navigator and the provider outlive a fixture, so the
 * constructor resets the first and the destructor cleans the second.
 */
#include "DownloadTestFixture.h"

#include "AwaitTask.h"
#include "core/accounts/AuthResult.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/LocalStorageService.h"

#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

UserDataModel userData(const SaveUserItem& item)
{
    UserDataModel data;
    data.userInfo.username = item.userName;
    data.userInfo.auth = QStringLiteral("1");
    data.userInfo.status = QStringLiteral("Active");
    return data;
}

// Stream 201 is listed by the provider too and should survive a reload with its mark, while old-1
// and old-c should disappear. The favourite is set last because it marks a row the insert has to
// create first.
QCoro::Task<void> loadPreviousCatalogue(AppDatabase& database)
{
    const QList<MovieResponseModel> movies = {
        MovieResponseModel::fromJson(
            Json{{"stream_id", "201"}, {"name", "Old Harbor"}, {"category_id", "10"}}),
        MovieResponseModel::fromJson(Json{{"stream_id", "old-1"}, {"name", "Gone"}, {"category_id", "10"}})};
    const QList<ChannelResponseModel> channels = {
        ChannelResponseModel::fromJson(Json{{"stream_id", "old-c"}, {"name", "Old News"}})};
    co_await database.insertMovies(movies);
    co_await database.insertChannels(channels);
    co_await database.setMovieFavourite(StreamId(QStringLiteral("201")), true);
}

} // namespace

DownloadTestFixture::DownloadTestFixture(fakeprovider::FakeProvider& provider)
    : m_provider(provider)
{
    QVERIFY(m_dir.isValid());
    Navigator::instance().pushAndRemoveAll(Pages::splash());
}

DownloadTestFixture::~DownloadTestFixture()
{
    // The controller goes first, while the provider, platform services and folder it works with
    // still exist. Faults and request logs belong to the provider shared by the tests and would
    // otherwise leak into the next one.
    m_controller.reset();
    m_provider.clearFaults();
    m_provider.clearRequestLogs();
}

QString DownloadTestFixture::databasePath() const
{
    return m_dir.filePath(QString::fromLatin1(AppDatabase::fileName));
}

SaveUserItem DownloadTestFixture::account() const
{
    SaveUserItem item;
    item.name = QStringLiteral("Fixture");
    item.userName = QStringLiteral("alice");
    item.password = QStringLiteral("s3cret");
    item.providerCode = m_provider.playerHost();
    item.dnsUrl = m_provider.playerHost();
    return item;
}

void DownloadTestFixture::signIn(const SaveUserItem& item)
{
    const AuthResult result =
        AuthResult::success(m_provider.playerHost(), m_provider.playerApiUrl(), item, userData(item));
    awaitTask(LocalStorageService().saveLoginResult(result));
}

void DownloadTestFixture::seedPreviousCatalogue()
{
    AppDatabase database(databasePath());
    awaitTask(loadPreviousCatalogue(database));
}

DownloadDataController& DownloadTestFixture::open(const QVariantMap& mode, const QList<QUrl>& below,
                                                  DownloadDataController::Pause pause)
{
    Navigator& navigator = Navigator::instance();
    // With no pages below, the download page becomes the whole stack, so a cancel has nothing to
    // return to.
    if (below.isEmpty()) {
        navigator.pushAndRemoveAll(Pages::downloadData(), mode);
    } else {
        navigator.pushAndRemoveAll(below.front());
        for (qsizetype i = 1; i < below.size(); ++i)
            navigator.push(below.at(i));
        // Refresh mode waits on top of the home screen; the others take their opener's place.
        if (mode == Pages::downloadRefreshMode())
            m_departure.emplace(navigator.push(Pages::downloadData(), mode));
        else
            navigator.replace(Pages::downloadData(), mode);
    }

    m_platform.services->catalogue = std::make_shared<CatalogueDatabases>(databasePath());
    DownloadDataController::Hooks hooks;
    hooks.pause = pause ? std::move(pause) : DownloadDataController::Hooks::noPause();
    hooks.listLimits = m_listLimits;
    m_controller = std::make_unique<DownloadDataController>(std::move(hooks));
    // The mode's entries are also set as properties on the controller, standing in for the view
    // that would pass them from the navigator.
    for (auto it = mode.cbegin(); it != mode.cend(); ++it)
        m_controller->setProperty(it.key().toLatin1().constData(), it.value());
    // The download page was put on the stack last, so the last page's id is its own.
    m_controller->setPageId(navigator.pages().constLast().id);
    return *m_controller;
}

int DownloadTestFixture::count(const QString& table) const
{
    AppDatabase reader(databasePath());
    const auto rows = awaitTask(reader.selectRows(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table));
    // COUNT(*) yields one row even for an empty table, so taking the first row is valid.
    return rows.constFirst().value(QStringLiteral("n")).toInt();
}

// Each row is a map sorted by column name and its first value is taken, so the query should select
// a single column.
QStringList DownloadTestFixture::column(const QString& sql) const
{
    AppDatabase reader(databasePath());
    QStringList values;
    for (const QVariantMap& row : awaitTask(reader.selectRows(sql)))
        values.append(row.first().toString());
    return values;
}

QList<QUrl> DownloadTestFixture::stack()
{
    QList<QUrl> urls;
    for (const Navigator::Page& page : Navigator::instance().pages())
        urls.append(page.url);
    return urls;
}
