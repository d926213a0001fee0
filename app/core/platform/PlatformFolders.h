#pragma once

#include <QString>

// The platform folders the app code writes to, created on first use.
namespace PlatformFolders {
// Documents: the catalogue database lives here (the XDG data folder).
QString documents();
// Application support: indexes and small state files (the XDG data folder).
QString applicationSupport();
// Temporary: caches that may be dropped (the XDG cache folder).
QString temporary();
} // namespace PlatformFolders
