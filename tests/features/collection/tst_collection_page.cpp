// The collection page as the navigator creates it, in a real window under the offscreen platform: the
// page properties reach the controller, the grid's columns follow the width, and the footer shows the
// error and Retry.
#include "QuickItems.h"
#include "QmlWarningGuard.h"
#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <FakePlatform.h>

#include <QStandardItemModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Tests the collection page through its real QML: a test builds the page, or pieces of it, in a
// window, finds items by object name and compares their text, visibility and mapped geometry.
// show() creates the page and waits for its window to be exposed; the picture and key tests build
// their own scenes, since they need other QML or a page that does not start. init() must set up
// the services before a page is created, and cleanup() removes page, window and services in that
// order. The engine, the temporary folder and the Navigator singleton outlive a single test.
struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

class CollectionPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, but init() and cleanup() around each data row, so the four rows of
    // the fill test get a new window and new services each time.
    void initTestCase();
    void init();
    void cleanup();
    void personWithoutIdShowsTheErrorAndRetry();
    void gridColumnsFollowTheWidth_data();
    void gridColumnsFollowTheWidth();
    void missingPictureShowsThePersonAndFailedOneThePicture();
    void gridFillsItsWidthWithTheColumnsItCounts_data();
    void gridFillsItsWidthWithTheColumnsItCounts();
    void escapeAndAltLeftLeaveThePage_data();
    void escapeAndAltLeftLeaveThePage();

private:
    QQuickItem* show(const QVariantMap& properties, int width);

    // One folder serves the whole run: init() passes the same catalogue.sqlite path to a new
    // CatalogueDatabases each time, so a file left there by one test is still there for the next.
    QTemporaryDir m_dir;
    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QQuickWindow> m_window;
    // Members are destroyed in reverse order, so the page goes before the window and before the
    // engine that created it, even if cleanup() did not get to run.
    std::unique_ptr<QQuickItem> m_page;
};

void CollectionPageTest::initTestCase()
{
    QmlWarnings::failTests();
    // The volatile pointer forces a real read of the address, so an optimiser cannot drop the
    // reference. The entry point is never called.
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    // Qt Quick Controls takes its style when it is first loaded, so this has to come before any
    // component is created.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QVERIFY(m_dir.isValid());
}

void CollectionPageTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_platform->services->catalogue =
        std::make_shared<CatalogueDatabases>(m_dir.filePath(QStringLiteral("catalogue.sqlite")));
    // The pattern matches any warning with at least one character, which then fails the running
    // test. Qt Test forgets such patterns when a test function ends, so they are set here and not
    // in initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void CollectionPageTest::cleanup()
{
    // The page hangs in the window's content item and may still use the platform's services, hence
    // page first, then window, then platform.
    m_page.reset();
    m_window.reset();
    m_platform.reset();
}

// Returns null when the QML cannot be created or the window is not exposed in time, so callers
// check the result before using it. The returned page stays owned by m_page until cleanup().
QQuickItem* CollectionPageTest::show(const QVariantMap& properties, int width)
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Collection/CollectionScreen.qml")));
    QVariantMap withId = properties;
    // A non-zero id makes the page start, and it must be among the initial properties to be there
    // when the page completes. Insert replaces a pageId the caller may have passed.
    withId.insert(QStringLiteral("pageId"), 1);
    std::unique_ptr<QObject> page(component.createWithInitialProperties(withId));
    if (!page) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(width, 800);
    m_page.reset(qobject_cast<QQuickItem*>(page.release()));
    // This sets the visual parent only. Ownership stays with m_page, and nothing resizes the page
    // with the window, so its size is set by hand below.
    m_page->setParentItem(m_window->contentItem());
    m_page->setSize(QSizeF(width, 800));
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get()) ? m_page.get() : nullptr;
}

// A person with a name but no id ends in the error state, yet the title still shows the name from
// the page properties and the "all" chip stays selected.
void CollectionPageTest::personWithoutIdShowsTheErrorAndRetry()
{
    QQuickItem* page = show({{"person", QVariantMap{{"name", "Nameless Person"}}}}, 600);
    QVERIFY(page);
    // The error may arrive after the window is shown, so the button is polled. The lookup comes
    // first in the condition because the button may not exist yet; once it is visible, the texts
    // can be read without waiting.
    QTRY_VERIFY(findQuickItem(page, "collectionFooterButton") &&
                findQuickItem(page, "collectionFooterButton")->isVisible());
    QCOMPARE(findQuickItem(page, "collectionFooterButton")->property("text").toString(), QStringLiteral("Retry"));
    QCOMPARE(findQuickItem(page, "collectionFooterText")->property("text").toString(),
             QStringLiteral("Unable to load data"));
    QCOMPARE(findQuickItem(page, "collectionTitle")->property("text").toString(),
             QStringLiteral("Nameless Person"));
    QCOMPARE(findQuickItem(page, "collectionHeading")->property("text").toString(),
             QStringLiteral("Available in your subscription"));
    QVERIFY(findQuickItem(page, "collectionChip_all")->property("selected").toBool());
    QVERIFY(!findQuickItem(page, "collectionChip_series")->property("selected").toBool());
}

void CollectionPageTest::gridColumnsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("600 wide, 2 columns") << 600 << 2;
    QTest::newRow("200 wide, 1 column") << 200 << 1;
    QTest::newRow("1000 wide, 5 columns") << 1000 << 5;
}

void CollectionPageTest::gridColumnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QQuickItem* page = show({{"person", QVariantMap{{"name", "x"}}}}, width);
    QVERIFY(page);
    QCOMPARE(page->property("columns").toInt(), columns);
    QQuickItem* grid = findQuickItem(page, "collectionGrid");
    QVERIFY(grid);
    // Cells of equal width with 16 between them fill the width inside 24 on each side.
    const qreal cell = grid->property("cellWidth").toReal() - 16;
    // The grid's cell size includes the 16 gap, which is why it was taken off above. At 600 wide
    // with 2 columns a cell is 268: 2 * 268 + 16 = 552 = 600 - 48.
    QVERIFY(qAbs(columns * cell + (columns - 1) * 16 - (width - 48)) < 0.01);
    // The height follows from the width at a ratio of 0.59, plus the same gap: a 268 wide cell
    // gives about 454.2 + 16 = 470.2.
    QVERIFY(qAbs(grid->property("cellHeight").toReal() - (cell / 0.59 + 16)) < 0.01);
}

// Tells two states apart: an empty address shows the "no image" item, while an address that fails
// to load shows the "failed" item. The cell covers the first case and the header the second.
void CollectionPageTest::missingPictureShowsThePersonAndFailedOneThePicture()
{
    QQmlComponent component(&m_engine);
    component.setData(R"(
import QtQuick
import Corvane.Features.Collection
Item {
    width: 600; height: 400
    CollectionCell { objectName: "cell"; width: 150; height: 260; titleText: "No Poster"; posterUrl: "" }
    CollectionPersonHeader {
        objectName: "header"; x: 200; width: 380; name: "Someone"
        portraitUrl: "file:///nowhere/portrait.jpg"
    }
})",
                      QUrl(QStringLiteral("qrc:/tests/CollectionPictures.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(600, 400);
    m_page.reset(qobject_cast<QQuickItem*>(object.release()));
    m_page->setParentItem(m_window->contentItem());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QQuickItem* cell = findQuickItem(m_page.get(), "cell");
    QQuickItem* header = findQuickItem(m_page.get(), "header");
    QTRY_VERIFY(findQuickItem(cell, "collectionNoImage") && findQuickItem(cell, "collectionNoImage")->isVisible());
    // The failure item may be absent or just hidden; both count as not shown.
    QVERIFY(!findQuickItem(cell, "collectionImageFailed") || !findQuickItem(cell, "collectionImageFailed")->isVisible());
    QTRY_VERIFY(findQuickItem(header, "collectionImageFailed") &&
                findQuickItem(header, "collectionImageFailed")->isVisible());
    QVERIFY(!findQuickItem(header, "collectionNoImage")->isVisible());
}

void CollectionPageTest::gridFillsItsWidthWithTheColumnsItCounts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("1000 wide") << 1000 << false;
    QTest::newRow("1024 wide") << 1024 << false;
    QTest::newRow("1920 wide") << 1920 << false;
    QTest::newRow("1024 wide, right to left") << 1024 << true;
}

// Puts a model of its own into the grid and measures the delegates, so the column count the page
// reports is checked against where the cells really land.
void CollectionPageTest::gridFillsItsWidthWithTheColumnsItCounts()
{
    QFETCH(int, width);
    QFETCH(bool, mirrored);
    QQuickItem* page = show({{"person", QVariantMap{{"name", "x"}}}}, width);
    QVERIFY(page);
    std::unique_ptr<QObject> mirroring;
    if (mirrored) {
        // Right to left as the root view sets it: inherited from an item above the page.
        QQmlComponent wrapper(&m_engine);
        wrapper.setData("import QtQuick\nItem { LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true }",
                        QUrl(QStringLiteral("qrc:/tests/Mirrored.qml")));
        mirroring.reset(wrapper.create());
        QVERIFY2(mirroring, qPrintable(wrapper.errorString()));
        auto* above = qobject_cast<QQuickItem*>(mirroring.get());
        above->setParentItem(m_window->contentItem());
        above->setSize(page->size());
        page->setParentItem(above);
    }
    const int columns = page->property("columns").toInt();
    QStandardItemModel titles;
    titles.setItemRoleNames({{Qt::UserRole + 1, "title"}, {Qt::UserRole + 2, "poster"}});
    // Two rows of titles guarantee a cell after the first row: with 5 columns there are 10 titles,
    // cells 0 to 4 fill the first row and cell 5 opens the second.
    for (int row = 0; row < 2 * columns; ++row) {
        auto* item = new QStandardItem;
        item->setData(QStringLiteral("Title %1").arg(row), Qt::UserRole + 1);
        item->setData(QString(), Qt::UserRole + 2);
        // The model takes ownership of the item, so it is not deleted here.
        titles.appendRow(item);
    }
    QQuickItem* grid = findQuickItem(page, "collectionGrid");
    // The variant carries a plain pointer and does not own the model. Delegates appear some time
    // after the change, hence the polling below.
    grid->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&titles)));

    // The first row holds `columns` cells, 24 from the left edge to 24 from the right one.
    QTRY_VERIFY(findQuickItem(page, QStringLiteral("collectionCell%1").arg(columns)));
    QQuickItem* first = findQuickItem(page, "collectionCell0");
    QQuickItem* last = findQuickItem(page, QStringLiteral("collectionCell%1").arg(columns - 1));
    QQuickItem* next = findQuickItem(page, QStringLiteral("collectionCell%1").arg(columns));
    QVERIFY(first && last && next);
    const QRectF firstBox = first->mapRectToItem(page, QRectF(0, 0, first->width(), first->height()));
    const QRectF lastBox = last->mapRectToItem(page, QRectF(0, 0, last->width(), last->height()));
    const QRectF nextBox = next->mapRectToItem(page, QRectF(0, 0, next->width(), next->height()));
    // Together these two checks pin the count: the last counted cell is still on the first row,
    // and the one after it has already wrapped.
    QCOMPARE(lastBox.top(), firstBox.top());
    QVERIFY(nextBox.top() > firstBox.top());
    // Mirrored, cell 0 sits at the right, so the left edge belongs to the last cell of the row. At
    // 1024 wide the edges are 24 and 1000 either way.
    const QRectF& start = mirrored ? lastBox : firstBox;
    const QRectF& end = mirrored ? firstBox : lastBox;
    QVERIFY2(qAbs(start.left() - 24) < 0.5, qPrintable(QString::number(start.left())));
    QVERIFY2(qAbs(end.right() - (width - 24)) < 0.5, qPrintable(QString::number(end.right())));
    // The heading above the grid keeps the same edges.
    QQuickItem* heading = findQuickItem(page, "collectionHeading");
    const QRectF column = heading->parentItem()->mapRectToItem(
        page, QRectF(0, 0, heading->parentItem()->width(), heading->parentItem()->height()));
    QVERIFY2(qAbs(column.left() - 24) < 0.5 && qAbs(column.right() - (width - 24)) < 0.5,
             qPrintable(QStringLiteral("%1 .. %2").arg(column.left()).arg(column.right())));
    // The model and the mirroring item are local to this function while the page lives until
    // cleanup(), so the page is detached from both before they go.
    grid->setProperty("model", QVariant());
    page->setParentItem(m_window->contentItem());
}

void CollectionPageTest::escapeAndAltLeftLeaveThePage_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
}

void CollectionPageTest::escapeAndAltLeftLeaveThePage()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // The navigator keeps its pages between data rows, so the stack is reset to the home page
    // before the collection page goes on top.
    Navigator::instance().pushAndRemoveAll(Pages::home());
    Navigator::instance().push(Pages::collection(), {});
    QCOMPARE(Navigator::instance().depth(), 2);
    const int pageId = Navigator::instance().pages().constLast().id;
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Collection/CollectionScreen.qml")));
    // Not started: the keys alone are under test.
    std::unique_ptr<QObject> page(component.createWithInitialProperties({{"pageId", 0}}));
    QVERIFY2(page, qPrintable(component.errorString()));
    // The page completed with id 0; now it gets the id of the navigator's top entry, the one a key
    // press has to remove.
    page->setProperty("pageId", pageId);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(800, 600);
    m_page.reset(qobject_cast<QQuickItem*>(page.release()));
    m_page->setParentItem(m_window->contentItem());
    m_page->setSize(QSizeF(800, 600));
    m_window->show();
    // Exposure is not enough here: an item gets active focus, and with it the keys, only in an
    // active window.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The root view's stack gives the shown page the focus.
    m_page->forceActiveFocus();

    QTest::keyClick(m_window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Depth 1 means that exactly the collection page went and the home page stayed.
    QTRY_COMPARE(Navigator::instance().depth(), 1);
}

// The class has Q_OBJECT inside a .cpp file, so its generated moc code must be included after it
// or the program does not link.
QTEST_MAIN(CollectionPageTest)
#include "tst_collection_page.moc"
