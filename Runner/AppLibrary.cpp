/*
 * Resolves the entry function in a shared library beside the executable and calls it with a
 * context built from the main window.
 */
#include "AppLibrary.h"

#include "MainWindow.h"
#include "core/logging/Logging.h"

#include <QCoreApplication>
#include <QDir>

AppLibrary::AppLibrary(const QString& path)
    : m_library(path)
{
}

QString AppLibrary::besideExecutable()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libcorvane_app.so"));
}

bool AppLibrary::start(MainWindow& window)
{
    // resolve() loads the library first if needed, so a missing file and a missing symbol both
    // give null here.
    auto entry = reinterpret_cast<AppEntryFunction>(m_library.resolve(kAppEntrySymbol));
    if (!entry) {
        qCCritical(lcApp).noquote() << "❌ The app library could not be loaded:" << m_library.errorString();
        return false;
    }
    // Static, so the pointer given to the entry stays valid after start() returns.
    static AppHostContext context;
    context = window.hostContext([](const QString& reason) {
        qCCritical(lcApp).noquote() << "❌ Start-up stopped:" << reason;
        QCoreApplication::exit(1);
    });
    entry(&context);
    return true;
}
