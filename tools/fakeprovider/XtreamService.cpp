/*
 * Answers the player API from the catalogue and the account list. playerApi() checks the
 * credentials first, then sends either the sign-in answer or, through action(), what
 * catalogueAnswer() finds for the requested action. The setters' shapes and overrides are applied
 * to answers as they are made, so a change shows from the next request on. Times come from the
 * clock passed in, not from the system.
 */
#include "XtreamService.h"

#include "GuideBuilder.h"

#include <set>

namespace fakeprovider {

namespace {

// A fixed moment, so the sign-in answer's creation date does not change between runs.
constexpr qint64 kAccountsCreatedAt = 1'600'000'000;

QString queryValue(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

HttpResponse json(const Json& value)
{
    return HttpResponse::json(toBody(value));
}

// The texts a hostile provider fills with markup: whatever the app shows as a name or a details field.
void prefixTexts(Json& value, const std::string& markup)
{
    static const std::set<std::string> keys = {"name", "category_name", "title", "genre", "plot",
                                               "o_name", "cast", "director", "releasedate", "release_date"};
    // Walks the whole tree but changes just texts that sit directly under a listed key: with
    // "<b>", {"name": "A"} becomes {"name": "<b>A"}. A list of plain texts stays as it is, since
    // its items have no key of their own.
    if (value.is_array()) {
        for (Json& item : value)
            prefixTexts(item, markup);
        return;
    }
    if (!value.is_object())
        return;
    for (auto& [key, member] : value.items()) {
        if (member.is_string() && keys.contains(key))
            member = markup + member.get<std::string>();
        else
            prefixTexts(member, markup);
    }
}

} // namespace

// The catalogue and accounts are held by reference and must outlive the service. The clock must be
// callable, since the sign-in and guide answers call it.
XtreamService::XtreamService(const Catalogue& catalogue, const std::vector<FakeAccount>& accounts,
                             std::function<qint64()> clock)
    : m_catalogue(catalogue)
    , m_accounts(accounts)
    , m_clock(std::move(clock))
{
}

HttpResponse XtreamService::playerApi(const HttpRequest& request, const PlayerHostInfo& host) const
{
    const QUrlQuery query = request.query();
    const QString username = queryValue(query, "username");
    const QString password = queryValue(query, "password");
    const auto account =
        std::find_if(m_accounts.begin(), m_accounts.end(), [&](const FakeAccount& candidate) {
            return candidate.username == username && candidate.password == password;
        });
    // This comes before the action is read, so a wrong sign-in gets the same answer for whatever
    // was asked.
    if (account == m_accounts.end())
        return json({{"user_info", {{"auth", 0}}}});
    const std::string action = queryValue(query, "action").toStdString();
    if (action.empty())
        return json(signInAnswer(*account, host));
    // The local text hides the method of the same name, hence the explicit this.
    return this->action(action, query);
}

Json XtreamService::signInAnswer(const FakeAccount& account, const PlayerHostInfo& host) const
{
    // Read once, so "timestamp_now" and "time_now" describe the same moment.
    const qint64 now = m_clock();
    Json user = {{"username", account.username.toStdString()},
                 {"password", account.password.toStdString()},
                 {"message", account.message.toStdString()},
                 {"auth", 1},
                 {"status", account.status.toStdString()},
                 {"exp_date", account.expiresAt ? Json(std::to_string(*account.expiresAt)) : Json()},
                 {"is_trial", account.trial ? "1" : "0"},
                 {"active_cons", std::to_string(account.activeConnections)},
                 {"created_at", std::to_string(kAccountsCreatedAt)},
                 {"max_connections", std::to_string(account.maxConnections)},
                 {"allowed_output_formats", {"m3u8", "ts", "rtmp"}}};
    // The overrides come last, so they can replace a field above with a value of another type or
    // add a new one.
    for (const auto& [key, value] : account.userInfoOverrides.items())
        user[key] = value;
    // A plain host on port 8080 without an HTTPS port sends "8080" and an empty "https_port"; an
    // HTTPS host sends "0" as its plain port.
    Json server = {{"url", "127.0.0.1"},
                   {"port", std::to_string(host.https ? 0 : host.port)},
                   {"https_port", host.httpsPort ? std::to_string(host.httpsPort) : std::string()},
                   {"server_protocol", host.https ? "https" : "http"},
                   {"rtmp_port", "0"},
                   {"timezone", "UTC"},
                   {"timestamp_now", now},
                   {"time_now", localDateTime(now)}};
    return {{"user_info", std::move(user)}, {"server_info", std::move(server)}};
}

HttpResponse XtreamService::action(const std::string& action, const QUrlQuery& query) const
{
    HttpResponse answer = catalogueAnswer(action, query);
    // Without markup, or for guides and unknown actions, the body goes out untouched and is not
    // parsed again.
    if (m_nameMarkup.empty() || (!xtreamListFromAction(action) && action != "get_vod_info" &&
                                 action != "get_series_info"))
        return answer;
    // Lists arrive as finished text, so adding markup means parsing the body and writing it anew.
    Json value = Json::parse(answer.body.toStdString());
    prefixTexts(value, m_nameMarkup);
    return json(value);
}

HttpResponse XtreamService::catalogueAnswer(const std::string& action, const QUrlQuery& query) const
{
    // List actions come first because they need no further parameter; their body is passed on as
    // the catalogue wrote it.
    if (const auto list = xtreamListFromAction(action))
        return HttpResponse::json(m_catalogue.listBody(*list));
    const std::string streamId = queryValue(query, "stream_id").trimmed().toStdString();
    if (action == "get_short_epg")
        return shortEpg(streamId, query);
    if (action == "get_simple_data_table") {
        const auto plan = m_catalogue.guidePlan(streamId);
        return json(plan ? guide::simpleDataTable(*plan, m_clock(), m_simpleDataTableShape)
                         : Json{{"epg_listings", Json::array()}});
    }
    // Panels answer an empty list for an unknown title, and for an action they do not have.
    if (action == "get_vod_info") {
        std::optional<Json> info = m_catalogue.vodInfo(queryValue(query, "vod_id").trimmed().toStdString());
        // The container is replaced in this local answer, leaving the catalogue's record alone. An
        // unknown title has no value here and skips the step.
        if (info && !m_movieContainer.empty() && info->contains("movie_data"))
            (*info)["movie_data"]["container_extension"] = m_movieContainer;
        return json(info.value_or(Json::array()));
    }
    if (action == "get_series_info")
        return json(m_catalogue.seriesInfo(queryValue(query, "series_id").trimmed().toStdString())
                        .value_or(Json::array()));
    return json(Json::array());
}

HttpResponse XtreamService::shortEpg(const std::string& streamId, const QUrlQuery& query) const
{
    bool limitGiven = false;
    // A missing or non-numeric limit falls back to 4, while a given number, even 0, is passed on:
    // "limit=2" asks for 2, "limit=abc" for 4.
    const int limit = queryValue(query, "limit").toInt(&limitGiven);
    const auto plan = m_catalogue.guidePlan(streamId);
    Json answer = plan ? guide::shortEpg(*plan, m_clock(), limitGiven ? limit : 4)
                       : Json{{"epg_listings", Json::array()}};
    // The shape is applied to the finished answer, so a stream without a guide plan gets it too.
    switch (m_shortEpgShape) {
    case ShortEpgShape::Object:
        break;
    // Wrapping the dumped object in Json makes it a text value, so it is encoded a second time and
    // a client has to parse twice.
    case ShortEpgShape::Text: {
        // Some panels send the object as a JSON text, served as plain text.
        return HttpResponse::text(toBody(Json(answer.dump())));
    }
    case ShortEpgShape::MissingListings:
        answer.erase("epg_listings");
        break;
    // The key stays but holds an object, for clients that expect a list there.
    case ShortEpgShape::NonListListings:
        answer["epg_listings"] = Json{{"0", "not a list"}};
        break;
    }
    return json(answer);
}

} // namespace fakeprovider
