#pragma once

// The preference keys of playback and their defaults: the one place each key is spelled.
namespace PlayerPreferenceKeys {

inline constexpr char volume[] = "player_volume";
inline constexpr char lastAudibleVolume[] = "player_last_audible_volume";
inline constexpr char userAgent[] = "player_user_agent";
inline constexpr char liveStreamType[] = "live_stream_type";
inline constexpr char selectedPlayerType[] = "selected_player_type";

inline constexpr char playbackRate[] = "player_playback_rate";
inline constexpr char aspectMode[] = "player_aspect_mode";
inline constexpr char subtitleFontSize[] = "player_subtitle_font_size";
inline constexpr char subtitleColor[] = "player_subtitle_color";
inline constexpr char subtitleBackgroundOpacity[] = "player_subtitle_background_opacity";
inline constexpr char subtitleDelayMs[] = "player_subtitle_delay_ms";
// Followed by the track type's name, "_" and the safe media key.
inline constexpr char trackPrefix[] = "player_track_";

} // namespace PlayerPreferenceKeys

namespace PlayerPreferenceDefaults {

inline constexpr double volume = 100.0;
inline constexpr double lastAudibleVolume = 100.0;
inline constexpr char userAgent[] = "VLC/3.0";
inline constexpr char liveStreamType[] = "ts";
inline constexpr char playerType[] = "auto";

inline constexpr double playbackRate = 1.0;
inline constexpr double subtitleFontSize = 32.0;
inline constexpr unsigned subtitleColor = 0xFFFFFFFFu;
inline constexpr double subtitleBackgroundOpacity = 0.67;
inline constexpr int subtitleDelayMs = 0;

} // namespace PlayerPreferenceDefaults
