#pragma once

// Sets up libmpv once for the process, on the UI thread after the application object exists: numeric
// locale "C", and one engine core that lives as long as the process and carries FFmpeg's log lines to the
// app's log. Throws MediaEngineError when the engine cannot start.
void initializeMpvEngine();
