#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Reading account passwords for records: a store that has none, or that refuses access, reads as "".
namespace AccountCredentials {

QCoro::Task<QString> readOrEmpty(QString credentialKey);

} // namespace AccountCredentials
