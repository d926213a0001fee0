#include <FakePlatform.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

// Loads every QML file the app ships and fails on any warning, so a typo in a binding, a missing
// import or a wrong property name is caught without opening the app.
class QmlLoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsWithoutWarnings_data();
    void loadsWithoutWarnings();

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
    // The screens' controllers take their services when QML makes them.
    std::unique_ptr<FakePlatform> m_platform;
};

void QmlLoadTest::initTestCase()
{
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    m_platform = std::make_unique<FakePlatform>();
    QQuickStyle::setStyle(QStringLiteral("Material"));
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
    object.reset();
    qInstallMessageHandler(s_previous);

    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(QmlLoadTest)
#include "tst_qml_load.moc"
