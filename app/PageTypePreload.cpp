#include "PageTypePreload.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

void PageTypePreload::startAfterFirstFrame(QQmlEngine& engine, QQuickWindow& window, const QList<QUrl>& pages)
{
    // Queued: a threaded render loop swaps on its own thread, and components belong to the engine's.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &engine,
        [&engine, pages] {
            // A held component keeps its types out of trimComponentCache(); errors surface where the
            // page is built.
            for (const QUrl& page : pages)
                new QQmlComponent(&engine, page, QQmlComponent::Asynchronous, &engine);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}
