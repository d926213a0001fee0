#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The application's one icon set: the Material Design icon font shipped in the resources, looked up by
// icon name. Icons never depend on the fonts a user has installed.
class IconSet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    static IconSet* create(QQmlEngine*, QJSEngine*);
    static IconSet& instance();

    // The font family to draw glyphs with; the font is loaded from the resources on first use.
    QString family() const;
    // The character of the icon `name`; empty, with a warning, for a name the set does not have.
    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE bool contains(const QString& name) const;

private:
    IconSet();
    QString m_family;
};
