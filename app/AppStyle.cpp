#include "AppStyle.h"

#include "core/logging/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTemplates2/private/qquicktheme_p.h>

namespace {

// Material writes the labels of buttons, tabs and tool bars in capitals; the product shows each label
// as written. Every control takes its font from the style's theme, dialogs included, so the theme is
// the one place that reaches all of them.
void keepLabelCase(QQuickTheme& theme)
{
    for (int scope = QQuickTheme::System + 1; scope <= QQuickTheme::Tumbler; ++scope) {
        QFont font = QQuickTheme::font(QQuickTheme::Scope(scope));
        if (font.capitalization() == QFont::MixedCase)
            continue;
        font.setCapitalization(QFont::MixedCase);
        theme.setFont(QQuickTheme::Scope(scope), font);
    }
}

} // namespace

void AppStyle::install(QQmlEngine& engine)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The style fills its theme when the controls are first imported.
    QQmlComponent importer(&engine);
    importer.setData("import QtQuick\nimport QtQuick.Controls\nItem {}", QUrl());
    QQuickTheme* theme = QQuickTheme::instance();
    if (!importer.isReady() || !theme) {
        qCWarning(lcUi).noquote() << "The controls' style could not be loaded:" << importer.errorString();
        return;
    }
    keepLabelCase(*theme);
}
