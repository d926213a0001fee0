#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSize>
#include <QTest>
#include <QVariantMap>

#include <functional>
#include <memory>

struct AppHostContext;
// Referencing the entry keeps the app library, and with it every QML module, loaded.
extern "C" void corvane_app_main(AppHostContext* context);

// The app's QML modules on `engine` as the app sets them up: the Material style and the app's import
// path. For the initTestCase of a view test that links the app library; false when the library is missing.
inline bool useAppQml(QQmlEngine& engine)
{
    void (*volatile entry)(AppHostContext*) = &corvane_app_main;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    return entry != nullptr;
}

// One view in a window of its own, as a view test looks at it.
class ViewWindow {
public:
    // Builds the component's item with `properties` into a new window of `size` (the item's own size
    // when empty), shows it and waits until the window is exposed. `prepare` sees the item first, before
    // the event loop turns. Null, with the component's errors printed, when it could not be built or
    // shown. What was shown before goes first.
    QQuickItem* show(QQmlComponent& component, const QVariantMap& properties = {}, QSize size = {},
                     const std::function<void(QQuickItem&)>& prepare = {})
    {
        reset();
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        object.release();
        m_item.reset(item);
        if (prepare)
            prepare(*item);
        m_window = std::make_unique<QQuickWindow>();
        m_item->setParentItem(m_window->contentItem());
        if (size.isEmpty()) {
            m_window->resize(int(m_item->width()), int(m_item->height()));
        } else {
            m_window->resize(size);
            m_item->setSize(size);
        }
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get()) ? m_item.get() : nullptr;
    }

    QQuickWindow* window() const { return m_window.get(); }
    QQuickItem* item() const { return m_item.get(); }

    // The item first, then its window.
    void reset()
    {
        m_item.reset();
        m_window.reset();
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_item;
};
