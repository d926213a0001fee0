#include "QmlWarningGuard.h"
#include "AppStyle.h"

#include "AwaitTask.h"
#include "core/player/MediaEngine.h"

#include <FakePlatform.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

// Loads every QML file the app ships and fails on any warning, so a typo in a binding, a missing
// import or a wrong property name is caught without opening the app. Every button it finds must show
// its label as written: the style may not change a label's letter case.
class QmlLoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsWithoutWarnings_data();
    void loadsWithoutWarnings();
    void everyKindOfButtonShowsItsLabelAsWritten();

private:
    // The buttons under `root` (dialogs included) that change the case of their label, described.
    static QStringList labelCaseChanges(QObject* root, int* buttons = nullptr);
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
    // The screens' controllers take their services when QML makes them.
    std::unique_ptr<FakePlatform> m_platform;
};

void QmlLoadTest::initTestCase()
{
    QmlWarnings::failTests();
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    m_platform = std::make_unique<FakePlatform>();
    // As in the app, the pages that show video load once the media engine runs, which brings their
    // module (Corvane.Player) and the players their controllers take.
    awaitTask(MediaEngine::instance().start());
    // The style as the app installs it, so the views are checked as users see them.
    QQmlEngine engine;
    AppStyle::install(engine);
}

void QmlLoadTest::collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_warnings.append(message);
    s_previous(type, context, message);
}

void QmlLoadTest::loadsWithoutWarnings_data()
{
    QTest::addColumn<QString>("file");
    QDirIterator files(QStringLiteral(":/qt/qml/Corvane"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QTest::newRow(qPrintable(path.mid(QStringLiteral(":/qt/qml/").size()))) << path;
        ++count;
    }
    QVERIFY2(count > 0, "no QML files found in the resources");
}

void QmlLoadTest::loadsWithoutWarnings()
{
    QFETCH(QString, file);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1440, 900);

    s_warnings.clear();
    s_previous = qInstallMessageHandler(collect);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file));
    std::unique_ptr<QObject> object(component.create());
    if (auto* item = qobject_cast<QQuickItem*>(object.get()))
        item->setParentItem(window.contentItem());
    QCoreApplication::processEvents();
    const QStringList caseChanges = labelCaseChanges(object.get());
    object.reset();
    qInstallMessageHandler(s_previous);

    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join(QLatin1Char('\n'))));
    QVERIFY2(caseChanges.isEmpty(), qPrintable(caseChanges.join(QLatin1Char('\n'))));
}

void QmlLoadTest::everyKindOfButtonShowsItsLabelAsWritten()
{
    QQmlEngine engine;
    QQuickWindow window;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        Item {
            Button { text: "Retry" }
            RoundButton { text: "Go" }
            ToolButton { text: "Back" }
            DelayButton { text: "Hold" }
            CheckBox { text: "Remember me" }
            TabBar { TabButton { text: "Live" } }
            Dialog {
                title: "Delete playlist"
                standardButtons: Dialog.Ok | Dialog.Cancel
                Button { text: "Keep" }
                footer: DialogButtonBox { Button { contentItem: Label { text: "Delete" } } }
            }
        })",
                      QUrl(QStringLiteral("qrc:/labels.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    qobject_cast<QQuickItem*>(object.get())->setParentItem(window.contentItem());
    QCoreApplication::processEvents();

    int buttons = 0;
    const QStringList caseChanges = labelCaseChanges(object.get(), &buttons);
    QVERIFY2(caseChanges.isEmpty(), qPrintable(caseChanges.join(QLatin1Char('\n'))));
    QVERIFY2(buttons >= 10, "every button above, the dialog's own included, was checked");
}

QStringList QmlLoadTest::labelCaseChanges(QObject* root, int* buttons)
{
    QStringList changes;
    QSet<QObject*> seen;
    QList<QObject*> pending{root};
    while (!pending.isEmpty()) {
        QObject* object = pending.takeLast();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        pending += object->children();
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems())
                pending.append(child);
        }
        if (!object->inherits("QQuickAbstractButton"))
            continue;
        if (buttons)
            ++*buttons;
        const QString text = object->property("text").toString();
        const QString name =
            QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(object->metaObject()->className()), text);
        if (object->property("font").value<QFont>().capitalization() != QFont::MixedCase)
            changes.append(name + QStringLiteral(": its font changes the letter case"));
        const auto* content = object->property("contentItem").value<QQuickItem*>();
        if (!content)
            continue;
        const QVariant contentFont = content->property("font");
        if (contentFont.isValid() && contentFont.value<QFont>().capitalization() != QFont::MixedCase)
            changes.append(name + QStringLiteral(": its label's font changes the letter case"));
        const QVariant shown = content->property("text");
        if (!text.isEmpty() && shown.isValid() && shown.toString() != text)
            changes.append(name + QStringLiteral(": its label shows \"%1\"").arg(shown.toString()));
    }
    return changes;
}

QTEST_MAIN(QmlLoadTest)
#include "tst_qml_load.moc"
