/*
 * Starts the app through its C entry point with fake platform services and follows the interface
 * language from there. Arabic is stored and a screen described before the call, so the first root
 * item must come up mirrored, with the splash page on the stack. Two language changes then have to
 * flip the running view to German and back. Locale, layout direction and Navigator are shared by
 * the whole process, so the test reads them directly.
 */
#include "QmlWarningGuard.h"
#include "AwaitTask.h"
#include "FakePlatform.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/platform/AppHostContext.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

extern "C" void corvane_app_main(AppHostContext* context);

// Runs the app library's entry against fake platform services in a real window.
class AppEntryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void startsInTheStoredLanguageAndFollowsChanges();

private:
    static bool mirrored(QQuickItem* root)
    {
        // LayoutMirroring is an attached property, and its name resolves only with the item's own
        // QML context.
        return QQmlProperty(root, QStringLiteral("LayoutMirroring.enabled"), qmlContext(root)).read().toBool();
    }
};

void AppEntryTest::startsInTheStoredLanguageAndFollowsChanges()
{
    FakePlatform platform;
    awaitTask(platform.preferences->setString(QStringLiteral("settings_language"), QStringLiteral("ar")));
    platform.screens->screens = {ScreenDisplay{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}};
    platform.screens->primary = platform.screens->screens.first();
    QQuickWindow window;
    QQmlEngine engine;
    QString failure;
    // A start-up failure is reported through this callback; the text stays empty when all goes
    // well.
    AppHostContext context{&platform.registry, &window, &engine,
                           [&failure](const QString& reason) { failure = reason; }};

    corvane_app_main(&context);

    // Polled, since the root item may be added after the entry has returned.
    QTRY_COMPARE(window.contentItem()->childItems().size(), 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QQuickItem* root = window.contentItem()->childItems().first();
    // Right to left from the first frame on.
    QCOMPARE(appLanguageNotifier().code(), QStringLiteral("ar"));
    QVERIFY(mirrored(root));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(Navigator::instance().pages().first().url, Pages::splash());
    auto* stack = root->findChild<QQuickItem*>(QStringLiteral("navigationStack"));
    QVERIFY(stack);
    auto* firstScreen = stack->property("currentItem").value<QQuickItem*>();
    QVERIFY2(firstScreen, "the first screen is on the stack");
    QCOMPARE(firstScreen->property("pageId").toInt(), Navigator::instance().pages().first().id);
    QVERIFY(platform.windowManager->calls.contains(QStringLiteral("setFullScreen(1)")));
    QTRY_VERIFY(platform.windowManager->shown);

    awaitTask(changeAppLanguage(*platform.preferences, QStringLiteral("de")));
    // Read without polling: the change must have reached the view by the time its task ends.
    QVERIFY(!mirrored(root));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // Only the language part is compared, because a territory may follow it in the name.
    QCOMPARE(QLocale().name().left(2), QStringLiteral("de"));

    awaitTask(changeAppLanguage(*platform.preferences, QStringLiteral("ar")));
    QVERIFY(mirrored(root));

    // The engine is declared after the window and so is destroyed before it; the items made by QML
    // have to go while the engine still lives.
    qDeleteAll(window.contentItem()->childItems());
}

QTEST_MAIN(AppEntryTest)
#include "tst_app_entry.moc"
