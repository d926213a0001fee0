// The search page as the home screen opens it, pushed onto a StackView the way the app's root view does:
// a trending title the catalogue lacks opens search already filtered by its name and kind.
#include "QuickItems.h"
#include "QmlWarningGuard.h"

#include "HomeDestinations.h"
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

// Only pointers to this type are used here, so it can stay incomplete.
struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

class HomeSearchPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingTrendingTitleOpensSearchFiltered_data();
    void missingTrendingTitleOpensSearchFiltered();

private:
    QTemporaryDir m_dir;
    QQmlEngine m_engine;
};

void HomeSearchPageTest::initTestCase()
{
    QmlWarnings::failTests();
    // The volatile pointer stops the compiler from dropping the reference as unused. The entry
    // itself is not called; its address is enough.
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QVERIFY(m_dir.isValid());
}

void HomeSearchPageTest::missingTrendingTitleOpensSearchFiltered_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("a movie") << QStringLiteral("movies");
    QTest::newRow("a series") << QStringLiteral("series");
}

void HomeSearchPageTest::missingTrendingTitleOpensSearchFiltered()
{
    QFETCH(QString, filter);
    FakePlatform platform;
    // Set before any QML exists, so the page finds this catalogue when it is created. Both rows
    // open the same path, because m_dir lives as long as the test object.
    platform.services->catalogue =
        std::make_shared<CatalogueDatabases>(m_dir.filePath(QStringLiteral("catalogue.sqlite")));

    QQmlComponent component(&m_engine);
    // open() hides the push arguments from C++ and skips the transition, so the pushed page does
    // not have to slide in first.
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        StackView {
            width: 1024
            height: 640
            function open(url, properties) { push(url, properties, StackView.Immediate) }
        })",
                      QUrl(QStringLiteral("qrc:/tests/Stack.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* stack = qobject_cast<QQuickItem*>(object.get());
    QQuickWindow window;
    window.resize(1024, 640);
    // This sets the visual parent only. The unique_ptr still owns the stack, and the window,
    // declared later, is destroyed before it.
    stack->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const HomePage search = HomeDestinations::search(QStringLiteral("Harbour Lights"), filter);
    // The destination is const, so the page id goes into a copy of its properties.
    QVariantMap properties = search.properties;
    properties.insert(QStringLiteral("pageId"), 1);
    // Parameters of an untyped QML function are QVariants, so both arguments must be passed as
    // such; otherwise the call finds no matching method and returns false.
    QVERIFY(QMetaObject::invokeMethod(stack, "open", Q_ARG(QVariant, search.url.toString()),
                                      Q_ARG(QVariant, properties)));

    // Waiting for the field first means the next statement has an item to read from.
    QTRY_VERIFY(findQuickItem(stack, QStringLiteral("searchField")));
    QCOMPARE(findQuickItem(stack, QStringLiteral("searchField"))->property("text").toString(),
             QStringLiteral("Harbour Lights"));
    // The chip's name ends in the filter itself: "movies" looks for searchChip_movies.
    QTRY_VERIFY(findQuickItem(stack, QStringLiteral("searchChip_") + filter)->property("selected").toBool());
    // The filter must replace the default choice, not be added to it.
    QVERIFY(!findQuickItem(stack, QStringLiteral("searchChip_all"))->property("selected").toBool());
}

QTEST_MAIN(HomeSearchPageTest)
#include "tst_home_search_page.moc"
