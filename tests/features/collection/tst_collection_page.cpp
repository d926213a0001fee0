// The collection page as the navigator creates it, in a real window under the offscreen platform: the
// page properties reach the controller, the grid's columns follow the width, and the footer shows the
// error and Retry.
#include "QmlWarningGuard.h"
#include "core/database/CatalogueDatabases.h"

#include <FakePlatform.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

namespace {

QQuickItem* findItem(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    return nullptr;
}

} // namespace

class CollectionPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void personWithoutIdShowsTheErrorAndRetry();
    void gridColumnsFollowTheWidth_data();
    void gridColumnsFollowTheWidth();

private:
    QQuickItem* show(const QVariantMap& properties, int width);

    QTemporaryDir m_dir;
    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_page;
};

void CollectionPageTest::initTestCase()
{
    QmlWarnings::failTests();
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QVERIFY(m_dir.isValid());
}

void CollectionPageTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_platform->services->catalogue =
        std::make_shared<CatalogueDatabases>(m_dir.filePath(QStringLiteral("catalogue.sqlite")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void CollectionPageTest::cleanup()
{
    m_page.reset();
    m_window.reset();
    m_platform.reset();
}

QQuickItem* CollectionPageTest::show(const QVariantMap& properties, int width)
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Collection/CollectionScreen.qml")));
    QVariantMap withId = properties;
    withId.insert(QStringLiteral("pageId"), 1);
    std::unique_ptr<QObject> page(component.createWithInitialProperties(withId));
    if (!page) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(width, 800);
    m_page.reset(qobject_cast<QQuickItem*>(page.release()));
    m_page->setParentItem(m_window->contentItem());
    m_page->setSize(QSizeF(width, 800));
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get()) ? m_page.get() : nullptr;
}

void CollectionPageTest::personWithoutIdShowsTheErrorAndRetry()
{
    QQuickItem* page = show({{"person", QVariantMap{{"name", "Nameless Person"}}}}, 600);
    QVERIFY(page);
    QTRY_VERIFY(findItem(page, "collectionFooterButton") &&
                findItem(page, "collectionFooterButton")->isVisible());
    QCOMPARE(findItem(page, "collectionFooterButton")->property("text").toString(), QStringLiteral("Retry"));
    QCOMPARE(findItem(page, "collectionFooterText")->property("text").toString(),
             QStringLiteral("Unable to load data"));
    QCOMPARE(findItem(page, "collectionTitle")->property("text").toString(),
             QStringLiteral("Nameless Person"));
    QCOMPARE(findItem(page, "collectionHeading")->property("text").toString(),
             QStringLiteral("Available in your subscription"));
    QVERIFY(findItem(page, "collectionChip_all")->property("selected").toBool());
    QVERIFY(!findItem(page, "collectionChip_series")->property("selected").toBool());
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
    QQuickItem* grid = findItem(page, "collectionGrid");
    QVERIFY(grid);
    // Cells of equal width with 16 between them fill the width inside 24 on each side.
    const qreal cell = grid->property("cellWidth").toReal() - 16;
    QVERIFY(qAbs(columns * cell + (columns - 1) * 16 - (width - 48)) < 0.01);
    QVERIFY(qAbs(grid->property("cellHeight").toReal() - (cell / 0.59 + 16)) < 0.01);
}

QTEST_MAIN(CollectionPageTest)
#include "tst_collection_page.moc"
