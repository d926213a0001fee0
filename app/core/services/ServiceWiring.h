#pragma once

#include "AppServices.h"

#include <memory>

// How the services hang together over a given preferences store and credential store: the app's
// composition root wires them over the platform's, tests over their fakes, so both run the same graph.
// Services the caller owns the choice of (the image cache) are left for it to set.
std::shared_ptr<AppServices> wireAppServices(PreferencesStore* preferences, CredentialStore* credentials);
