#pragma once

#include <QLatin1String>

// Preference keys of the account records, the per-account content state and the saved playlists.
namespace AccountPreferenceKeys {

// The account records store.
inline constexpr QLatin1String kCurrentUser{"current_user"};
inline constexpr QLatin1String kUserData{"user_data"};
inline constexpr QLatin1String kActiveHost{"active_host"};
inline constexpr QLatin1String kPlayerApiUrl{"player_api_url"};
inline constexpr QLatin1String kSavedUsers{"saved_users"};
inline constexpr QLatin1String kCatalogAccountKey{"catalog_account_key"};
inline constexpr QLatin1String kInitialDataLoaded{"initial_data_loaded"};
// When the catalogue was last downloaded: epoch microseconds as decimal text (readers notice a reload).
inline constexpr QLatin1String kContentCatalogRevision{"content_catalog_revision"};

// Per-account content state: the prefix followed by the account identity.
inline constexpr QLatin1String kContentStatePrefix{"account_content_state_v1_"};

// Saved playlists and the selected one.
inline constexpr QLatin1String kSavedPlaylistUsers{"saved_playlist_users"};
inline constexpr QLatin1String kSelectedUserKey{"selected_user_key"};

// The older single-playlist layout: nothing writes these any more. `active_host` is not among them: it
// is the current account's host now, which the home screen needs for live playback.
inline constexpr QLatin1String kLegacyPortalCode{"portal_code"};
inline constexpr QLatin1String kLegacyPlaylistKeys[] = {
    QLatin1String("playlist_name"), QLatin1String("username"),    QLatin1String("password"),
    QLatin1String("portal_code"),   QLatin1String("stream_type"), QLatin1String("server_name"),
    QLatin1String("server_icon"),   QLatin1String("theme_color"), QLatin1String("dark_color"),
    QLatin1String("expire_date")};

} // namespace AccountPreferenceKeys
