/*
 * Checks that names used from QML through the Corvane.Core module resolve to the same objects that
 * C++ code holds. The data function pairs a QML name with the address of the matching C++
 * instance. For each row the test builds a tiny QML object in a fresh engine, reads its reference
 * back and compares the two pointers.
 */
#include "QmlWarningGuard.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStringsBinding.h"
#include "core/navigation/Navigator.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// QML must reach the very objects C++ uses: a second instance built for QML would show stale state.
class QmlSingletonsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void qmlSeesTheProcessInstance_data();
    void qmlSeesTheProcessInstance();
};

void QmlSingletonsTest::qmlSeesTheProcessInstance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QObject*>("instance");

    // The cast matters because a value's static type must match its column, here QObject*.
    QTest::newRow("navigator") << "Navigator" << static_cast<QObject*>(&Navigator::instance());
    QTest::newRow("notices") << "NoticeHost" << static_cast<QObject*>(&NoticeHost::instance());
    QTest::newRow("language") << "AppLanguage" << static_cast<QObject*>(&appLanguageNotifier());
    QTest::newRow("playback access") << "AccountAccess" << static_cast<QObject*>(&AccountAccess::instance());
    QTest::newRow("strings") << "Strings" << static_cast<QObject*>(&AppStringsBinding::instance());
}

void QmlSingletonsTest::qmlSeesTheProcessInstance()
{
    QFETCH(QString, name);
    QFETCH(QObject*, instance);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // For the first row, %1 turns the last line into "property QtObject target: Navigator".
    component.setData(QStringLiteral("import QtQml\nimport Corvane.Core\nQtObject { property QtObject target: %1 }")
                          .arg(name)
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // create() returns null when the text does not compile; errorString() then explains why.
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("target").value<QObject*>(), instance);
}

QTEST_GUILESS_MAIN(QmlSingletonsTest)
#include "tst_qml_singletons.moc"
