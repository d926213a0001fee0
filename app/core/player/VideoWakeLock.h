#pragma once

// Keeps the display awake while at least one video view is shown: the first hold takes the platform's
// wake lock, the last release gives it back.
class VideoWakeLock {
public:
    VideoWakeLock();
    ~VideoWakeLock();

    VideoWakeLock(const VideoWakeLock&) = delete;
    VideoWakeLock& operator=(const VideoWakeLock&) = delete;

    static int holders();
};
