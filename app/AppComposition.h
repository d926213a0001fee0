#pragma once

// Builds every service the screens use, once, in order, and installs them (AppServices). Runs at
// start-up after the platform services are registered and before the first screen.
void composeAppServices();
