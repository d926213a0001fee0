/*
 * Checks the account page's size rules at chosen window sizes, then the object that offers them to
 * QML. Each data row names a rule, a window and the expected size; the test looks the rule up in a
 * table of functions and calls it. Most rules take a share of the width or height and keep it
 * between a floor and a ceiling, so their rows cover all three cases. The remaining tests pin the
 * widths where the layout switches and the change signal of AccountResponsiveSizes.
 */
#include "AccountResponsiveSizes.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <map>

using namespace AccountResponsive;

namespace {

using SizeRule = std::function<double(double w, double h)>;

// Gives rules with different parameters one signature, so that a data row can pick one by name. A
// rule that needs only one side ignores the other, and that value in its rows has no effect. The
// table is built on the first call and reused.
const std::map<QString, SizeRule>& rules()
{
    static const std::map<QString, SizeRule> table{
        {"horizontal padding", [](double w, double) { return _responsiveHorizontalPadding(w); }},
        {"top padding", [](double, double h) { return _responsiveTopPadding(h); }},
        {"bottom padding", [](double, double h) { return _responsiveBottomPadding(h); }},
        {"top bar gap", [](double, double h) { return _responsiveTopBarGap(h); }},
        {"panel bottom space", [](double, double h) { return _responsivePanelBottomSpace(h); }},
        {"panel padding", [](double w, double h) { return _responsivePanelPadding(w, h); }},
        {"grid gap", [](double w, double h) { return _responsiveGridGap(w, h); }},
        {"content width", [](double w, double) { return _responsiveMaxContentWidth(w); }},
        {"logo", [](double w, double h) { return _responsiveLogoSize(w, h); }},
        {"user name", [](double w, double) { return _responsiveUsernameSize(w); }},
        {"label", [](double w, double) { return _responsiveLabelSize(w); }},
        {"card title", [](double w, double) { return _responsiveCardTitleSize(w); }},
        {"card value", [](double w, double) { return _responsiveCardValueSize(w); }},
        {"info icon", [](double w, double h) { return _responsiveInfoIconSize(w, h); }},
        {"status height", [](double, double h) { return _responsiveStatusHeight(h); }},
        {"top bar title", [](double w, double) { return _responsiveTopBarTitleSize(w); }},
    };
    return table;
}

} // namespace

class AccountResponsiveSizesTest : public QObject {
    Q_OBJECT

private slots:
    void sizeFollowsItsClampedRule_data();
    void sizeFollowsItsClampedRule();
    void narrowPanelStacksTheHeaderAndNarrowGridHasOneColumn();
    void qmlObjectFollowsTheAvailableSize();
};

void AccountResponsiveSizesTest::sizeFollowsItsClampedRule_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("expected");

    // `name` labels the row in the test output, while `size` must be a key of rules().
    const auto row = [](const char* name, const char* size, double w, double h, double expected) {
        QTest::newRow(name) << QString::fromLatin1(size) << w << h << expected;
    };
    // The middle row gives 18 for 1000, which is 1.8 % of the width. At that rate 400 would give
    // 7.2 and is raised to 14, and 2560 would give 46.08 and is cut to 28.
    row("horizontal padding: floor", "horizontal padding", 400, 300, 14);
    row("horizontal padding: proportional", "horizontal padding", 1000, 650, 18);
    row("horizontal padding: ceiling", "horizontal padding", 2560, 1440, 28);
    row("top padding: floor", "top padding", 1440, 300, 12);
    row("top padding: proportional", "top padding", 1440, 900, 18);
    row("top padding: ceiling", "top padding", 1440, 1440, 20);
    // 23.4 of 900 is 2.6 % of the height. The panel bottom space below has the same share but a
    // floor of 16 and a ceiling of 28.
    row("bottom padding: floor", "bottom padding", 1440, 300, 14);
    row("bottom padding: proportional", "bottom padding", 1440, 900, 23.4);
    row("bottom padding: ceiling", "bottom padding", 1440, 1440, 26);
    row("top bar gap: floor", "top bar gap", 1440, 300, 16);
    row("top bar gap: proportional", "top bar gap", 1440, 650, 18.2);
    row("top bar gap: ceiling", "top bar gap", 1440, 1440, 26);
    row("panel bottom space: floor", "panel bottom space", 1440, 300, 16);
    row("panel bottom space: proportional", "panel bottom space", 1440, 900, 23.4);
    row("panel bottom space: ceiling", "panel bottom space", 1440, 1440, 28);
    row("panel padding: floor", "panel padding", 400, 900, 16);
    row("panel padding: proportional", "panel padding", 1000, 1440, 18);
    // The width alone would ask for 28.8 (1.8 % of 1600), but the short window allows only 18.2,
    // which is 2.6 % of 700.
    row("panel padding: ceiling from the height", "panel padding", 1600, 700, 18.2);
    // Here 2.6 % of the height would allow 37.44, so the fixed limit of 28 decides.
    row("panel padding: ceiling of the ceiling", "panel padding", 2560, 1440, 28);
    // Follows the panel padding of the same window, including its limit from the height: 0.54 *
    // 18.2 is 9.828.
    row("grid gap: 0.54 of the panel padding", "grid gap", 1600, 700, 0.54 * 18.2);
    row("content width: floor", "content width", 800, 900, 720);
    row("content width: proportional", "content width", 1000, 900, 780);
    row("content width: ceiling", "content width", 1440, 900, 1100);
    // The floor also beats the limit from the height. The 1600 x 700 row allows 112, or 16 % of
    // the height; 16 % of 300 would be only 48, yet 82 is expected.
    row("logo: floor", "logo", 400, 300, 82);
    row("logo: proportional", "logo", 1000, 650, 90);
    // 9 % of 1600 would be 144, which the window's height cuts to 112.
    row("logo: ceiling from a short window", "logo", 1600, 700, 112);
    row("logo: ceiling of the ceiling", "logo", 2560, 1440, 132);
    row("user name: floor", "user name", 400, 900, 24);
    row("user name: proportional", "user name", 1000, 900, 26);
    row("user name: ceiling", "user name", 1440, 900, 36);
    row("label: floor", "label", 1000, 900, 12);
    row("label: proportional", "label", 1300, 900, 13);
    row("label: ceiling", "label", 1440, 900, 14);
    row("card title: floor", "card title", 1000, 900, 11);
    row("card title: proportional", "card title", 1200, 900, 12);
    row("card title: ceiling", "card title", 1440, 900, 13);
    row("card value: floor", "card value", 1000, 900, 15);
    row("card value: proportional", "card value", 1200, 900, 16.8);
    row("card value: ceiling", "card value", 1440, 900, 19);
    row("info icon: floor", "info icon", 1000, 650, 36);
    row("info icon: proportional", "info icon", 1440, 900, 43.2);
    // 3 % of 1600 would be 48, the fixed ceiling, but the low window reduces it to 38.
    row("info icon: ceiling from a short window", "info icon", 1600, 700, 38);
    row("info icon: ceiling of the ceiling", "info icon", 2560, 1440, 48);
    row("status height: floor", "status height", 1440, 650, 34);
    row("status height: proportional", "status height", 1440, 900, 37.8);
    row("status height: ceiling", "status height", 1440, 1440, 42);
    row("top bar title: floor", "top bar title", 400, 900, 24);
    row("top bar title: proportional", "top bar title", 1000, 900, 26);
    row("top bar title: ceiling", "top bar title", 1440, 900, 34);
}

void AccountResponsiveSizesTest::sizeFollowsItsClampedRule()
{
    QFETCH(QString, size);
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, expected);

    const auto rule = rules().find(size);
    // A misspelt rule name fails here with that name, before the iterator is used.
    QVERIFY2(rule != rules().end(), qPrintable(size));
    // QCOMPARE compares doubles with a small tolerance, so products such as 0.54 * 18.2 need not
    // match to the last bit.
    QCOMPARE(rule->second(w, h), expected);
}

void AccountResponsiveSizesTest::narrowPanelStacksTheHeaderAndNarrowGridHasOneColumn()
{
    // The limits belong to the wider layout: exactly 520 keeps the header in a row, and exactly
    // 650 gives two columns.
    QVERIFY(headerStacked(519.5));
    QVERIFY(!headerStacked(520));
    QCOMPARE(cardColumns(649.5), 1);
    QCOMPARE(cardColumns(650), 2);
    QCOMPARE(cardAspectRatio(1), 4.4);
    QCOMPARE(cardAspectRatio(2), 3.1);
}

void AccountResponsiveSizesTest::qmlObjectFollowsTheAvailableSize()
{
    AccountResponsiveSizes sizes;
    QSignalSpy changed(&sizes, &AccountResponsiveSizes::sizesChanged);
    sizes.setAvailableWidth(1600);
    sizes.setAvailableHeight(700);
    // One signal for each side that changed.
    QCOMPARE(changed.size(), 2);
    // The same window as in the table's short-window rows, so the object must return what the
    // plain functions do.
    QCOMPARE(sizes.logoSize(), 112.0);
    QCOMPARE(sizes.panelPadding(), 18.2);
    QCOMPARE(sizes.maxContentWidth(), 1100.0);

    // Setting the value it already has must send no signal, so the count stays at 2.
    sizes.setAvailableHeight(700);
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(AccountResponsiveSizesTest)
#include "tst_account_responsive_sizes.moc"
