// HorizontalScrollArrows with a real ListView in a shown window: when the buttons appear, how far a
// press scrolls, the Arabic layout, where the pair sits, and its accessible labels.
#include "HorizontalScrollArrowsState.h"
#include "QmlTestScene.h"
#include "QmlWarningGuard.h"
#include "QuickItems.h"
#include "core/localization/AppLanguageNotifier.h"

namespace {

// 100-point items in a 400-point view: 2 fit, 10 give 600 points to scroll.
QByteArray snippet(bool mirrored, bool header, bool trailing = false)
{
    // Built as text so each test chooses direction and slots. The HorizontalScrollArrows block
    // stays open until the list part closes it together with the root, so the optional parts must
    // be appended in between. The mirroring is set on the root and inherited by everything below
    // it.
    QByteArray qml = "import QtQuick\nimport Corvane.Widgets\n"
                     "Item {\n id: root\n width: 400; height: 300\n property int count: 2\n"
                     " LayoutMirroring.enabled: " +
                     QByteArray(mirrored ? "true" : "false") +
                     "\n LayoutMirroring.childrenInherit: true\n"
                     " HorizontalScrollArrows {\n  objectName: \"arrows\"\n  width: 400\n";
    // The header gives only a height, so whatever width it gets on screen comes from the row.
    if (header)
        qml += "  header: Component { Rectangle { objectName: \"header\"; implicitHeight: 20 } }\n";
    if (trailing)
        qml += "  trailing: Component { Rectangle { objectName: \"trailing\"; implicitWidth: 50; "
               "implicitHeight: 20 } }\n";
    qml +=
        "  list: Component { ListView { objectName: \"list\"; height: 100; orientation: ListView.Horizontal;"
        " model: root.count; delegate: Rectangle { width: 100; height: 100; color: \"gray\" } } }\n"
        " }\n}\n";
    return qml;
}

// Mirroring and nesting shift an item's own coordinates, so positions are compared and clicked in
// scene coordinates.
QPointF sceneCentre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

// Each test calls load first, which builds a fresh scene and sets the item count, then drives the
// real buttons or the list and reads back contentX, the state object's flags and the items'
// geometry. The flags are refreshed by a scheduled update rather than at once, so tests wait with
// the QTRY macros before relying on them.
class TestHorizontalScrollArrows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QmlTestScene> m_scene;
    // Borrowed from the scene, which owns the item: it is valid only from a successful load until
    // the scene is reset or replaced.
    QQuickItem* m_root = nullptr;

    // Yields null when nothing has that objectName. The scene must exist, so call it only after
    // load.
    QQuickItem* item(const char* name) const { return m_scene->find(QString::fromLatin1(name)); }
    HorizontalScrollArrowsState* state() const { return m_root->findChild<HorizontalScrollArrowsState*>(); }
    qreal contentX() const { return item("list")->property("contentX").toReal(); }
    // Sends a real mouse event through the window instead of triggering the button directly, so a
    // disabled button is put to the test as a user would meet it.
    void click(const char* button)
    {
        QTest::mouseClick(&m_scene->window(), Qt::LeftButton, {}, sceneCentre(item(button)).toPoint());
    }
    bool load(const QByteArray& qml, int count)
    {
        m_scene = std::make_unique<QmlTestScene>();
        m_root = m_scene->load(qml);
        if (!m_root)
            return false;
        // The snippet starts with two items and the scene is already on screen here, so a count of
        // 10 reaches the list as growth of a live model.
        m_root->setProperty("count", count);
        return true;
    }

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    // Runs after every test function and data row. The language is shared by the whole process, so
    // without the reset a test that ends in another language would change the labels seen by the
    // next one.
    void cleanup()
    {
        m_scene.reset();
        appLanguageNotifier().setCode(QStringLiteral("en"));
    }

    void buttonsAppearAfterTheListGrows()
    {
        QVERIFY(load(snippet(false, true), 2));
        QVERIFY(waitForFrame(&m_scene->window())); // the list has measured its two cards
        QVERIFY(!item("scrollButtons")->isVisible());
        QVERIFY(!state()->leftEnabled());
        QVERIFY(!state()->rightEnabled());

        // Ten items of 100 make 1000 points of content in a 400-point view, leaving 600 to scroll.
        m_root->setProperty("count", 10);
        QTRY_VERIFY(item("scrollButtons")->isVisible());
        QVERIFY(!state()->leftEnabled());
        QVERIFY(state()->rightEnabled());
        // At the start both buttons are shown, but the one with nowhere to go is disabled, in step
        // with its flag.
        QVERIFY(!item("scrollLeftButton")->isEnabled());
        QVERIFY(item("scrollRightButton")->isEnabled());
    }

    void mirroredListThatFitsShowsNoButtons()
    {
        QVERIFY(load(snippet(true, false), 2));
        // One update after the list is laid out and drawn decides.
        QTRY_VERIFY(item("list")->property("contentWidth").toReal() > 0);
        // Waiting for this update to finish means the checks below see a computed result and not
        // merely flags that were never set.
        state()->requestUpdate();
        QTRY_VERIFY(!state()->updateScheduled());
        QVERIFY(!item("scrollButtons")->isVisible());
        QVERIFY(!state()->leftEnabled());
        QVERIFY(!state()->rightEnabled());
        // The list still starts at the right edge.
        QCOMPARE(item("list")->property("contentX").toReal(), -400.0);
    }

    void flagsFollowAMoveOnlyAfterTheFrame()
    {
        QVERIFY(load(snippet(false, true), 10));
        QTRY_VERIFY(state()->rightEnabled());
        // Any update left over from loading must be finished first, or the scheduled flag checked
        // below could belong to it and not to the moves.
        QTRY_VERIFY(!state()->updateScheduled());

        item("list")->setProperty("contentX", 600.0);
        item("list")->setProperty("contentX", 599.6); // within 0.5 of the end
        QVERIFY(state()->updateScheduled());          // both moves wait for one update
        // No events have been processed since the moves, so the flag still holds its old value.
        // Only the waiting check below lets the update run.
        QVERIFY(state()->rightEnabled());
        QTRY_VERIFY(!state()->rightEnabled());
        QVERIFY(state()->leftEnabled());
    }

    void pressesScrollByEightyPercent()
    {
        QVERIFY(load(snippet(false, true), 10));
        QTRY_VERIFY(state()->rightEnabled());

        click("scrollRightButton");
        // 80 % of the 400-point view is 320. The wait covers a scroll that takes several frames.
        QTRY_COMPARE(contentX(), 320.0);
        click("scrollRightButton");
        QTRY_COMPARE(contentX(), 600.0); // clamped at the end
        // The button must be disabled before the next click, otherwise that click would test an
        // enabled button already at its limit.
        QTRY_VERIFY(!state()->rightEnabled());

        // Disabled: nothing happens. A scroll it started would have moved the list by the second frame.
        click("scrollRightButton");
        QVERIFY(waitForFrame(&m_scene->window()));
        QVERIFY(waitForFrame(&m_scene->window()));
        QCOMPARE(contentX(), 600.0);

        click("scrollLeftButton");
        // 600 - 320 = 280, which leaves 320 points to the right, so the right button becomes
        // usable again.
        QTRY_COMPARE(contentX(), 280.0);
        QTRY_VERIFY(state()->rightEnabled());
    }

    void arabicLayoutKeepsTheChevronsAndTheirDirections()
    {
        QVERIFY(load(snippet(true, true), 10));
        // A mirrored list starts at its right end: only the left button can scroll.
        QTRY_VERIFY(item("scrollButtons")->isVisible());
        QVERIFY(state()->leftEnabled());
        QVERIFY(!state()->rightEnabled());
        // Mirroring would normally swap the two buttons. The left one must stay on the left, where
        // its chevron points.
        QVERIFY(sceneCentre(item("scrollLeftButton")).x() < sceneCentre(item("scrollRightButton")).x());

        // The resting contentX of a mirrored list is not zero, so the distances are measured from
        // it. Moving left lowers contentX in both layouts.
        const qreal start = contentX();
        click("scrollLeftButton"); // reveals what lies to the left
        QTRY_COMPARE(contentX(), start - 320);
        QTRY_VERIFY(state()->rightEnabled());
        click("scrollRightButton");
        QTRY_COMPARE(contentX(), start);
    }

    void loneButtonsSitAtTheEndOfTheLine_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left-to-right: right edge") << false;
        QTest::newRow("right-to-left: left edge") << true;
    }
    void loneButtonsSitAtTheEndOfTheLine()
    {
        QFETCH(bool, mirrored);
        QVERIFY(load(snippet(mirrored, false), 10));
        QQuickItem* pair = item("scrollButtons");
        QTRY_VERIFY(pair->isVisible());
        QVERIFY(waitForFrame(&m_scene->window())); // the row lays out the pair it now shows
        // The root is 400 wide at the window's left edge, so the line ends at 400 and not at the
        // window's own width.
        const QRectF rect = pair->mapRectToScene(QRectF(0, 0, pair->width(), pair->height()));
        if (mirrored)
            QCOMPARE(rect.left(), 0.0);
        else
            QCOMPARE(rect.right(), 400.0);
        QCOMPARE(rect.height(), 32.0);
    }

    void headerRowHoldsHeaderTrailingAndButtons()
    {
        QVERIFY(load(snippet(false, true, true), 10));
        QQuickItem* pair = item("scrollButtons");
        QTRY_VERIFY(pair->isVisible());
        QVERIFY(waitForFrame(&m_scene->window())); // the row lays out the pair it now shows
        QQuickItem* header = item("header");
        QQuickItem* trailing = item("trailing");
        // Edges are taken in scene coordinates because the three items may have different parents.
        const qreal headerRight = header->mapToScene(QPointF(header->width(), 0)).x();
        const qreal trailingLeft = trailing->mapToScene(QPointF(0, 0)).x();
        const qreal trailingRight = trailing->mapToScene(QPointF(trailing->width(), 0)).x();
        const qreal pairLeft = pair->mapToScene(QPointF(0, 0)).x();
        // With the pair ending at 400 and the trailing item 50 wide, this gap is 12 only if the
        // header is stretched over the space left in the row.
        QCOMPARE(trailingLeft - headerRight, 12.0);
        QCOMPARE(pairLeft - trailingRight, 12.0);
        QCOMPARE(pair->mapToScene(QPointF(pair->width(), 0)).x(), 400.0);
        // The list starts 12 points below the row.
        const qreal rowBottom = pair->mapToScene(QPointF(0, pair->height())).y();
        QCOMPARE(item("list")->mapToScene(QPointF(0, 0)).y(), rowBottom + 12);
    }

    void labelsFollowTheLanguage()
    {
        QVERIFY(load(snippet(false, true), 10));
        QCOMPARE(item("scrollLeftButton")->property("text").toString(), QStringLiteral("Scroll left"));
        QCOMPARE(item("scrollRightButton")->property("text").toString(), QStringLiteral("Scroll right"));
        appLanguageNotifier().setCode(QStringLiteral("ar"));
        // Compared without waiting, so the labels must change within the setCode call itself.
        QCOMPARE(item("scrollLeftButton")->property("text").toString(), QStringLiteral("تمرير لليسار"));
        QCOMPARE(item("scrollRightButton")->property("text").toString(), QStringLiteral("تمرير لليمين"));
        appLanguageNotifier().setCode(QStringLiteral("fr"));
        // French is expected to show the English labels.
        QCOMPARE(item("scrollLeftButton")->property("text").toString(), QStringLiteral("Scroll left"));
    }
};

// Supplies the application object that the scene's window needs.
QTEST_MAIN(TestHorizontalScrollArrows)
#include "tst_horizontal_scroll_arrows.moc"
