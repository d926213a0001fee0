#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

// Whether the catalogue file can still be read as a database, checked before any screen opens it.
enum class CatalogueFileState {
    sound,   // opens, and SQLite's quick check finds nothing wrong
    missing, // no file: a new one starts with the first statement
    empty,   // a file of no bytes: it would open as an empty catalogue
    damaged, // not a database, corrupt, or the check failed
};

namespace CatalogueFileCheck {

// Plain file work: call it off the UI thread. Opens the file read-only and never changes it.
CatalogueFileState inspect(const QString& path);

// Moves a damaged file and its write-ahead companions aside under a dated name beside it, so a new
// catalogue can start and the old one stays for whoever wants it. Gives the new name, empty on failure.
QString setAside(const QString& path, const QDateTime& now);

struct Outcome {
    CatalogueFileState state = CatalogueFileState::sound;
    QString asidePath; // where a damaged or empty file went
};

// Inspects the file off the UI thread and sets a damaged or empty one aside.
QCoro::Task<Outcome> checkAndSetAside(QString path);

// The two halves of checkAndSetAside, for a caller that starts the inspection early and decides later.
QCoro::Task<CatalogueFileState> inspectInBackground(QString path);
QCoro::Task<Outcome> setAsideIfUnreadable(QString path, CatalogueFileState state);

} // namespace CatalogueFileCheck
