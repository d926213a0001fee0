// The settings page as the navigator creates it, in a real window under the offscreen platform: the
// action buttons it draws once loaded.
#include "QuickItems.h"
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

// The labels of the shown action buttons (the items with a label and a button height), in tree order.
void actionLabels(QQuickItem* root, QStringList& labels)
{
    if (root->isVisible() && root->property("buttonHeight").isValid() && root->property("label").isValid())
        labels.append(root->property("label").toString());
    for (QQuickItem* child : root->childItems())
        actionLabels(child, labels);
}

} // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drawsTheDeletionAndPlaylistActionsOnly();

private:
    QTemporaryDir m_dir;
    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_page;
};

void SettingsPageTest::initTestCase()
{
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QVERIFY(entry);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QVERIFY(m_dir.isValid());
}

void SettingsPageTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_platform->services->catalogue =
        std::make_shared<CatalogueDatabases>(m_dir.filePath(QStringLiteral("catalogue.sqlite")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void SettingsPageTest::cleanup()
{
    m_page.reset();
    m_window.reset();
    m_platform.reset();
}

void SettingsPageTest::drawsTheDeletionAndPlaylistActionsOnly()
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Settings/SettingsScreen.qml")));
    std::unique_ptr<QObject> page(component.createWithInitialProperties({{"pageId", 1}, {"width", 1280}, {"height", 900}}));
    QVERIFY2(page, qPrintable(component.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(1280, 900);
    m_page.reset(qobject_cast<QQuickItem*>(page.release()));
    m_page->setParentItem(m_window->contentItem());
    m_page->setSize(QSizeF(1280, 900));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QTRY_VERIFY(findQuickItem(m_page.get(), "changePlaylist") && findQuickItem(m_page.get(), "changePlaylist")->isVisible());
    QStringList labels;
    actionLabels(m_page.get(), labels);
    QCOMPARE(labels, (QStringList{QStringLiteral("Delete Watch History"), QStringLiteral("Change Playlist")}));
}

QTEST_MAIN(SettingsPageTest)
#include "tst_settings_page.moc"
