#pragma once

#include <stdexcept>

class MediaEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets up libmpv once for the process, on the UI thread after the application object exists: numeric
// locale "C", and one engine core that lives as long as the process and carries FFmpeg's log lines to the
// app's log. Throws MediaEngineError when the engine cannot start.
void initializeMediaEngine();
