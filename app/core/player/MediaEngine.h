#pragma once

#include <stdexcept>

class MediaEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets up libmpv once for the process: numeric locale "C" and one handle created and initialised.
// Throws MediaEngineError when the engine cannot start.
void initializeMediaEngine();
