/*
 * Checks where a 1200x760 window is placed so that it is centred. Rows give the displays, the
 * primary one and the pointer; the display holding the pointer decides, then the primary one, and
 * without either the result is (0, 0). Expected points are written as sums, so the centring can be
 * read from the row itself.
 */
#include "core/startup/WindowPlacement.h"

#include <QtTest>

Q_DECLARE_METATYPE(ScreenDisplay)
Q_DECLARE_METATYPE(std::optional<ScreenDisplay>)

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void centresOnTheDisplayUnderThePointer_data();
    void centresOnTheDisplayUnderThePointer();
};

void WindowPlacementTest::centresOnTheDisplayUnderThePointer_data()
{
    QTest::addColumn<QList<ScreenDisplay>>("displays");
    QTest::addColumn<std::optional<ScreenDisplay>>("primary");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");

    // Left display 1920x1080 with a 25-point top bar; right display 2560x1440 beside it.
    const ScreenDisplay left{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)};
    const ScreenDisplay right{QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1400)};
    const QList<ScreenDisplay> both{left, right};

    // x = 720 / 2 = 360. y = 25 + 295 / 2 = 172, as integer division drops the half, so the bar's
    // height shifts the window down.
    QTest::newRow("pointer on the left display uses its visible area")
        << both << std::optional(left) << QPoint(100, 100) << QPoint((1920 - 1200) / 2, 25 + (1055 - 760) / 2);
    QTest::newRow("pointer on the right display")
        << both << std::optional(left) << QPoint(3000, 700)
        << QPoint(1920 + (2560 - 1200) / 2, (1400 - 760) / 2);
    // The primary is the right display here, so the result (2600, 320) cannot come from simply
    // taking the first in the list.
    QTest::newRow("pointer on no display falls back to the primary")
        << both << std::optional(right) << QPoint(-500, -500)
        << QPoint(1920 + (2560 - 1200) / 2, (1400 - 760) / 2);
    // With no visible area only the size of the display counts and not its position: the result is
    // (200, 70), without the offset of 1920.
    const ScreenDisplay noVisibleArea{QRect(1920, 0, 1600, 900), QRect()};
    QTest::newRow("display without a visible area counts its full size at the origin")
        << QList<ScreenDisplay>{left, noVisibleArea} << std::optional(left) << QPoint(2000, 10)
        << QPoint((1600 - 1200) / 2, (900 - 760) / 2);
    QTest::newRow("no display at all leaves the origin")
        << QList<ScreenDisplay>{} << std::optional<ScreenDisplay>() << QPoint(10, 10) << QPoint(0, 0);
}

void WindowPlacementTest::centresOnTheDisplayUnderThePointer()
{
    QFETCH(QList<ScreenDisplay>, displays);
    QFETCH(std::optional<ScreenDisplay>, primary);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);

    QCOMPARE(centredWindowOrigin(displays, primary, pointer, QSize(1200, 760)), expected);
}

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
