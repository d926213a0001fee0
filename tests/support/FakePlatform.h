#pragma once

#include "FakeCredentialStore.h"
#include "FakePreferencesStore.h"
#include "FakeScreenGeometry.h"
#include "FakeWindowManager.h"
#include "core/platform/PluginRegistry.h"
#include "core/services/AppServices.h"

#include <memory>

// A registry with in-process fakes of every platform service, installed as the shared one for the
// fixture's life, and the app's services over them (real account records, Xtream client, sign-in and
// portal clients, the default catalogue file). A test replaces any of `services` before it makes the
// controller under test; controllers take them as the app's do.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();

    PluginRegistry registry;
    FakeWindowManager* windowManager = nullptr;
    FakeScreenGeometry* screens = nullptr;
    FakePreferencesStore* preferences = nullptr;
    FakeCredentialStore credentials;
    std::shared_ptr<AppServices> services;
};
