/*
 * Sends a portal GET to one origin after another until one gives a usable answer, and remembers
 * that origin for next time. get() first tries the stored origins through runPass(), then, if
 * allowed and due, fetches a new domain list and tries that, and at last sets a pause and throws.
 * The state is loaded once, cached in m_state and written through save(). get() and beginStartup()
 * hold m_lock from start to end, so their changes to the state do not interleave.
 */
#include "BackendDomainService.h"

#include "BackendConfiguration.h"
#include "BackendDomainException.h"
#include "BackendOrigin.h"
#include "PortalEnvelope.h"
#include "core/network/ProviderBuildSettings.h"

#include <QSet>

#include <algorithm>

namespace {

using std::chrono::milliseconds;

const QString kPaused = QStringLiteral("Backend temporarily unavailable; retry later");
const QString kInvalidUrl = QStringLiteral("Invalid backend request URL");
const QString kUnreachable = QStringLiteral("No backend domain is currently reachable");

// Failures that say nothing about the portal itself: the next origin may still answer.
bool isReachabilityFailure(const HttpError& error)
{
    switch (error.kind()) {
    case HttpError::Kind::Timeout:
    case HttpError::Kind::Connection:
    case HttpError::Kind::Tls:
    case HttpError::Kind::Protocol:
        return true;
    default:
        return false;
    }
}

// The candidate origin with the caller's path and query.
QString requestUrlFor(const QString& origin, const QUrl& callerUrl)
{
    // Only the caller's path and query are kept, still percent-encoded; its own scheme, host and
    // fragment are dropped. Path "/api/v1/list" with query "page=2" gives the origin followed by
    // "/api/v1/list?page=2".
    QString url = origin + callerUrl.path(QUrl::FullyEncoded);
    if (callerUrl.hasQuery())
        url += QLatin1Char('?') + callerUrl.query(QUrl::FullyEncoded);
    return url;
}

} // namespace

// What one get() carries through both of its passes. Sharing `startedAt` and `tried` means the
// second pass gets no fresh budget and asks no origin twice. The client is borrowed from the
// caller and must outlive the request.
struct BackendDomainService::Attempt {
    HttpClient* client = nullptr;
    HttpHeaders headers;
    QUrl url;
    qint64 startedAt = 0;
    QSet<QString> tried;
};

BackendDomainSettings BackendDomainSettings::fromBuild()
{
    BackendDomainSettings settings;
    settings.portalBaseUrl = ProviderBuildSettings::portalBaseUrl();
    settings.mainWebOrigin = ProviderBuildSettings::mainWebOrigin();
    settings.domainDocumentUrl = ProviderBuildSettings::domainDocumentUrl();
    return settings;
}

BackendDomainService& BackendDomainService::instance()
{
    // Never destroyed: requests may still be settling while the process ends.
    static auto* service = new BackendDomainService(BackendDomainSettings::fromBuild());
    return *service;
}

BackendDomainService::BackendDomainService(BackendDomainSettings settings)
    : m_settings(std::move(settings))
{
    // A store given in the settings is kept; filling the gap here lets loadState() and save() use
    // it without a null check.
    if (!m_settings.store)
        m_settings.store = std::make_unique<SharedPreferencesBackendDomainStore>();
}

BackendDomainService::~BackendDomainService() = default;

std::optional<QString> BackendDomainService::normalizeOrigin(const QString& text)
{
    return BackendOrigin::normalize(text);
}

const BackendDomainState& BackendDomainService::loadState()
{
    // The store is read on the first call only. The returned reference points into m_state, which
    // save() overwrites, so a caller that needs the old values after a save must copy them.
    if (!m_state) {
        const auto text = m_settings.store->read();
        std::optional<BackendDomainState> stored;
        if (text && !text->trimmed().isEmpty())
            stored = BackendDomainState::fromStoredText(*text);
        // An invalid text stays in the store until the next save.
        m_state = stored ? *stored
                         : BackendDomainState::defaults(m_settings.portalBaseUrl, m_settings.mainWebOrigin);
    }
    return *m_state;
}

QCoro::Task<void> BackendDomainService::save(BackendDomainState state)
{
    // Written before the cache is updated, so if the write throws, m_state still holds the
    // previous state.
    co_await m_settings.store->write(QString::fromStdString(state.toJson().dump()));
    m_state = std::move(state);
}

milliseconds BackendDomainService::remaining(const Attempt& attempt) const
{
    // Can be zero or negative once the budget is spent: with a budget of 20 s and 23 s gone it
    // gives -3 s. The steady clock keeps changes of the system time out of it.
    const milliseconds elapsed(m_settings.clock.steadyMs() - attempt.startedAt);
    return m_settings.timings.budget - elapsed;
}

QCoro::Task<HttpReply> BackendDomainService::get(HttpClient& client, HttpHeaders headers, QString url,
                                                 bool allowConfigRefresh)
{
    const AccountWriteLock::Holder hold = co_await m_lock.acquire();
    const BackendDomainState state = loadState();
    // A `retryAfter` of 0 means no pause. The moment of `retryAfter` itself already lets the
    // request through.
    if (now() < state.retryAfter)
        throw BackendDomainException(kPaused);
    const QUrl callerUrl(url);
    if (!callerUrl.isValid() || callerUrl.authority().isEmpty())
        throw BackendDomainException(kInvalidUrl);

    Attempt attempt;
    attempt.client = &client;
    attempt.headers = std::move(headers);
    attempt.url = callerUrl;
    // The budget starts once the lock is held, so time spent waiting behind another request does
    // not count.
    attempt.startedAt = m_settings.clock.steadyMs();
    // Built before the co_await: GCC 12 cannot keep an initializer list's array across a suspension.
    QStringList candidates = state.domains;
    // The origin that answered last goes first. With B active and domains A, B, C the order is B,
    // A, C, since runPass() skips the second B.
    candidates.prepend(state.active);
    if (auto reply = co_await runPass(attempt, candidates))
        co_return std::move(*reply);

    if (allowConfigRefresh && remaining(attempt) > milliseconds(0) &&
        now() >= loadState().nextConfigAttempt) {
        // Saved before fetching, so that a failed fetch also waits for the next interval.
        BackendDomainState::Changes waitForNext;
        waitForNext.nextConfigAttempt = now() + m_settings.timings.configInterval.count();
        co_await save(loadState().copyWith(waitForNext));
        // Read again because the first pass and the save have used up time. With 4 s left and a
        // cap of 5 s, the document gets 4 s.
        const milliseconds timeout = std::min(remaining(attempt), m_settings.timings.documentCap);
        HttpClientOptions options;
        options.timeouts = m_settings.timings.documentTimeouts;
        options.maxRedirects = 0;
        HttpClient documentClient(std::move(options));
        const auto configuration =
            co_await BackendConfiguration::fetch(documentClient, m_settings.domainDocumentUrl, timeout);
        if (configuration) {
            BackendDomainState::Changes replaced;
            replaced.domains = configuration->domains;
            replaced.mainDomain = configuration->mainDomain;
            // Needed so that a document without a main domain removes the stored one instead of
            // leaving it in place.
            replaced.clearMainDomain = !configuration->mainDomain;
            co_await save(loadState().copyWith(replaced));
            // Only origins not yet tried are asked: after A and B have failed, a document listing
            // B and C leads to a single request, to C.
            if (auto reply = co_await runPass(attempt, configuration->domains))
                co_return std::move(*reply);
        }
    }

    // A caller that does not allow the refresh also sets no pause, so its failure does not block
    // later requests.
    if (allowConfigRefresh) {
        BackendDomainState::Changes pause;
        pause.retryAfter = now() + m_settings.timings.retryPause.count();
        co_await save(loadState().copyWith(pause));
    }
    throw BackendDomainException(kUnreachable);
}

// Gives the first answer that settles the request, or none when the candidates or the budget run
// out. Unreachable origins and successful replies that are not a portal envelope lead to the next
// candidate. `attempt` lives in the frame of get(), which stays suspended while this runs.
QCoro::Task<std::optional<HttpReply>> BackendDomainService::runPass(Attempt& attempt, QStringList candidates)
{
    for (const QString& candidate : candidates) {
        const milliseconds left = remaining(attempt);
        if (left <= milliseconds(0))
            co_return std::nullopt;
        const auto origin = BackendOrigin::normalize(candidate);
        if (!origin || attempt.tried.contains(*origin))
            continue;
        // Marked before sending, so an origin that fails is not asked again in the second pass.
        attempt.tried.insert(*origin);

        HttpRequestOptions request;
        request.url = requestUrlFor(*origin, attempt.url);
        request.headers = attempt.headers;
        request.statusPolicy = HttpStatusPolicy::Any;
        request.maxRedirects = 0;
        // One slow origin can use at most `perTry`, and the last try is cut to what is left of the
        // budget.
        request.totalTimeout = std::min(m_settings.timings.perTry, left);
        request.cancelToken = CancelToken::create();
        HttpReply reply;
        try {
            reply = co_await attempt.client->send(std::move(request));
        } catch (const HttpError& error) {
            // An error that carries a response means something did answer, so that response goes
            // to the caller and no further origin is tried.
            if (error.response())
                co_return *error.response();
            // Other kinds of error leave get() as they are: no further origin is tried and no
            // pause is set.
            if (!isReachabilityFailure(error))
                throw;
            continue;
        }
        if (reply.status < 200 || reply.status > 299)
            co_return reply; // the portal answered: its status is the caller's to judge
        if (!PortalEnvelope::isEnvelope(reply.body))
            continue; // a web page or some other service on this origin
        // Only a successful envelope makes an origin the active one and clears the pause; the
        // other replies returned above leave the state as it was.
        BackendDomainState::Changes answered;
        answered.active = *origin;
        answered.retryAfter = 0;
        co_await save(loadState().copyWith(answered));
        co_return reply;
    }
    co_return std::nullopt;
}

QCoro::Task<void> BackendDomainService::beginStartup()
{
    // Lifts a pause stored by an earlier run, which would otherwise make get() throw until it had
    // passed. Taking the lock keeps this from changing the state in the middle of a request.
    const AccountWriteLock::Holder hold = co_await m_lock.acquire();
    const BackendDomainState& state = loadState();
    // Without a pause there is nothing to change, so the store is not written.
    if (state.retryAfter == 0)
        co_return;
    BackendDomainState::Changes resumed;
    resumed.retryAfter = 0;
    co_await save(state.copyWith(resumed));
}
