/*
 * Prepares the QML engine, then builds the root item inside the window. Import path, incubation
 * controller, style and locale are set before the root component is loaded, and the navigator has
 * a page by then.
 */
#include "CorvaneAppRoot.h"

#include "AppStyle.h"
#include "LocaleBinding.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/services/AppServices.h"
#include "ui/images/NetworkImages.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

void CorvaneAppRoot::install(QQmlEngine& engine, QQuickWindow& window)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Asynchronous loaders build in the window's idle time between frames; without a controller they
    // would build at once.
    engine.setIncubationController(window.incubationController());
    AppStyle::install(engine);
    LocaleBinding::follow(engine);
    // Dereferences the installed services' image cache, so composeAppServices() must have run.
    installNetworkImages(engine, *AppServices::current().images);

    if (Navigator::instance().depth() == 0)
        Navigator::instance().push(Pages::splash());

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/App/CorvaneApp.qml")));
    // Creation is split so that the item is already in the window when completeCreate() finishes
    // it.
    QObject* created = component.beginCreate(engine.rootContext());
    auto* root = qobject_cast<QQuickItem*>(created);
    if (!root) {
        qCCritical(lcUi).noquote() << "❌ The root view could not be created:" << component.errorString();
        delete created;
        return;
    }
    root->setParentItem(window.contentItem());
    // setParentItem() places the item in the scene; this call makes the content item its owner.
    root->setParent(window.contentItem());
    component.completeCreate();
}
