#pragma once

#include "FakeCredentialStore.h"
#include "FakePreferencesStore.h"
#include "FakeScreenGeometry.h"
#include "FakeWindowManager.h"
#include "core/platform/PluginRegistry.h"

// A registry with in-process fakes of every platform service, installed as the shared one for the
// fixture's life.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();

    PluginRegistry registry;
    FakeWindowManager* windowManager = nullptr;
    FakeScreenGeometry* screens = nullptr;
    FakePreferencesStore* preferences = nullptr;
    FakeCredentialStore credentials;
};
