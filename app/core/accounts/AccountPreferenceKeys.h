#pragma once

// The keys of the account records, the per-account content state and the saved playlists (namespace
// AccountPreferenceKeys) are declared in core/settings/Preferences.json with every other preference key.
#include "core/settings/PreferenceTable.h"
