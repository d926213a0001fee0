/*
 * Opens the app's dialogs and its sort menu in real windows and checks the colours they end up
 * with. load builds a small QML page around the pop-up, openPopup waits for it to settle, and grab
 * turns the window into an image indexed by scene coordinates. Text colours are read from the
 * controls' properties and rated with contrast, while dimming, footer and menu background are read
 * from drawn pixels. initTestCase must run first, as it installs the style that the scenes rely
 * on.
 */
#include "AppStyle.h"

#include <FakePlatform.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>

// Only a pointer to it is needed to name the entry, which is not called here.
struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module and the controls' theme, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

// Pop-ups, menus and dialogs belong to the window, not to the root item: they must take the dark theme
// from where the app sets it for the whole process. Each dialog is opened over a mid-grey page and read
// back as drawn: its buttons' texts stand out from what is behind them, the page is dimmed darker, and
// the sort menu draws an opaque background of its own.
class DialogThemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogButtonsStandOutAndThePageDims_data();
    void dialogButtonsStandOutAndThePageDims();
    void aboutFooterTakesTheDialogColour();
    void sortMenuDrawsItsOwnBackground();

private:
    // Members are destroyed in reverse order: the root item goes first, then the window, and the
    // engine that made the items last.
    struct Scene {
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;
    };
    // Loads `qml` into a shown window; null with a failure message when it does not load.
    static bool load(Scene& scene, const QByteArray& qml);
    static QObject* openPopup(Scene& scene, const QString& objectName, const char* open);
    static QImage grab(Scene& scene);
    // Created once in initTestCase and kept until the test object goes, so it outlives every
    // scene.
    std::unique_ptr<FakePlatform> m_platform;
};

namespace {

// Mid-grey has a lightness of 128 out of 255, which leaves room for a dimmed page to be darker and
// a wrongly lit one to be lighter.
const QColor kPage(0x80, 0x80, 0x80);

// Relative luminance as WCAG defines it, from 0 for black to 1 for white; the page grey 0x80 gives
// about 0.216. Alpha is ignored, so callers must pass a colour that is as good as opaque.
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The order of the arguments does not matter, as the lighter one goes on top. Black on white gives
// 1.05 / 0.05 = 21, white on the page grey about 3.9, and equal colours give 1.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every object under `root`, items and their QObject children alike.
QList<QObject*> everything(QObject* root)
{
    QList<QObject*> found;
    // An item can be reached both as a QObject child and as a visual child; this set keeps it from
    // being listed twice.
    QSet<QObject*> seen;
    QList<QObject*> pending{root};
    while (!pending.isEmpty()) {
        QObject* object = pending.takeLast();
        // A null root is dropped here, so the result is then an empty list.
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        found.append(object);
        pending += object->children();
        // Controls may show items that are not their QObject children, so the visual tree is
        // walked as well.
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems())
                pending.append(child);
        }
    }
    return found;
}

// Null when the object is null, lacks the property or holds something other than an item there, so
// calls can be chained without checks between them.
QQuickItem* itemProperty(QObject* object, const char* name)
{
    return object ? object->property(name).value<QQuickItem*>() : nullptr;
}

// An invalid colour stands for a missing object or one without a `color` property; callers test
// isValid() to tell that from black.
QColor colourProperty(QObject* object)
{
    const QVariant value = object ? object->property("color") : QVariant();
    return value.isValid() ? value.value<QColor>() : QColor();
}

} // namespace

void DialogThemeTest::initTestCase()
{
    // Reading the address through a volatile pointer keeps the compiler from dropping the
    // reference, and with it the library.
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    m_platform = std::make_unique<FakePlatform>();
    // This engine is gone before the first scene is built, so the scenes depend on what the
    // installation sets for the whole process.
    QQmlEngine engine;
    AppStyle::install(engine);
}

bool DialogThemeTest::load(Scene& scene, const QByteArray& qml)
{
    scene.engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    scene.window.resize(1000, 700);
    QQmlComponent component(&scene.engine);
    // The URL names no real file; it serves as the base for relative addresses and as the name in
    // error messages.
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Dialog.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* item = qobject_cast<QQuickItem*>(object.get());
    // Reached when the QML did not compile and also when its root is not an item; the unique_ptr
    // then deletes whatever was made.
    if (!item) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    // Ownership moves to the scene here; without the release both pointers would delete the same
    // item.
    object.release();
    scene.root.reset(item);
    // Sets the visual parent only. Deleting the item stays with scene.root.
    item->setParentItem(scene.window.contentItem());
    scene.window.show();
    return QTest::qWaitForWindowExposed(&scene.window);
}

// Null when no object has that name or the pop-up is not fully open within five seconds.
QObject* DialogThemeTest::openPopup(Scene& scene, const QString& objectName, const char* open)
{
    QObject* popup = scene.root->findChild<QObject*>(objectName);
    if (!popup)
        return nullptr;
    // The result is not looked at: a method name that does not exist shows up as the timeout
    // below.
    QMetaObject::invokeMethod(popup, open);
    // Opened once its enter transition has ended: the colours are the final ones.
    if (!QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000))
        return nullptr;
    return popup;
}

QImage DialogThemeTest::grab(Scene& scene)
{
    // Taken in device pixels, which can outnumber the window's logical size.
    QImage image = scene.window.grabWindow();
    // With CORVANE_TEST_PICTURES set, what was read is kept there for a person to look at.
    const QString folder = qEnvironmentVariable("CORVANE_TEST_PICTURES");
    if (!folder.isEmpty())
        image.save(QStringLiteral("%1/%2.png")
                       .arg(folder, QString::fromLatin1(QTest::currentTestFunction()) +
                                        QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag())));
    // Scaled back so that scene coordinates can be used as pixel positions: at a device ratio of
    // 2, the 2000 by 1400 picture becomes 1000 by 700.
    return image.scaled(scene.window.size()).convertToFormat(QImage::Format_RGB32);
}

void DialogThemeTest::dialogButtonsStandOutAndThePageDims_data()
{
    QTest::addColumn<QByteArray>("module");
    // Holds the type and its properties with the brace left open; the test adds the object name
    // and closes it.
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("open");
    QTest::newRow("refresh reminder") << QByteArray("Corvane.Features.Home") << QByteArray("RefreshDialog { accentColor: \"#BED862\";")
                                      << QByteArray("open");
    QTest::newRow("delete watch history")
        << QByteArray("Corvane.Features.Settings") << QByteArray("DeleteHistoryDialog { dangerColor: \"#FFE5484D\";") << QByteArray("open");
    QTest::newRow("about") << QByteArray("Corvane.Features.Settings") << QByteArray("AboutDialog {")
                           << QByteArray("open");
    QTest::newRow("playlist options")
        << QByteArray("Corvane.Features.UserList") << QByteArray("UserOptionsDialog { title: \"Home\"; accentColor: \"#BED862\";")
        << QByteArray("open");
    QTest::newRow("delete playlist")
        << QByteArray("Corvane.Features.UserList")
        << QByteArray("DeletePlaylistDialog { title: \"Delete\"; question: \"Delete it?\";") << QByteArray("open");
    QTest::newRow("playlist details")
        << QByteArray("Corvane.Features.UserList") << QByteArray("UserDetailsDialog { title: \"Home\"; accentColor: \"#BED862\";")
        << QByteArray("open");
    QTest::newRow("resume question")
        << QByteArray("Corvane.Features.Details") << QByteArray("ResumeQuestionDialog { movieName: \"Film\"; accent: \"#BED862\";")
        << QByteArray("open");
}

void DialogThemeTest::dialogButtonsStandOutAndThePageDims()
{
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, open);
    Scene scene;
    // For the "about" row this gives: AboutDialog { objectName: "dialog" }.
    const QByteArray named = declaration + " objectName: \"dialog\" }";
    QVERIFY(load(scene, "import QtQuick\nimport " + module + "\nRectangle { width: 1000; height: 700; color: \"" +
                            kPage.name().toLatin1() + "\"\n" + named + "\n}"));
    QObject* dialog = openPopup(scene, QStringLiteral("dialog"), open.constData());
    QVERIFY2(dialog, "the dialog opened");

    // Behind a button: its own opaque background, else the dialog's.
    const QColor dialogColour = colourProperty(itemProperty(dialog, "background"));
    // The dialog's colour stands in below for buttons without a background of their own, which
    // holds only if nothing shines through it.
    QVERIFY2(dialogColour.isValid() && dialogColour.alphaF() > 0.9, "the dialog draws an opaque background");
    int buttons = 0;
    QStringList faint;
    for (QObject* object : everything(dialog)) {
        auto* button = qobject_cast<QQuickItem*>(object);
        // Matched by class name, so the private C++ header of the controls is not needed.
        // isVisible() is also false for a button inside a hidden parent.
        if (!button || !button->inherits("QQuickAbstractButton") || !button->isVisible())
            continue;
        const QColor text = colourProperty(itemProperty(button, "contentItem"));
        // A content item without a colour, such as a layout of several parts, cannot be rated and
        // does not count as a button read.
        if (!text.isValid())
            continue;
        QQuickItem* background = itemProperty(button, "background");
        QColor behind = colourProperty(background);
        // A background that is hidden, colourless or less than half opaque lets the dialog
        // through, so the dialog's colour is what the text is seen on.
        if (!background || !background->isVisible() || !behind.isValid() || behind.alphaF() < 0.5)
            behind = dialogColour;
        ++buttons;
        const double ratio = contrast(text, behind);
        // The contrast asked of large or bold text and of controls; the labels here are bold or large.
        if (ratio < 3.0)
            faint.append(QStringLiteral("%1 \"%2\": %3 on %4 (%5:1)")
                             .arg(button->objectName(), button->property("text").toString(), text.name(),
                                  behind.name())
                             .arg(ratio, 0, 'f', 1));
    }
    // Without this, a dialog in which no button was recognised would pass with an empty list of
    // faint ones.
    QVERIFY2(buttons > 0, "the dialog's buttons were read");
    // Joined after the loop, so one run names all the faint buttons of a dialog instead of
    // stopping at the first.
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));

    // The page around the dialog is dimmed darker, never lighter.
    const QColor corner = grab(scene).pixelColor(4, 4);
    // The comparison is strict: a page that is not dimmed at all stays at 128 and fails too.
    QVERIFY2(corner.lightness() < kPage.lightness(),
             qPrintable(QStringLiteral("the page behind shows %1 over %2").arg(corner.name(), kPage.name())));
}

void DialogThemeTest::aboutFooterTakesTheDialogColour()
{
    Scene scene;
    QVERIFY(load(scene, "import QtQuick\nimport Corvane.Features.Settings\n"
                        "Rectangle { width: 1000; height: 700; color: \"#808080\"\n"
                        "AboutDialog { objectName: \"dialog\" } }"));
    QObject* dialog = openPopup(scene, QStringLiteral("dialog"), "open");
    QVERIFY(dialog);
    QQuickItem* footer = itemProperty(dialog, "footer");
    // A footer without height would put the sample point below on its edge instead of inside it.
    QVERIFY(footer && footer->isVisible() && footer->height() > 0);
    const QColor dialogColour = colourProperty(itemProperty(dialog, "background"));
    // The footer's start, left of its buttons.
    const QPointF spot = footer->mapToScene(QPointF(6, footer->height() / 2));
    const QColor drawn = grab(scene).pixelColor(spot.toPoint());
    // Compared with some slack rather than for equality: on a dialog of lightness 30, values from
    // 19 to 41 pass.
    QVERIFY2(std::abs(drawn.lightness() - dialogColour.lightness()) < 12,
             qPrintable(QStringLiteral("footer %1 on a %2 dialog").arg(drawn.name(), dialogColour.name())));
}

void DialogThemeTest::sortMenuDrawsItsOwnBackground()
{
    Scene scene;
    // Pure red cannot be mistaken for a menu colour, so a see-through menu shows up in the pixel
    // count.
    QVERIFY(load(scene, "import QtQuick\nimport Corvane.Features.Browse\n"
                        "Rectangle { width: 1000; height: 700; color: \"red\"\n"
                        "BrowserTopBar { width: parent.width; height: 64; title: \"Movies\" } }"));
    QObject* sortButton = scene.root->findChild<QObject*>(QStringLiteral("browserSort"));
    QVERIFY(sortButton);
    QObject* menu = nullptr;
    // Keeps the last menu found, or null if there is none.
    for (QObject* object : everything(sortButton))
        menu = object->inherits("QQuickMenu") ? object : menu;
    QVERIFY2(menu, "the sort button has its menu");
    // openPopup looks pop-ups up by object name, so the menu is given one that is unique in this
    // scene.
    menu->setObjectName(QStringLiteral("sortMenuUnderTest"));
    menu = openPopup(scene, QStringLiteral("sortMenuUnderTest"), "open");
    QVERIFY2(menu, "the sort menu opened");
    QQuickItem* background = itemProperty(menu, "background");
    // The height also guarantees samples for the loop below: at 101 it reads y from 8 to 88,
    // eleven spots.
    QVERIFY(background && background->width() > 20 && background->height() > 100);
    const QImage drawn = grab(scene);
    // Down the menu's start edge, between the items' texts: the menu's own colour, not the page under it.
    int red = 0;
    for (qreal y = 8; y < background->height() - 8; y += 8) {
        const QColor pixel = drawn.pixelColor(background->mapToScene(QPointF(4, y)).toPoint());
        // The condition adds one for each red spot. Green has to be low as well, or a white or
        // yellow menu would be counted.
        red += pixel.red() > 200 && pixel.green() < 60;
    }
    QVERIFY2(red == 0, qPrintable(QStringLiteral("%1 spots of the page show through the menu").arg(red)));

    const QColor menuColour = colourProperty(background);
    for (QObject* object : everything(menu)) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item || !item->inherits("QQuickMenuItem"))
            continue;
        const QColor text = colourProperty(itemProperty(item, "contentItem"));
        QVERIFY2(contrast(text, menuColour) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(text.name(), menuColour.name())));
    }
}

QTEST_MAIN(DialogThemeTest)
#include "tst_dialog_theme.moc"
