// The engine library's exported entry, which MediaEngine resolves once the first screen is up.
#include "MediaEngine.h"
#include "MpvEngine.h"
#include "MpvPlayer.h"

namespace {

class MpvBackend final : public MediaEngineBackend {
public:
    std::unique_ptr<MediaPlayer> createPlayer(const MediaPlayerOptions& options) override
    {
        return std::make_unique<MpvPlayer>(options);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT MediaEngineBackend* corvane_media_engine(QString* error)
{
    try {
        initializeMpvEngine();
    } catch (const std::exception& failure) {
        *error = QString::fromUtf8(failure.what());
        return nullptr;
    }
    static MpvBackend backend;
    return &backend;
}
