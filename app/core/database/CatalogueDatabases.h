#pragma once

#include <QString>

#include <memory>

class AppDatabase;

// Hands out the catalogue database. Each screen that reads the catalogue owns the AppDatabase it gets
// and closes it with itself; the composition root decides which file they all open.
class CatalogueDatabases {
public:
    // The app's catalogue file in its data folder, or the file at `filePath` (tests, benchmarks).
    explicit CatalogueDatabases(QString filePath = {});

    std::shared_ptr<AppDatabase> open() const;
    // The file every opening uses; empty when the documents folder is unavailable.
    QString filePath() const;

private:
    QString m_filePath;
};
