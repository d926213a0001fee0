#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The account screen's sizes from the width w and height h available to the screen body (logical
// pixels), and the two layout switches of its panel.
namespace AccountResponsive {

double _responsiveHorizontalPadding(double w);
double _responsiveTopPadding(double h);
double _responsiveBottomPadding(double h);
double _responsiveTopBarGap(double h);
double _responsivePanelBottomSpace(double h);
double _responsivePanelPadding(double w, double h);
double _responsiveGridGap(double w, double h);
double _responsiveMaxContentWidth(double w);
double _responsiveLogoSize(double w, double h);
double _responsiveUsernameSize(double w);
double _responsiveLabelSize(double w);
double _responsiveCardTitleSize(double w);
double _responsiveCardValueSize(double w);
double _responsiveInfoIconSize(double w, double h);
double _responsiveStatusHeight(double h);
double _responsiveTopBarTitleSize(double w);

// A panel narrower than this shows the logo above a centred name.
bool headerStacked(double panelWidth);
// One column of cards below 650 pixels of inner width, else two.
int cardColumns(double innerWidth);
// A card's width over its height for that many columns.
double cardAspectRatio(int columns);

} // namespace AccountResponsive

// The sizes above for QML, following the size the page gives it.
class AccountResponsiveSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY sizesChanged)
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY sizesChanged)
    Q_PROPERTY(double horizontalPadding READ horizontalPadding NOTIFY sizesChanged)
    Q_PROPERTY(double topPadding READ topPadding NOTIFY sizesChanged)
    Q_PROPERTY(double bottomPadding READ bottomPadding NOTIFY sizesChanged)
    Q_PROPERTY(double topBarGap READ topBarGap NOTIFY sizesChanged)
    Q_PROPERTY(double panelBottomSpace READ panelBottomSpace NOTIFY sizesChanged)
    Q_PROPERTY(double panelPadding READ panelPadding NOTIFY sizesChanged)
    Q_PROPERTY(double gridGap READ gridGap NOTIFY sizesChanged)
    Q_PROPERTY(double maxContentWidth READ maxContentWidth NOTIFY sizesChanged)
    Q_PROPERTY(double logoSize READ logoSize NOTIFY sizesChanged)
    Q_PROPERTY(double usernameSize READ usernameSize NOTIFY sizesChanged)
    Q_PROPERTY(double labelSize READ labelSize NOTIFY sizesChanged)
    Q_PROPERTY(double cardTitleSize READ cardTitleSize NOTIFY sizesChanged)
    Q_PROPERTY(double cardValueSize READ cardValueSize NOTIFY sizesChanged)
    Q_PROPERTY(double infoIconSize READ infoIconSize NOTIFY sizesChanged)
    Q_PROPERTY(double statusHeight READ statusHeight NOTIFY sizesChanged)
    Q_PROPERTY(double topBarTitleSize READ topBarTitleSize NOTIFY sizesChanged)

public:
    explicit AccountResponsiveSizes(QObject* parent = nullptr);

    double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);
    double availableHeight() const { return m_height; }
    void setAvailableHeight(double height);

    double horizontalPadding() const;
    double topPadding() const;
    double bottomPadding() const;
    double topBarGap() const;
    double panelBottomSpace() const;
    double panelPadding() const;
    double gridGap() const;
    double maxContentWidth() const;
    double logoSize() const;
    double usernameSize() const;
    double labelSize() const;
    double cardTitleSize() const;
    double cardValueSize() const;
    double infoIconSize() const;
    double statusHeight() const;
    double topBarTitleSize() const;

    Q_INVOKABLE bool headerStacked(double panelWidth) const;
    Q_INVOKABLE int cardColumns(double innerWidth) const;
    Q_INVOKABLE double cardAspectRatio(int columns) const;

signals:
    void sizesChanged();

private:
    double m_width = 0;
    double m_height = 0;
};
