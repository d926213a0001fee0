#include "HomeController.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"

namespace {

// One row with the three sizes; movies and series count titles, as their lists show one entry per title
// even when a title stands in several categories.
const QString kCountsSql = QStringLiteral("SELECT (SELECT COUNT(*) FROM channels) AS live,"
                                          " (SELECT COUNT(DISTINCT stream_id) FROM movies) AS movies,"
                                          " (SELECT COUNT(DISTINCT series_id) FROM series) AS series");

} // namespace

HomeController::HomeController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
{
}

// The database object closes its connection as it goes.
HomeController::~HomeController() = default;

void HomeController::start()
{
    if (m_database)
        return;
    m_database = m_services.catalogue->open();
    connect(m_services.access, &AccountAccess::stateChanged, this, [this] { load(); });
    load();
}

void HomeController::refresh()
{
    refreshCatalogue();
}

QCoro::Task<void> HomeController::refreshCatalogue()
{
    const RequestGuard guard(this);
    const QVariantMap mode = Pages::downloadRefreshMode();
    co_await Navigator::instance().push(Pages::downloadData(), mode);
    if (!guard)
        co_return;
    co_await load();
}

QCoro::Task<void> HomeController::load()
{
    if (!m_database)
        co_return;
    const RequestGuard guard = RequestGuard::next(this, m_loads);
    m_loading = true;
    emit changed();

    const std::shared_ptr<const AccountStore> store = m_services.accounts;
    const std::optional<SaveUserItem> user = co_await store->getCurrentUser();
    if (!guard)
        co_return;
    QVariantMap counts;
    try {
        const QList<QVariantMap> rows = co_await m_database->selectRows(kCountsSql);
        if (!rows.isEmpty())
            counts = rows.first();
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Reading the catalogue sizes failed:" << errorTypeName(std::current_exception());
    }
    if (!guard)
        co_return;

    m_userName = user ? user->userName : QString();
    m_playlistName = user ? user->name : QString();
    m_serverName = user ? user->serverName : QString();
    m_liveCount = counts.value(QStringLiteral("live")).toLongLong();
    m_movieCount = counts.value(QStringLiteral("movies")).toLongLong();
    m_seriesCount = counts.value(QStringLiteral("series")).toLongLong();
    m_loading = false;
    emit changed();
}
