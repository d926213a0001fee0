#include "MpvHandle.h"

#include "MediaEngine.h"
#include "MpvEngine.h"
#include "core/platform/Platform.h"
#include "core/platform/VideoOutput.h"

#include <QThreadPool>

#include <mpv/client.h>

#include <stdexcept>

namespace {

const char* const kDrawIntoView = "libmpv";

QString platformVideoOutput()
{
    try {
        return Platform::videoOutput().engineVideoOutput();
    } catch (const std::logic_error&) {
        return QStringLiteral("null"); // no platform registered (tools, some tests): nothing can draw
    }
}

void setOption(mpv_handle* handle, const char* name, const QString& value)
{
    mpv_set_option_string(handle, name, value.toUtf8().constData());
}

} // namespace

std::shared_ptr<MpvHandle> MpvHandle::create(const MpvPlayerOptions& options)
{
    initializeMpvEngine();
    mpv_handle* handle = mpv_create();
    if (!handle)
        throw MediaEngineError("the media engine could not create a player");

    const QString videoOutput = options.videoOutput.value_or(platformVideoOutput());
    const bool drawsIntoView = videoOutput == QLatin1String(kDrawIntoView);
    // Nothing of the user's own mpv set-up (config files, scripts, youtube-dl) takes part.
    for (const char* off :
         {"config", "ytdl", "load-scripts", "osc", "input-default-bindings", "input-vo-keyboard", "terminal",
          "load-stats-overlay", "load-osd-console", "load-auto-profiles"})
        mpv_set_option_string(handle, off, "no");
    mpv_set_option_string(handle, "idle", "yes");
    mpv_set_option_string(handle, "keep-open", "no");
    setOption(handle, "vo", videoOutput);
    if (!options.audioOutput.isEmpty())
        setOption(handle, "ao", options.audioOutput);
    // The view's render thread must never wait for a frame's display time.
    if (drawsIntoView)
        mpv_set_option_string(handle, "video-timing-offset", "0");

    if (mpv_initialize(handle) < 0) {
        mpv_terminate_destroy(handle);
        throw MediaEngineError("the media engine could not start a player");
    }
    return std::shared_ptr<MpvHandle>(new MpvHandle(handle, drawsIntoView));
}

MpvHandle::MpvHandle(mpv_handle* handle, bool drawsIntoView)
    : m_handle(handle)
    , m_drawsIntoView(drawsIntoView)
{
}

MpvHandle::~MpvHandle()
{
    // Terminating waits for the core to end its file, which can take a moment on a stalled network; the
    // UI and render threads never wait for it.
    mpv_handle* handle = m_handle;
    QThreadPool::globalInstance()->start([handle] { mpv_terminate_destroy(handle); });
}
