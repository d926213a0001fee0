#pragma once

#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "FakeMediaPlayer.h"

#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/player/PlayerRequests.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <FakeProvider.h>
#include <ManualClock.h>

#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

// What the tests of the browsers with a preview (live TV, replay) stand on: the app's services over
// in-process fakes, the fake provider over real HTTP with one account, a catalogue file in a temporary
// folder, a fake preview player that plays at once, and the fixed waits in virtual time. Needs the test
// support of tests/core/accounts and tests/core/database, corvane_fake_player and the fake provider.
class PreviewBrowserFixture {
protected:
    // Everything but the catalogue's rows and the sign-in, with `page` alone on the navigator; false when
    // the provider did not start (m_provider->error() says why).
    bool setUpBrowser(const QUrl& page)
    {
        m_platform = std::make_unique<FakePlatform>();
        AccountAccess::instance().endSession();
        Navigator::instance().pushAndRemoveAll(page);

        fakeprovider::FakeProviderOptions options;
        options.accounts = {
            fakeprovider::FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
        options.clock = [] { return QDateTime::currentSecsSinceEpoch(); };
        m_provider = std::make_unique<fakeprovider::FakeProvider>(options);
        if (!m_provider->start())
            return false;
        m_catalogue = std::make_unique<CatalogueFile>();
        return true;
    }

    void tearDownBrowser(const QUrl& page)
    {
        Navigator::instance().pushAndRemoveAll(page);
        m_catalogue.reset();
        m_provider.reset();
        m_platform.reset();
    }

    // The fake provider's account as the current one; an empty host or API address stands for the fake
    // provider's own.
    void signIn(std::optional<nlohmann::ordered_json> serverDetails = std::nullopt, QString activeHost = {},
                QString apiUrl = {}, std::optional<QString> dnsUrl = std::nullopt)
    {
        using namespace AccountsTestSupport;
        SaveUserItem item =
            providerItem(QStringLiteral("star"), QStringLiteral("alice"), QStringLiteral("s3cret"));
        if (serverDetails)
            item.serverDetails = serverDetails;
        if (dnsUrl)
            item.dnsUrl = dnsUrl;
        awaitTask(LocalStorageService().saveLoginResult(
            AuthResult::success(activeHost.isNull() ? m_provider->playerHost() : activeHost,
                                apiUrl.isNull() ? m_provider->playerApiUrl() : apiUrl, item,
                                userData(item.userName, item.password))));
    }

    // The browser over the catalogue file, its waits on the virtual clock and its preview on a fake
    // player (m_player), started.
    template<typename Browser> std::unique_ptr<Browser> startBrowser(typename Browser::Hooks hooks = {})
    {
        m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
        hooks.clock = m_clock;
        hooks.makePlayer = [this] {
            auto player = std::make_unique<FakeMediaPlayer>();
            player->onOpen = [](FakeMediaPlayer& opened) { opened.reportPlaying(true); };
            m_player = player.get();
            return player;
        };
        auto browser = std::make_unique<Browser>(std::move(hooks), nullptr);
        browser->start();
        return browser;
    }

    // How many player API requests asked for the action.
    int actionRequests(const QString& action) const
    {
        int count = 0;
        for (const HttpRequest& request : m_provider->player().requestLog()) {
            if (request.query().queryItemValue(QStringLiteral("action")) == action)
                ++count;
        }
        return count;
    }

    // The request of the full-screen live player on top of the navigator, none for another page.
    const LivePlayerRequest* topPlayerRequest() const
    {
        const Navigator::Page& top = Navigator::instance().pages().constLast();
        if (top.url != Pages::livePlayer())
            return nullptr;
        return playerRequestFrom<LivePlayerRequest>(top.properties.value(QStringLiteral("request"))).get();
    }

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    QPointer<FakeMediaPlayer> m_player;
};
