#pragma once

#include "PlayerRequests.h"
#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"
#include "core/models/EpgProgram.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class CancelToken;
class XtreamApiClient;

// The short programme guide of a browser's selected channel and of the full-screen player it hands over
// to: one cache per screen visit keyed by stream id (failed requests cached as empty), one request at a
// time for the selected channel and one for the player, each under its own cancel handle.
class ShortEpgLoader : public QObject {
    Q_OBJECT

public:
    using Guide = QHash<QString, QList<EpgProgram>>;

    struct Options {
        std::shared_ptr<Clock> clock = Clock::system();
        std::chrono::milliseconds debounce{450};
        int limit = 10;
    };

    // `selectedStreamId` tells which channel the screen has selected now.
    ShortEpgLoader(std::shared_ptr<const XtreamApiClient> xtream, std::function<QString()> selectedStreamId,
                   Options options, QObject* parent = nullptr);
    ~ShortEpgLoader() override;

    // What the channel list shows: empty, or the one channel whose guide was applied last.
    const Guide& displayed() const { return m_displayed; }
    const Guide& cache() const { return m_cache; }
    int requestId() const { return m_requests.current(); }
    // The handles of the running requests (none when idle).
    std::shared_ptr<CancelToken> currentCancelToken() const { return m_currentCancel; }
    std::shared_ptr<CancelToken> playingCancelToken() const { return m_playingCancel; }

    // Shows the channel's guide from the cache, else requests it; a newer load, a change of selection or
    // a cancellation drops the answer uncached.
    QCoro::Task<void> loadForChannel(QString streamId, bool debounce = false);
    // Voids the running loads; the displayed guide stays when `clearDisplayed` is false.
    void cancelLoads(bool clearDisplayed = true);
    // The full-screen player's guide callback: the cache, else one request (cached unless cancelled).
    QCoro::Task<QList<EpgProgram>> fetchForPlayer(QString streamId);
    // The callback to hand to the player; after the screen ends it gives empty lists.
    GuideLoader playerGuideLoader();
    // The player closed: its running request is cancelled.
    void playerClosed();
    // The screen ends: both requests are cancelled and nothing applies afterwards.
    void end();

    // The programmes of an answer: "epg_listings" of an object, or of the object a JSON text holds;
    // objects only, untitled programmes dropped. Throws when the body is no JSON.
    static QList<EpgProgram> programmesFromAnswer(const QByteArray& body);

    static constexpr auto kCurrentChannelChanged = "The current channel changed";
    static constexpr auto kPlayingChannelChanged = "The playing channel changed";
    static constexpr auto kPlayerClosed = "Full-screen player closed";
    static constexpr auto kScreenDisposed = "Live screen disposed";

signals:
    void displayedChanged();

private:
    bool isSelected(const QString& streamId) const;
    void setDisplayed(Guide guide);
    static QCoro::Task<QList<EpgProgram>> fetch(std::shared_ptr<const XtreamApiClient> xtream, int limit,
                                                QString streamId, std::shared_ptr<CancelToken> cancel);

    std::shared_ptr<const XtreamApiClient> m_xtream;
    std::function<QString()> m_selectedStreamId;
    Options m_options;
    Guide m_displayed;
    Guide m_cache;
    RequestCounter m_requests;
    bool m_ended = false;
    std::shared_ptr<CancelToken> m_currentCancel;
    std::shared_ptr<CancelToken> m_playingCancel;
};
