#pragma once

#include "QmlWarningGuard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>
#include <vector>

// A shown Qt Quick window with an engine that imports the app's modules, for loading small QML
// snippets. Any QML warning while it lives fails the running test.
class QmlTestScene {
public:
    QmlTestScene()
    {
        if (QTest::currentTestFunction())
            QmlWarnings::failTests();
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_window.resize(800, 600);
    }

    QQmlEngine& engine() { return m_engine; }
    QQuickWindow& window() { return m_window; }

    // Creates the snippet's root item in the window and waits until the window is on screen.
    QQuickItem* load(const QByteArray& qml)
    {
        QQmlComponent component(&m_engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Snippet.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item)
            return nullptr;
        item->setParentItem(m_window.contentItem());
        m_root.reset(static_cast<QQuickItem*>(object.release()));
        if (!m_window.isVisible()) {
            m_window.show();
            if (!QTest::qWaitForWindowExposed(&m_window))
                return nullptr;
        }
        return m_root.get();
    }

    // A network image asked through the same engine after everything the scene asked before: the engine
    // hands image requests to the image cache in order, so once it has shown, any image request made
    // before it has reached its server. False when it did not show.
    bool showImageAfterTheRest(const QString& url)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Corvane.Widgets\nNetworkImage { width: 10; height: 10 }",
                          QUrl(QStringLiteral("qrc:/tests/LastImage.qml")));
        auto image = std::unique_ptr<QQuickItem>(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties({{QStringLiteral("url"), url}})));
        if (!image)
            return false;
        image->setParentItem(m_window.contentItem());
        // Image.Ready
        const bool shown = QTest::qWaitFor([&] { return image->property("status").toInt() == 1; });
        m_extras.push_back(std::move(image));
        return shown;
    }

    template<class T = QQuickItem> T* find(const QString& objectName) const
    {
        return m_root ? m_root->findChild<T*>(objectName) : nullptr;
    }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    std::vector<std::unique_ptr<QQuickItem>> m_extras;
};
