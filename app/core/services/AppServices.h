#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AccountAccess;
class AccountStore;
class AccountValidator;
class AuthService;
class BackendDomainService;
class CatalogueDatabases;
class CredentialStore;
class HttpClient;
class MetadataImageCache;
class MetadataRepository;
class PreferencesStore;
class ProviderPortalService;
class StreamLinks;
class TrendingCatalogStore;
class XtreamApiClient;

// The services the screens use, built once at start-up by the app's composition root and installed
// here. A controller (which QML creates with its default constructor) takes them from current() and
// never builds one; tests install theirs the same way (tests/support FakePlatform). Objects the
// platform or the process owns are held by pointer and outlive every screen.
struct AppServices {
    PreferencesStore* preferences = nullptr;
    CredentialStore* credentials = nullptr;
    std::shared_ptr<HttpClient> http;              // shared by the services below
    std::shared_ptr<AccountStore> accounts;        // the signed-in account's records
    AccountAccess* access = nullptr;               // the playback access state
    std::shared_ptr<XtreamApiClient> xtream;       // every player API request
    std::shared_ptr<AuthService> auth;             // sign-in across a provider's hosts
    std::shared_ptr<ProviderPortalService> portal; // provider code lookups
    BackendDomainService* domains = nullptr;       // the portal's domain fail-over
    // One validator per screen that validates saved accounts.
    std::function<std::shared_ptr<AccountValidator>()> makeValidator;
    // Each screen that reads the catalogue opens its own database from here.
    std::shared_ptr<const CatalogueDatabases> catalogue;
    MetadataImageCache* images = nullptr;
    std::shared_ptr<StreamLinks> streams; // the players' hosts and stream addresses
    // The one metadata client, its cache over `preferences`, its key from metadataKey.
    std::shared_ptr<MetadataRepository> metadata;
    // Where the metadata client takes its key (the built-in key, else the portal's).
    std::function<QCoro::Task<std::optional<QString>>()> metadataKey;
    // This week's trending titles per account and language, matched against the catalogue.
    std::shared_ptr<TrendingCatalogStore> trending;

    // The installed services; a start-up fault (std::logic_error) before any are installed.
    static const AppServices& current();
    // Replaces the installed services; none uninstalls them.
    static void install(std::shared_ptr<const AppServices> services);
};
