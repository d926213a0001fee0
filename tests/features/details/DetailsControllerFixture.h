#pragma once

#include "CatalogueTestSupport.h"

#include "core/accounts/AuthResult.h"
#include "core/database/CatalogueDatabases.h"
#include "core/metadata/MetadataRepository.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <FakeProvider.h>
#include <LogCapture.h>

#include <memory>
#include <optional>

// A player host that is missing although the account has a user name and a password.
class NoHostStreams : public StreamLinks {
public:
    using StreamLinks::StreamLinks;
    QCoro::Task<QString> playerHost(HostRule) const override { co_return QString(); }
    QCoro::Task<bool> canPlay(const QString&) const override { co_return false; }
};

// What the tests of both details controllers stand on: the app's services over in-process fakes, the fake
// provider over real HTTP with one account, a catalogue file in a temporary folder, the home page below the
// details page, and every log line the test writes.
class DetailsControllerFixture {
protected:
    static constexpr auto kUser = "alice";
    static constexpr auto kPassword = "s3cret-Pa55";

    // Everything but the titles; false when the provider did not start (m_provider->error() says why).
    bool setUpDetails()
    {
        m_platform = std::make_unique<FakePlatform>();
        AccountAccess::instance().endSession();
        m_provider = std::make_unique<fakeprovider::FakeProvider>(fakeprovider::FakeProviderOptions{
            .accounts = {fakeprovider::FakeAccount::active(kUser, kPassword)}});
        if (!m_provider->start())
            return false;
        m_catalogue = std::make_unique<CatalogueFile>();
        m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
        Navigator::instance().pushAndRemoveAll(Pages::home());
        NoticeHost::instance().hideCurrent();
        m_log = std::make_unique<LogCapture>();
        return true;
    }

    void tearDownDetails()
    {
        m_log.reset();
        m_catalogue.reset();
        m_provider.reset();
        m_platform.reset();
    }

    // The fake provider's account as the current one, its server details as given.
    SaveUserItem signIn(std::optional<nlohmann::ordered_json> serverDetails = std::nullopt)
    {
        SaveUserItem item;
        item.name = QStringLiteral("Fixture");
        item.userName = QString::fromLatin1(kUser);
        item.password = QString::fromLatin1(kPassword);
        item.dnsUrl = m_provider->playerHost();
        item.providerCode = QStringLiteral("demo");
        if (serverDetails)
            item.serverDetails = std::move(serverDetails);
        UserDataModel user;
        user.userInfo.username = item.userName;
        user.userInfo.auth = QStringLiteral("1");
        user.userInfo.status = QStringLiteral("Active");
        awaitTask(LocalStorageService().saveLoginResult(
            AuthResult::success(m_provider->playerHost(), m_provider->playerApiUrl(), item, user)));
        return item;
    }

    // The app's metadata repository, asking the fake metadata service.
    std::shared_ptr<MetadataRepository> useFakeMetadataService()
    {
        qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
        MetadataRepositoryOptions options;
        options.preferences = m_platform->preferences;
        options.keySource = [key = m_provider->metadataApiKey()]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(key);
        };
        options.baseUrl = m_provider->metadataApiBase();
        auto repository = std::make_shared<MetadataRepository>(std::move(options));
        m_platform->services->metadata = repository;
        return repository;
    }

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::unique_ptr<LogCapture> m_log;
};
