#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

// The player API's answer about an account (`user_info`, `server_info`) is a few hundred bytes: a body
// beyond the cap is refused while it arrives, and decoding runs off the UI thread, so a hostile provider
// can neither fill the memory nor freeze the window.
namespace AccountAnswer {

inline constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

// The body decoded; a discarded value when it is not JSON.
QCoro::Task<nlohmann::ordered_json> decode(QByteArray body);

} // namespace AccountAnswer
