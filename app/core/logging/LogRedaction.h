#pragma once

#include <QString>

// Masks credentials in a log line: `password=`, `username=` and `api_key=` values, JSON password fields,
// user information in URLs, and the user and password segments of live, movie, series and timeshift
// stream paths.
QString redactSecrets(const QString& line);
