#pragma once

#include "core/async/Clock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// How often and after which delays a player screen retries a failed stream.
struct ReconnectPolicy {
    int maxAttempts = 0;
    std::vector<std::chrono::milliseconds> delays; // never empty; attempts past its end reuse the last

    // A live channel never reconnects by itself: its error view offers Retry.
    static ReconnectPolicy live();
    // Movies and episodes: five attempts after 2, 4, 8, 16 and 30 seconds.
    static ReconnectPolicy onDemand();
};

// One scheduled reconnect: its attempt number (from 1), the maximum and the delay before it runs.
struct ReconnectSchedule {
    int attempt = 0;
    int maxAttempts = 0;
    std::chrono::milliseconds delay{0};

    bool operator==(const ReconnectSchedule&) const = default;
};

// The reconnect badge's text: "Reconnecting 2/5 · 4s" for the label "Reconnecting".
QString reconnectBadgeText(const QString& label, const ReconnectSchedule& schedule);

// Keeps time and counts for one player screen's reconnects; the screen decides what a failure is, what the
// retry does and when playback is healthy again.
class PlayerReconnectController : public QObject {
    Q_OBJECT

public:
    explicit PlayerReconnectController(ReconnectPolicy policy, QObject* parent = nullptr,
                                       std::shared_ptr<Clock> clock = Clock::system());

    // Schedules `reconnect` after the next delay; none when one is already pending or the attempts since
    // playback was last healthy are used up.
    std::optional<ReconnectSchedule> schedule(std::function<void()> reconnect);
    bool isWaiting() const;
    // Cancels a pending reconnect and starts counting from the first attempt again.
    void markPlaybackHealthy();
    // Cancels a pending reconnect; the count goes on.
    void cancel();

private:
    ReconnectPolicy m_policy;
    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<ClockTimer> m_pending;
    int m_attempts = 0;
};
