#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The sizes and texts of the trending rail's cards, from the window width.
namespace TrendingRailRules {

// Window width / 1440, within 1.0 and 1.35.
double scale(double windowWidth);
// Window width less 64, within 260 and 360 × scale; the card is 16:9.
double cardWidth(double windowWidth);
// "★ " and the rating with one decimal; empty without a rating above 0.
QString ratingText(std::optional<double> rating);

} // namespace TrendingRailRules

// The rules above for the rail's view.
class TrendingRailGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double scale(double windowWidth) const { return TrendingRailRules::scale(windowWidth); }
    Q_INVOKABLE double cardWidth(double windowWidth) const
    {
        return TrendingRailRules::cardWidth(windowWidth);
    }
};
