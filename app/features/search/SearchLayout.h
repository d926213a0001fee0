#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The search screen's sizes and the result grid's maths, from the space inside the safe area.
namespace SearchLayoutRules {
inline constexpr double kGridGap = 14;

// ceil(gridWidth / (largestTileWidth + gap)), at least 1.
int gridColumns(double gridWidth, double largestTileWidth);
// The width every card of the grid gets.
double tileWidth(double gridWidth, int columns);
// Width to height of the cards.
double tileRatio(double width, double height);
// clamp(0.13 W, 155, 230)
double largestTileWidth(double width);
// At or above this width the field and the chips share one line.
bool chipsBesideField(double topBarWidth);
} // namespace SearchLayoutRules

// The same rules for the view.
class SearchLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double gridGap READ gridGap CONSTANT)

public:
    using QObject::QObject;

    double gridGap() const { return SearchLayoutRules::kGridGap; }
    Q_INVOKABLE int gridColumns(double gridWidth, double largestTileWidth) const;
    Q_INVOKABLE double tileWidth(double gridWidth, int columns) const;
    Q_INVOKABLE double tileRatio(double width, double height) const;
    Q_INVOKABLE double largestTileWidth(double width) const;
    Q_INVOKABLE bool chipsBesideField(double topBarWidth) const;
};
