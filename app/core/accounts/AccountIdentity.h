#pragma once

#include <QString>

struct SaveUserItem;

// The per-account key: 64 lower-case hexadecimal digits of SHA-256 over "provider:" and the portal code
// (or "direct:" and the normalised host), "|" and the trimmed user name. Letter case is kept.
QString accountIdentity(const SaveUserItem& item);
