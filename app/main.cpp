// The app library's entry: start-up in its fixed order, then the root view.
#include "AppComposition.h"
#include "CorvaneAppRoot.h"
#include "HeapReleaseAfterNavigation.h"
#include "MediaEngineStart.h"
#include "PageTypePreload.h"
#include "core/accounts/StoredPasswordMigration.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/logging/Logging.h"
#include "core/logging/StartupMarks.h"
#include "core/navigation/Pages.h"
#include "core/platform/AppHostContext.h"
#include "core/platform/Platform.h"
#include "core/platform/WindowManager.h"
#include "core/startup/StartupWindowOptions.h"

#include <QQuickWindow>

namespace {

QCoro::Task<void> runStartup(AppHostContext context)
{
    try {
        markStartup("app-entry");
        // 1. The scene graph must draw with the API the video output renders with.
        const QSGRendererInterface::GraphicsApi api = context.window->rendererInterface()->graphicsApi();
        if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Software)
            qCWarning(lcApp) << "The window draws with neither OpenGL nor software; video may not be shown";
        // 2. Once per process, once the first screen is up: its libraries would hold that screen up. An
        // engine that cannot start still stops start-up with its reason.
        startMediaEngineAfterFirstScreen(*context.window, context.fail);
        // 3.
        WindowManager& windowManager = Platform::windowManager();
        co_await windowManager.ensureInitialized();
        // 4.
        co_await applyStartupWindowOptions(windowManager, Platform::screenGeometry());
        // 5.
        co_await loadAppLanguage(Platform::preferences());
        // Passwords left in older preference records move to the credential store before any screen
        // reads an account; a failed move is retried at the next start.
        co_await StoredPasswordMigration::migrateAll();
        // Every screen's services, before the first screen.
        composeAppServices();
        markStartup("services-composed");
        // 6.
        CorvaneAppRoot::install(*context.engine, *context.window);
        HeapReleaseAfterNavigation::install(*context.engine, *context.window);
        // Where a sign-in or a download ends.
        PageTypePreload::startAfterFirstFrame(*context.engine, *context.window, {Pages::home()});
        markStartup("root-view-loaded");
    } catch (const std::exception& error) {
        context.fail(QString::fromUtf8(error.what()));
    }
}

} // namespace

extern "C" Q_DECL_EXPORT void corvane_app_main(AppHostContext* context)
{
    runStartup(*context);
}
