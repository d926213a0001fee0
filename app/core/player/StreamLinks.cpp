/*
 * Looks up the host and the login in the account store and hands them to PlayerUrlBuilder, which
 * forms the addresses. The account is read anew for each address, so a new sign-in takes effect on
 * the next call. Missing data shows as an empty result rather than an error; readiness then tells
 * a missing login from an unreachable password store.
 */
#include "StreamLinks.h"

#include "core/identity/HostUrl.h"
#include "core/localization/AppStrings.h"
#include "core/session/AccountStore.h"

StreamLinks::StreamLinks(std::shared_ptr<const AccountStore> accounts)
    : m_accounts(std::move(accounts))
{
}

QCoro::Task<QString> StreamLinks::playerHost(HostRule rule) const
{
    // The first non-empty address wins. An active host is returned as stored; the two fallbacks
    // pass through HostUrl::normalize.
    const std::optional<QString> active = co_await m_accounts->getActiveHost();
    if (active && !active->isEmpty())
        co_return *active;
    const std::optional<QString> api = co_await m_accounts->getPlayerApiUrl();
    const QString fromApi = HostUrl::normalize(api.value_or(QString()));
    // Under ActiveHostThenPlayerApi the search ends here even with an empty result; the other rule
    // goes on to the account's address.
    if (!fromApi.isEmpty() || rule == HostRule::ActiveHostThenPlayerApi)
        co_return fromApi;
    // The account's own address only: the password is not needed and may be slow to come.
    const std::optional<SaveUserItem> user = co_await m_accounts->getCurrentUserWithoutPassword();
    co_return user ? HostUrl::normalize(user->dnsUrl.value_or(QString())) : QString();
}

QCoro::Task<StreamLinks::Login> StreamLinks::login() const
{
    const std::optional<SaveUserItem> user = co_await m_accounts->getCurrentUser();
    // Empty fields stand for no account, so the isEmpty checks in canPlay, movieUrl and seriesUrl
    // refuse it like a missing password.
    if (!user)
        co_return Login{};
    co_return Login{user->userName, user->password};
}

// The callers' texts are copied before the first co_await: a reference may not outlive the call.
QCoro::Task<bool> StreamLinks::canPlay(const QString& hostArgument) const
{
    const QString host = hostArgument;
    const Login account = co_await login();
    co_return !host.isEmpty() && !account.userName.isEmpty() && !account.password.isEmpty();
}

QCoro::Task<StreamLinks::Readiness> StreamLinks::readiness(const QString& hostArgument) const
{
    const QString host = hostArgument;
    // Each co_await on a statement of its own: GCC 12 mishandles one inside a condition.
    const bool playable = co_await canPlay(host);
    if (playable)
        co_return Readiness::ready;
    // canPlay is virtual: an override that needs no store can lead here with m_accounts null.
    if (!m_accounts)
        co_return Readiness::missingLogin;
    const bool storeDown = co_await m_accounts->isPasswordStoreUnavailable();
    co_return storeDown ? Readiness::passwordStoreUnavailable : Readiness::missingLogin;
}

QString StreamLinks::refusalText(Readiness reason)
{
    // Every other value, ready included, gets the missing-login text, so test for ready before
    // asking.
    return reason == Readiness::passwordStoreUnavailable ? AppStrings::of().passwordStoreUnavailable()
                                                         : AppStrings::of().missingPlayerLoginData();
}

QCoro::Task<QString> StreamLinks::movieUrl(const QString& hostArgument, const QString& streamIdArgument,
                                           const QString& extensionArgument) const
{
    const QString host = hostArgument;
    const QString streamId = streamIdArgument;
    const QString extension = extensionArgument;
    const Login account = co_await login();
    if (host.isEmpty() || account.userName.isEmpty() || account.password.isEmpty())
        co_return QString();
    // All arguments are strings, so the compiler accepts a wrong order: the extension comes first
    // here and the stream id last, while buildSeriesUrl starts with the episode id.
    co_return PlayerUrlBuilder::buildMovieUrl(extension, host, account.userName, account.password, streamId);
}

QCoro::Task<QString> StreamLinks::seriesUrl(const QString& hostArgument, const QString& episodeIdArgument,
                                            const QString& extensionArgument) const
{
    const QString host = hostArgument;
    const QString episodeId = episodeIdArgument;
    const QString extension = extensionArgument;
    const Login account = co_await login();
    if (host.isEmpty() || account.userName.isEmpty() || account.password.isEmpty())
        co_return QString();
    co_return PlayerUrlBuilder::buildSeriesUrl(episodeId, extension, host, account.userName,
                                               account.password);
}

QCoro::Task<QList<LiveStreamCandidate>> StreamLinks::liveCandidates(const QString& hostArgument,
                                                                    const QString& directSourceArgument,
                                                                    const QString& streamIdArgument,
                                                                    const QString& preferredTypeArgument) const
{
    const QString host = hostArgument;
    const QString directSource = directSourceArgument;
    const QString streamId = streamIdArgument;
    const QString preferredType = preferredTypeArgument;
    const Login account = co_await login();
    // No check here, unlike the movie and series addresses: an empty host or login reaches the
    // builder, which also gets the direct source and decides whether there is a candidate.
    co_return PlayerUrlBuilder::buildLiveCandidates(directSource, host, account.userName, account.password,
                                                    streamId, preferredType);
}
