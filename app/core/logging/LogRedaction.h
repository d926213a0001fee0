#pragma once

#include <QString>

// Masks credentials in a log line: `password=` (and `pass=`, `passwd=`, `pwd=`), `username=` and
// `api_key=` values, password members of JSON texts and of printed maps, user information in URLs, and
// the user and password segments of stream paths (live, movie, series, timeshift and the short
// host/user/password/id form), also inside a QUrl printed whole with decoded spaces.
QString redactSecrets(const QString& line);
