#pragma once

#include <QUrl>

// Where each screen's view lives; controllers navigate by these addresses.
namespace Pages {
inline QUrl screen(const char* module, const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/%1/%2.qml")
                    .arg(QString::fromLatin1(module), QString::fromLatin1(file)));
}

inline QUrl splash() { return screen("Splash", "SplashScreen"); }
} // namespace Pages
