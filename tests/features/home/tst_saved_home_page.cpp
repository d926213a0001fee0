/*
 * Loads the real saved home QML and checks the wiring between page, controller and session. One
 * test creates the page directly with its properties, another sends the same properties through
 * the Navigator and the app's root view, and the third changes the session state to see the banner
 * follow. All of them use one engine, set up once by initTestCase(), while each makes its own
 * FakePlatform before any QML is created. The page is inspected through object names and the
 * controller found among its children.
 */
#include "QmlWarningGuard.h"
#include "AccountsTestSupport.h"
#include "FakeAccountValidator.h"
#include "SavedHomeController.h"

#include "core/accounts/AccountIdentity.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace AccountsTestSupport;

struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

// The saved home page as the navigator creates it: page properties that carry C++ values, and one home
// view that stays while the banner comes and goes.
class SavedHomePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pagePropertiesReachTheController();
    void navigatorPageReachesTheControllerThroughTheStack();
    void bannerComesAndGoesAboveOneHomeView();

private:
    std::unique_ptr<QQuickItem> createPage(const QVariantMap& properties);

    QTemporaryDir m_dataHome;
    QQmlEngine m_engine;
};

// Runs once, ahead of the first page, because the engine's import path and the environment have to
// be in place before any QML is loaded.
void SavedHomePageTest::initTestCase()
{
    QmlWarnings::failTests();
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // A page the navigator creates opens the catalogue in the data folder.
    QVERIFY(m_dataHome.isValid());
    // Moves the data folder into the temporary one through the variable Qt reads on Linux, so a
    // run leaves the user's own data folder alone.
    qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
}

// Qt Test forgets this pattern at the end of each test function, so it is set anew here. The
// single dot matches any message that is not empty.
void SavedHomePageTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

// Returns null if the page cannot be created. The warning printed then fails the test by itself
// under init() and carries the reason, so callers need only check the pointer.
std::unique_ptr<QQuickItem> SavedHomePageTest::createPage(const QVariantMap& properties)
{
    QQmlComponent component(&m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Home/SavedHomeScreen.qml")));
    std::unique_ptr<QObject> page(component.createWithInitialProperties(properties));
    if (!page)
        qWarning().noquote() << component.errorString();
    // Ownership has to move from a QObject pointer to a QQuickItem pointer, which takes a release,
    // a cast and a new wrapper.
    return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(page.release()));
}

void SavedHomePageTest::pagePropertiesReachTheController()
{
    FakePlatform platform;
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    const auto validator = std::make_shared<FakeAccountValidator>();
    // The QVariant records the declared type of the pointer. It must hold a pointer to the base
    // class, as the controller's property does; one to the fake would be a different type to the
    // property system.
    const std::shared_ptr<AccountValidator> shared = validator;

    const auto page = createPage({{QStringLiteral("user"), QVariant::fromValue(item)},
                                  {QStringLiteral("validator"), QVariant::fromValue(shared)},
                                  {QStringLiteral("allowConfigRefresh"), true},
                                  {QStringLiteral("checkOnOpen"), false}});
    QVERIFY(page);
    auto* controller = page->findChild<SavedHomeController*>();
    QVERIFY(controller);

    QCOMPARE(controller->user(), item);
    QCOMPARE(controller->validator(), shared);
    QVERIFY(controller->allowConfigRefresh());
    QVERIFY(!controller->checkOnOpen());
    QVERIFY2(validator->calls.isEmpty(), "a page not created by the navigator does no work");
}

// Takes the longer way: the Navigator records the page, the root view's stack creates it, and the
// C++ values must survive both steps. The window is not shown, so no frame is drawn and the
// opening check stays pending although checkOnOpen is true.
void SavedHomePageTest::navigatorPageReachesTheControllerThroughTheStack()
{
    FakePlatform platform;
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    const auto validator = std::make_shared<FakeAccountValidator>();
    const std::shared_ptr<AccountValidator> shared = validator;
    QQuickWindow window;
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/App/CorvaneApp.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(root, qPrintable(component.errorString()));
    root->setParentItem(window.contentItem());

    Navigator::instance().pushAndRemoveAll(Pages::savedHome(),
                                           {{QStringLiteral("user"), QVariant::fromValue(item)},
                                            {QStringLiteral("validator"), QVariant::fromValue(shared)},
                                            {QStringLiteral("allowConfigRefresh"), true},
                                            {QStringLiteral("checkOnOpen"), true}});

    auto* stack = root->findChild<QQuickItem*>(QStringLiteral("navigationStack"));
    QVERIFY(stack);
    // The stack may create the page after the push has returned, so its current item is waited for
    // before use.
    QTRY_VERIFY(stack->property("currentItem").value<QQuickItem*>());
    auto* page = stack->property("currentItem").value<QQuickItem*>();
    auto* controller = page->findChild<SavedHomeController*>();
    QVERIFY(controller);
    QCOMPARE(controller->user(), item);
    QCOMPARE(controller->validator(), shared);
    QVERIFY(controller->allowConfigRefresh());
    QVERIFY(controller->checkOnOpen());
    QVERIFY2(validator->calls.isEmpty(), "the check waits for the first frame");
    // The Navigator outlives this test. Replacing the page drops the properties that hold this
    // validator and account, and the view is then destroyed while the platform still exists.
    Navigator::instance().pushAndRemoveAll(Pages::splash());
    root.reset();
}

// Walks through offline, denied and approved on one page. The banner must appear, stay and go,
// while the home view beneath is neither rebuilt nor doubled.
void SavedHomePageTest::bannerComesAndGoesAboveOneHomeView()
{
    FakePlatform platform;
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    awaitTask(AccountAccess::instance().bind(item));
    const auto page = createPage({{QStringLiteral("user"), QVariant::fromValue(item)}});
    QVERIFY(page);
    auto* banner = page->findChild<QQuickItem*>(QStringLiteral("banner"));
    // A QPointer turns null when its item is destroyed, so checking it again at the end detects a
    // view that was replaced along the way.
    QPointer<QQuickItem> home = page->findChild<QQuickItem*>(QStringLiteral("home"));
    QVERIFY(banner);
    QVERIFY(home);
    QVERIFY(!banner->isVisible());

    AccountAccess::instance().offline(item);
    QVERIFY(banner->isVisible());
    awaitTask(AccountAccess::instance().deny(item));
    QVERIFY(banner->isVisible());
    awaitTask(AccountAccess::instance().approve(item, false));
    QVERIFY(!banner->isVisible());

    QVERIFY(home);
    // Together these rule out a second view beside the first and a new one under the same name.
    QCOMPARE(page->findChildren<QQuickItem*>(QStringLiteral("home")).size(), 1);
    QCOMPARE(page->findChild<QQuickItem*>(QStringLiteral("home")), home.data());
}

QTEST_MAIN(SavedHomePageTest)
#include "tst_saved_home_page.moc"
