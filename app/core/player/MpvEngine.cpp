#include "MpvEngine.h"

#include "MediaEngine.h"
#include "MpvLog.h"

#include <QCoreApplication>
#include <QObject>

#include <mpv/client.h>

#include <clocale>
#include <cstring>
#include <mutex>

namespace {

// FFmpeg's log lines are process-wide: libmpv hands them to the first engine core of the process, and
// while that core is gone FFmpeg prints them raw to stderr, stream URLs with their passwords included.
// This core is made first and lives as long as the process, so those lines always reach the app's
// redacting log instead.
class EngineLogAnchor : public QObject {
public:
    explicit EngineLogAnchor(mpv_handle* core)
        : QObject(QCoreApplication::instance())
        , m_core(core)
    {
        mpv_request_log_messages(m_core, "warn");
        mpv_set_wakeup_callback(m_core, &EngineLogAnchor::wakeUp, this);
    }

    ~EngineLogAnchor() override { mpv_set_wakeup_callback(m_core, nullptr, nullptr); }

private:
    static void wakeUp(void* context)
    {
        auto* anchor = static_cast<EngineLogAnchor*>(context);
        QMetaObject::invokeMethod(
            anchor, [anchor] { anchor->drain(); }, Qt::QueuedConnection);
    }

    void drain()
    {
        for (;;) {
            const mpv_event* event = mpv_wait_event(m_core, 0);
            if (event->event_id == MPV_EVENT_NONE)
                return;
            if (event->event_id == MPV_EVENT_LOG_MESSAGE)
                logEngineLine(*static_cast<const mpv_event_log_message*>(event->data));
        }
    }

    mpv_handle* m_core; // never destroyed: see above
};

} // namespace

void initializeMpvEngine()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // The app sets the locale early on its UI thread; a process that did not (tools, tests) gets it here.
        if (std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0)
            MediaEngine::useEngineNumericLocale();
        mpv_handle* core = mpv_create();
        if (!core)
            return;
        // This core only carries log lines: none of mpv's own scripts or the user's set-up.
        for (const char* off : {"config", "ytdl", "load-scripts", "osc", "load-stats-overlay",
                                "load-osd-console", "load-auto-profiles"})
            mpv_set_option_string(core, off, "no");
        mpv_set_option_string(core, "vo", "null");
        mpv_set_option_string(core, "ao", "null");
        ready = mpv_initialize(core) >= 0;
        if (!ready) {
            mpv_terminate_destroy(core);
            return;
        }
        new EngineLogAnchor(core);
    });
    if (!ready)
        throw MediaEngineError("the media engine could not be initialised");
}
