#include "MediaEngine.h"

#include <mpv/client.h>

#include <clocale>
#include <mutex>

void initializeMediaEngine()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // libmpv refuses to run under a locale whose decimal separator is not ".".
        std::setlocale(LC_NUMERIC, "C");
        mpv_handle* probe = mpv_create();
        if (!probe)
            return;
        mpv_set_option_string(probe, "config", "no");
        mpv_set_option_string(probe, "ytdl", "no");
        mpv_set_option_string(probe, "vo", "null");
        mpv_set_option_string(probe, "ao", "null");
        ready = mpv_initialize(probe) >= 0;
        mpv_terminate_destroy(probe);
    });
    if (!ready)
        throw MediaEngineError("the media engine could not be initialised");
}
