#pragma once

#include "MediaPlayer.h"
#include "PlayerRequests.h"
#include "PreviewController.h"
#include "core/database/CatalogueRows.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AccountAccess;
class StreamLinks;

// A browser's preview player and when it gives way and comes back: in the background (window hidden or
// minimised) its guide loads are void and the preview stops once its running open has ended, and back in the
// foreground the selected channel's guide and preview start after the debounce; for the full-screen
// live player the preview stops, the player opens after a 300 ms pause, and once it closes the preview
// plays the selected channel again unless the app is in the background. While either holds, the preview
// refuses every request (held()). The live and the replay browser differ in their guide and their
// player request.
class PreviewHandOver : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The preview's own options; its clock also times the hand-over's pause.
        PreviewController::Options preview;
        // The replay browser voids the waiting previews as soon as the player is asked for; the live
        // browser only once the login is known to be complete.
        bool voidPreviewsFirst = false;
        // The live browser writes which channel it hands over; the replay browser stays silent.
        bool logHandOver = true;
    };

    // What the browser tells the hand-over.
    struct Browser {
        std::function<std::optional<Channel>()> selectedChannel;
        // Voids the guide loads under way (the app leaves the foreground).
        std::function<void()> cancelGuide;
        // Loads a channel's guide, after the debounce when asked.
        std::function<void(const QString& streamId, bool debounce)> loadGuide;
        // The player is about to open, the preview stopping (may be empty).
        std::function<void()> handingOver;
        // The player closed; `resumes` says whether the preview plays again (may be empty).
        std::function<void(bool resumes)> playerClosed;
        // The full-screen player's request for the channel, built once the preview has stopped.
        std::function<std::shared_ptr<LivePlayerRequest>(const Channel& channel)> playerRequest;
    };

    // Makes the preview over the player; the preview refuses every request while held().
    PreviewHandOver(std::unique_ptr<MediaPlayer> player, std::shared_ptr<const StreamLinks> streams,
                    AccountAccess* access, Browser browser, Options options, QObject* parent = nullptr);

    PreviewController* preview() const { return m_preview; }
    bool idle() const { return m_idle; }
    bool opening() const { return m_opening; }
    // Whether previews are refused: the player is opening or open, or the app is in the background.
    bool held() const { return m_opening || m_idle; }

    // The window is shown (true) or hidden or minimised (false).
    void setForeground(bool foreground);
    // Hands the preview over to the full-screen live player for the channel and takes it back once the
    // player closes. Nothing happens while one opens already or when playback is refused; without a
    // complete login the notice says so.
    QCoro::Task<void> openPlayer(Channel channel);
    // The browser ends: nothing goes on afterwards, and the preview it made lets its player go.
    void end()
    {
        m_ended = true;
        if (m_preview)
            m_preview->end();
    }

signals:
    void idleChanged();
    void openingChanged();

private:
    void setOpening(bool opening);

    PreviewController* m_preview = nullptr;
    std::shared_ptr<const StreamLinks> m_streams;
    AccountAccess* m_access = nullptr;
    Browser m_browser;
    Options m_options;
    bool m_idle = false;
    bool m_opening = false;
    bool m_ended = false;
};

// Where the player starts in its list: the first entry with the channel's stream id, else `missing`.
int playerStartIndex(const QList<Channel>& channels, const QString& streamId, int missing);
