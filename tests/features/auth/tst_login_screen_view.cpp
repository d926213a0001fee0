// The sign-in page as the navigator creates it, under the offscreen platform.
#include "QmlWarningGuard.h"

#include <FakePlatform.h>
#include <ViewWindow.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {
// Image.status as QML reads it.
constexpr int kReady = 1;
constexpr int kLoading = 2;
} // namespace

class LoginScreenViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pageIsMadeBeforeItsLogoIsDecoded();

private:
    QQmlEngine m_engine;
};

void LoginScreenViewTest::initTestCase()
{
    QmlWarnings::failTests();
    QVERIFY(useAppQml(m_engine));
}

void LoginScreenViewTest::pageIsMadeBeforeItsLogoIsDecoded()
{
    FakePlatform platform;
    QQmlComponent component(&m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Auth/LoginScreen.qml")));
    std::unique_ptr<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));

    QObject* logo = nullptr;
    for (QObject* child : page->findChildren<QObject*>()) {
        if (child->property("source").toUrl().fileName() == QLatin1String("login_logo.png"))
            logo = child;
    }
    QVERIFY(logo);
    // The first frame of a start shows the page while the picture is decoded off the UI thread.
    QCOMPARE(logo->property("status").toInt(), kLoading);
    QTRY_COMPARE(logo->property("status").toInt(), kReady);
}

QTEST_MAIN(LoginScreenViewTest)
#include "tst_login_screen_view.moc"
