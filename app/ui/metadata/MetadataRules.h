#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The sizes and texts of the metadata components that the views compute from their inputs.
class MetadataRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The title logo's box: 2.4 times the title's font size (30 when the style has none), kept
    // within 64 to 108.
    Q_INVOKABLE static double logoBoxHeight(double fontSize);
    // A rating chip's text: the rating with exactly one decimal (MetadataRating).
    Q_INVOKABLE static QString ratingText(double rating);
};
