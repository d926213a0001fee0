#pragma once

#include "CatalogueSize.h"
#include "JsonText.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fakeprovider {

// One subscription the player API accepts.
struct FakeAccount {
    QString username;
    QString password;
    QString status = QStringLiteral("Active"); // "Expired", "Disabled", "Banned" are answered with auth 1 too
    std::optional<qint64> expiresAt;           // epoch seconds; none: unlimited ("exp_date": null)
    bool trial = false;
    int maxConnections = 1;
    int activeConnections = 0;
    QString message;
    // Members that replace those of the user_info answer, to script any shape: {"auth": "1"},
    // {"allowed_output_formats": "m3u8, ts"}, {"exp_date": 1700000000}.
    Json userInfoOverrides = Json::object();

    static FakeAccount active(const QString& username, const QString& password)
    {
        FakeAccount account;
        account.username = username;
        account.password = password;
        return account;
    }
};

// How get_short_epg answers: the object, the object as a JSON text, or without a usable list.
enum class ShortEpgShape { Object, Text, MissingListings, NonListListings };

// How get_simple_data_table answers: under which list key, with which title and time encodings, and
// whether elements that are no programme stand between the programmes. The defaults are the channel's
// own guide under "epg_listings".
struct SimpleDataTableShape {
    enum class ListKey { EpgListings, Listings, Epg, BareList };
    enum class Titles { AsPlanned, Plain, Base64, Base64UrlSafe };
    enum class Times { AsPlanned, Seconds, Milliseconds, LocalDateTime, UtcDateTime };

    ListKey listKey = ListKey::EpgListings;
    Titles titles = Titles::AsPlanned;
    Times times = Times::AsPlanned;
    bool strayElements = false;     // a number, a text, null and an untitled object among the programmes
    std::vector<std::string> names; // non-empty: these titles in turn instead of the channel's
};

// A provider code the portal knows.
struct FakePortalProvider {
    QString code;
    // The provider data returned under "data". Null: a branded provider whose "Hosts" are the fake's player
    // hosts. Texts may use {player} (first player host), {player1}, {player2}..., {images} and {metadata}.
    Json data;
};

struct FakeProviderOptions {
    CatalogueSize catalogueSize = CatalogueSize::Fixture;
    std::uint64_t seed = 1;
    QString pathPrefix; // "" or a path such as "/panel"; the player API and the streams live under it
    std::vector<FakeAccount> accounts;
    std::vector<FakePortalProvider> portalProviders; // empty: one provider with the code "demo"

    int playerOrigins = 1;      // player API hosts, each its own server so faults can tell them apart
    int portalOrigins = 2;      // portal origins, likewise
    bool tlsOrigins = false;    // also one https player host and one https portal origin (self-signed)
    QList<quint16> playerPorts; // wanted ports, in order; missing or 0: a free port
    QList<quint16> portalPorts;
    quint16 metadataPort = 0;

    QByteArray portalSecret;      // required when portalEncrypted; tests generate a throw-away one
    bool portalEncrypted = false; // answers as {"encryptedData": ...}
    QString metadataApiKey;       // the key the metadata service accepts; empty: a random one
    QString cacheFolder;          // generated clips and images; empty: a shared folder in the user's cache
    // Where provider images point (catalogue icons, the branding's {images}): empty for the player host's
    // /images; any address, such as a file: URL, to play a hostile provider.
    QString providerImages;
    std::function<qint64()> clock; // epoch seconds for guides and "timestamp_now"; empty: the system clock
    // Every movie's container_extension in get_vod_info answers ("m4v": the 40-second clip); empty: the
    // catalogue's own.
    QString movieContainer;
    // Put before every name and details text of the player API's lists and title details, to play a
    // provider whose texts carry markup ("<b>", "<img src=...>"); empty: the catalogue's own texts.
    QString nameMarkup;
    // Live channels' transport streams never end: the clip again and again, after the first time at about
    // its own pace, as a provider's channel plays (without it a channel ends after the clip's 8 seconds).
    bool endlessLive = false;
};

} // namespace fakeprovider
