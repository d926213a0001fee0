#pragma once

#include <QByteArray>
#include <QString>

// The metadata service's API root and the image server's origin as the build fixed them (the public
// service unless configured otherwise); each may be replaced at run time by the environment variable of
// the same name (CORVANE_METADATA_API_BASE_URL, CORVANE_METADATA_IMAGE_ORIGIN).
namespace MetadataBuildSettings {

QString apiBaseUrl();  // the API version 3 root, such as "https://host/3/"
QString imageOrigin(); // images are "<origin>/t/p/<size><path>"

// The two byte tables the build derived from the operator's key (empty when none was given); the key is
// their exclusive or, so it never stands in the program as one text.
QByteArray bundledKeyPayload();
QByteArray bundledKeyMask();

// A key the user gives in the environment variable CORVANE_METADATA_KEY (trimmed; empty when unset).
QString environmentKey();

} // namespace MetadataBuildSettings
