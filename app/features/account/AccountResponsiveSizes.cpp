/*
 * Turns the width and height given to the screen into paddings, gaps and text sizes, each a
 * fraction of a dimension held between fixed limits. The free functions carry the formulas and
 * keep no state. The QObject below stores the two dimensions and works out a size again on each
 * read, so nothing cached can go stale. A change of either dimension emits one shared signal, on
 * which QML bindings read the sizes again.
 */
#include "AccountResponsiveSizes.h"

#include <algorithm>

namespace AccountResponsive {

double _responsiveHorizontalPadding(double w)
{
    return std::clamp(0.018 * w, 14.0, 28.0);
}

double _responsiveTopPadding(double h)
{
    return std::clamp(0.02 * h, 12.0, 20.0);
}

double _responsiveBottomPadding(double h)
{
    return std::clamp(0.026 * h, 14.0, 26.0);
}

double _responsiveTopBarGap(double h)
{
    return std::clamp(0.028 * h, 16.0, 26.0);
}

double _responsivePanelBottomSpace(double h)
{
    return std::clamp(0.026 * h, 16.0, 28.0);
}

double _responsivePanelPadding(double w, double h)
{
    // The upper limit follows the height, so a wide but low window keeps a small padding. At 1280
    // by 720 the width asks for 23.04, the height allows 18.72, and 18.72 is the result. The inner
    // lower limit (18) must stay at or above the outer one (16), since std::clamp is undefined
    // when its limits cross.
    return std::clamp(0.018 * w, 16.0, std::clamp(0.026 * h, 18.0, 28.0));
}

double _responsiveGridGap(double w, double h)
{
    return 0.54 * _responsivePanelPadding(w, h);
}

double _responsiveMaxContentWidth(double w)
{
    // The lower limit can exceed w: a width of 600 gives 720. The result is a limit for the
    // content, not a width that fits.
    return std::clamp(0.78 * w, 720.0, 1100.0);
}

double _responsiveLogoSize(double w, double h)
{
    // At 1280 by 600 the width asks for 115.2 and the height caps it at 96.
    return std::clamp(0.09 * w, 82.0, std::clamp(0.16 * h, 92.0, 132.0));
}

double _responsiveUsernameSize(double w)
{
    return std::clamp(0.026 * w, 24.0, 36.0);
}

double _responsiveLabelSize(double w)
{
    return std::clamp(0.01 * w, 12.0, 14.0);
}

double _responsiveCardTitleSize(double w)
{
    return std::clamp(0.01 * w, 11.0, 13.0);
}

double _responsiveCardValueSize(double w)
{
    return std::clamp(0.014 * w, 15.0, 19.0);
}

double _responsiveInfoIconSize(double w, double h)
{
    return std::clamp(0.03 * w, 36.0, std::clamp(0.052 * h, 38.0, 48.0));
}

double _responsiveStatusHeight(double h)
{
    return std::clamp(0.042 * h, 34.0, 42.0);
}

double _responsiveTopBarTitleSize(double w)
{
    return std::clamp(0.026 * w, 24.0, 34.0);
}

bool headerStacked(double panelWidth)
{
    return panelWidth < 520;
}

int cardColumns(double innerWidth)
{
    return innerWidth < 650 ? 1 : 2;
}

double cardAspectRatio(int columns)
{
    // A card 440 wide is 100 high in one column; in two columns, 310 wide gives 100 high. A count
    // of 0 or less is treated as one column.
    return columns <= 1 ? 4.4 : 3.1;
}

} // namespace AccountResponsive

using namespace AccountResponsive;

AccountResponsiveSizes::AccountResponsiveSizes(QObject* parent)
    : QObject(parent)
{
}

void AccountResponsiveSizes::setAvailableWidth(double width)
{
    // Setting the same value again emits nothing, so bindings are not evaluated without need.
    if (width == m_width)
        return;
    m_width = width;
    emit sizesChanged();
}

void AccountResponsiveSizes::setAvailableHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    emit sizesChanged();
}

double AccountResponsiveSizes::horizontalPadding() const
{
    return _responsiveHorizontalPadding(m_width);
}

double AccountResponsiveSizes::topPadding() const
{
    return _responsiveTopPadding(m_height);
}

double AccountResponsiveSizes::bottomPadding() const
{
    return _responsiveBottomPadding(m_height);
}

double AccountResponsiveSizes::topBarGap() const
{
    return _responsiveTopBarGap(m_height);
}

double AccountResponsiveSizes::panelBottomSpace() const
{
    return _responsivePanelBottomSpace(m_height);
}

double AccountResponsiveSizes::panelPadding() const
{
    return _responsivePanelPadding(m_width, m_height);
}

double AccountResponsiveSizes::gridGap() const
{
    return _responsiveGridGap(m_width, m_height);
}

double AccountResponsiveSizes::maxContentWidth() const
{
    return _responsiveMaxContentWidth(m_width);
}

double AccountResponsiveSizes::logoSize() const
{
    return _responsiveLogoSize(m_width, m_height);
}

double AccountResponsiveSizes::usernameSize() const
{
    return _responsiveUsernameSize(m_width);
}

double AccountResponsiveSizes::labelSize() const
{
    return _responsiveLabelSize(m_width);
}

double AccountResponsiveSizes::cardTitleSize() const
{
    return _responsiveCardTitleSize(m_width);
}

double AccountResponsiveSizes::cardValueSize() const
{
    return _responsiveCardValueSize(m_width);
}

double AccountResponsiveSizes::infoIconSize() const
{
    return _responsiveInfoIconSize(m_width, m_height);
}

double AccountResponsiveSizes::statusHeight() const
{
    return _responsiveStatusHeight(m_height);
}

double AccountResponsiveSizes::topBarTitleSize() const
{
    return _responsiveTopBarTitleSize(m_width);
}

bool AccountResponsiveSizes::headerStacked(double panelWidth) const
{
    // The namespace must be written out: the bare name would find this member first and call
    // itself without end.
    return AccountResponsive::headerStacked(panelWidth);
}

int AccountResponsiveSizes::cardColumns(double innerWidth) const
{
    return AccountResponsive::cardColumns(innerWidth);
}

double AccountResponsiveSizes::cardAspectRatio(int columns) const
{
    return AccountResponsive::cardAspectRatio(columns);
}
