#pragma once

#include "ReplayGuide.h"

#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class CancelToken;
class XtreamApiClient;

// The replay browser's archived guide of its selected channel: one cache per visit keyed by stream id
// (failures and non-200 answers cached as empty), one request at a time, the loading marks, and what is
// shown (at most the selected channel's list).
class ReplayGuideLoader : public QObject {
    Q_OBJECT

public:
    using Guide = QHash<QString, QList<ReplayProgram>>;

    struct Options {
        std::shared_ptr<Clock> clock = Clock::system();
        std::chrono::milliseconds debounce{450};
    };

    // `selectedStreamId` tells which channel the screen has selected now.
    ReplayGuideLoader(std::shared_ptr<const XtreamApiClient> xtream,
                      std::function<QString()> selectedStreamId, Options options, QObject* parent = nullptr);
    ~ReplayGuideLoader() override;

    const Guide& shown() const { return m_shown; }
    const Guide& cache() const { return m_cache; }
    const QSet<QString>& loadingMarks() const { return m_loading; }
    int requestId() const { return m_requests.current(); }

    // Where the table is asked for; no request at all when `host` is empty or the login is incomplete.
    void setSource(QString host, bool loginComplete);
    // Shows the channel's programmes from the cache, else requests them; only the newest load applies.
    QCoro::Task<void> loadForChannel(QString streamId, bool debounce = false);
    // Voids the running load and clears the loading marks; what is shown stays.
    void cancel();
    // A new channel list: nothing shown, nothing marked; the cache stays.
    void clearShown();
    // The screen ends: the running request is closed and nothing applies afterwards.
    void end();

signals:
    void changed();

private:
    bool isCurrent(int number, const QString& streamId) const;
    void show(const QString& streamId, QList<ReplayProgram> programmes);
    void closeRequest();

    std::shared_ptr<const XtreamApiClient> m_xtream;
    std::function<QString()> m_selectedStreamId;
    Options m_options;
    QString m_host;
    bool m_loginComplete = false;
    Guide m_shown;
    Guide m_cache;
    QSet<QString> m_loading;
    RequestCounter m_requests;
    bool m_ended = false;
    std::shared_ptr<CancelToken> m_request;
};
