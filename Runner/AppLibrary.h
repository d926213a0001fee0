#pragma once

#include <QLibrary>
#include <QString>

class MainWindow;

// Loads the app library and runs its entry in the main window.
class AppLibrary {
public:
    explicit AppLibrary(const QString& path);

    static QString besideExecutable();

    // False (with one log line) when the library or its entry cannot be loaded.
    bool start(MainWindow& window);

private:
    QLibrary m_library;
};
