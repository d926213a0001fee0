#pragma once

#include "MediaEngine.h"

#include <memory>

struct mpv_handle;

using MpvPlayerOptions = MediaPlayerOptions;

// One libmpv core, shared by its player and the view that draws it: a view's render context must be freed
// before the core goes, so the core ends when its last holder lets go.
class MpvHandle {
public:
    // Throws MediaEngineError when the engine cannot start.
    static std::shared_ptr<MpvHandle> create(const MpvPlayerOptions& options);
    ~MpvHandle();

    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* get() const { return m_handle; }
    // True when video is drawn by a view's render context, which must exist before a file is loaded.
    bool drawsIntoView() const { return m_drawsIntoView; }

private:
    MpvHandle(mpv_handle* handle, bool drawsIntoView);

    mpv_handle* m_handle;
    bool m_drawsIntoView;
};
