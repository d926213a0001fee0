#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The Image source NetworkImage loads for an image address (see CachedImageAddress).
class NetworkImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `cover`: the view crops the image to fill its box, so it is decoded to cover the box.
    Q_INVOKABLE QUrl sourceFor(const QString& address, bool cover) const;
};
