// A saved playlist's card drawn in a real window under the offscreen platform.
#include "QuickItems.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// An incomplete type is enough, because only a pointer to it is named and the function is never
// called.
struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

class UserCardViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void currentBadgeLeavesTheNameItsRoom_data();
    void currentBadgeLeavesTheNameItsRoom();

private:
    QQmlEngine m_engine;
    // Declared after the engine, as is the scene, so both are destroyed before the engine that
    // runs the scene's QML.
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_scene;
};

void UserCardViewTest::initTestCase()
{
    // The volatile pointer forces its value to be really stored and read, so the reference to the
    // library can't be optimised away.
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded; later calls
    // have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void UserCardViewTest::init()
{
    // The pattern matches any warning that isn't empty, so a broken binding or a missing image
    // fails the test. Qt Test drops the setting after each test function, hence init.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void UserCardViewTest::cleanup()
{
    // The window's content item is only the scene's visual parent and doesn't own it, so the scene
    // is deleted here, while the window still exists.
    m_scene.reset();
    m_window.reset();
}

void UserCardViewTest::currentBadgeLeavesTheNameItsRoom_data()
{
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("serverName");
    // Two widths with four texts each give eight rows. The width is part of the row name to keep
    // the names distinct.
    for (const int width : {360, 300}) {
        const QByteArray wide = QByteArray::number(width) + " wide: ";
        QTest::newRow(wide + "short name") << width << "Home" << "star";
        QTest::newRow(wide + "name longer than the room") << width << "The Whole Family Living Room Playlist"
                                                          << "star";
        QTest::newRow(wide + "long server name")
            << width << "Home" << "a-very-long-server-name.example-provider.com:8080";
        QTest::newRow(wide + "long user name and server name")
            << width << "Family Room" << "a-very-long-server-name.example-provider.com:8080";
    }
}

void UserCardViewTest::currentBadgeLeavesTheNameItsRoom()
{
    QFETCH(int, cardWidth);
    QFETCH(QString, title);
    QFETCH(QString, serverName);
    QQmlComponent component(&m_engine);
    component.setData(R"(
import QtQuick
import Corvane.Features.UserList
Rectangle {
    width: 400; height: 200
    color: "black"
    property alias card: card
    UserCard {
        id: card
        x: 20; y: 16; width: 360; height: 168
        username: "alice"
        selected: true
    }
})",
                      QUrl(QStringLiteral("qrc:/tests/UserCardScene.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    m_scene.reset(qobject_cast<QQuickItem*>(object.release()));
    QQuickItem* card = m_scene->property("card").value<QQuickItem*>();
    // Set from outside after creation, so one scene serves both card widths; 360 in the QML is
    // only the starting value.
    card->setProperty("width", cardWidth);
    card->setProperty("title", title);
    card->setProperty("serverName", serverName);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(400, 200);
    m_scene->setParentItem(m_window->contentItem());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QQuickItem* name = findQuickItem(card, "userCardTitle");
    QQuickItem* badge = findQuickItem(card, "userCardCurrentBadge");
    QVERIFY(name && badge);
    QTRY_VERIFY(badge->isVisible());
    // The badge keeps its size and leaves the name the whole width beside the picture.
    QVERIFY(qAbs(badge->width() - badge->implicitWidth()) <= 1);
    // Guards the comparisons that follow: if the column had collapsed to almost nothing, a name of
    // the same width would pass them.
    const qreal room = name->parentItem()->width();
    QVERIFY2(room > 100, qPrintable(QString::number(room)));
    QVERIFY(qAbs(name->width() - room) <= 1);
    // Checks the text really drawn, not just its box. With a room of 200, a name needing 40 must
    // draw at least 28, and one needing 350 at least 188; the 12 allows for a shortened text
    // ending before the edge.
    QVERIFY2(name->property("contentWidth").toReal() >= qMin(name->implicitWidth(), room) - 12,
             qPrintable(QStringLiteral("%1 drawn of %2").arg(name->property("contentWidth").toReal()).arg(room)));
    // Both inside the card.
    const QRectF nameBox = name->mapRectToItem(card, QRectF(0, 0, name->width(), name->height()));
    const QRectF badgeBox = badge->mapRectToItem(card, QRectF(0, 0, badge->width(), badge->height()));
    // The union of both boxes lies inside the card only if each of them does.
    QVERIFY(QRectF(0, 0, card->width(), card->height()).contains(nameBox.united(badgeBox)));
    QVERIFY(!nameBox.intersects(badgeBox));
}

QTEST_MAIN(UserCardViewTest)
#include "tst_user_card_view.moc"
