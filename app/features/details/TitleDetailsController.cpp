/*
 * Runs the shared part of a details page: start opens the database, then one coroutine reads the
 * account's look and goes on to the derived page's loadDetails, while loadMetadata runs beside it
 * when a language is set. Coroutines here take a RequestGuard before they wait and test it before
 * touching members again, since the page may be gone by then. The services they wait on, and the
 * database, are held in local shared pointers for the same reason.
 */
#include "TitleDetailsController.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/network/http/CancelToken.h"
#include "core/notices/NoticeHost.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountStore.h"

TitleDetailsController::TitleDetailsController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_cancel(CancelToken::create())
{
}

void TitleDetailsController::setLanguageTag(const QString& tag)
{
    if (tag == m_languageTag)
        return;
    m_languageTag = tag;
    emit languageTagChanged();
    // Before start the tag is only stored; start then loads the metadata with it, so a tag set
    // early causes one load, not two.
    if (m_started)
        loadMetadata(tag);
}

void TitleDetailsController::start()
{
    if (m_started)
        return;
    m_started = true;
    m_database = m_services.catalogue->open();
    loadThemeAndDetails();
    if (!m_languageTag.isEmpty())
        loadMetadata(m_languageTag);
}

void TitleDetailsController::endLoading()
{
    // m_loading begins true and is not set back to true, so loadingChanged fires at most once per
    // page.
    if (!m_loading)
        return;
    m_loading = false;
    emit loadingChanged();
}

QCoro::Task<void> TitleDetailsController::loadThemeAndDetails()
{
    const RequestGuard alive(this);
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    if (!alive)
        co_return;
    m_look = ProviderLook::fromServerDetails(user ? user->serverDetails : std::nullopt);
    emit lookChanged();
    co_await loadDetails();
}

void TitleDetailsController::toggleFavourite()
{
    toggleFavouriteMark();
}

QCoro::Task<void> TitleDetailsController::toggleFavouriteMark()
{
    if (!m_database)
        co_return;
    const RequestGuard alive(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    const bool favourite = !m_favourite;
    try {
        co_await writeFavourite(*database, favourite);
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Changing the favourite mark failed:" << errorTypeName(std::current_exception());
        co_return;
    }
    if (!alive)
        co_return;
    // The mark changes only after the write succeeded, so a failed write leaves the shown value as
    // it was.
    m_favourite = favourite;
    emit marksChanged();
}

QCoro::Task<std::optional<QString>> TitleDetailsController::hostToPlay()
{
    const RequestGuard alive(this);
    const std::shared_ptr<const StreamLinks> streams = m_services.streams;
    const QString host = co_await streams->playerHost();
    const StreamLinks::Readiness readiness = co_await streams->readiness(host);
    if (!alive)
        co_return std::nullopt;
    if (readiness != StreamLinks::Readiness::ready) {
        NoticeHost::instance().hideCurrent();
        NoticeHost::instance().show(StreamLinks::refusalText(readiness));
        co_return std::nullopt;
    }
    co_return host;
}
