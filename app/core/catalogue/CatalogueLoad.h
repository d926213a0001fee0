#pragma once

#include "LoadSectionType.h"
#include "XtreamCatalogueClient.h"
#include "core/accounts/AccountContentState.h"
#include "core/accounts/SaveUserItem.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppDatabase;

// How long one group's steps took, for benchmarks: both requests, both parses, both inserts.
struct CatalogueGroupTiming {
    LoadSectionType group = LoadSectionType::live;
    qint64 requestNs = 0;
    qint64 parseNs = 0;
    qint64 insertNs = 0;
    qsizetype rows = 0; // item rows inserted
};

struct CatalogueLoadHooks {
    // The screen's section update; it skips the change when the screen has gone.
    std::function<void(LoadSectionType section, int progress, std::optional<bool> done)> updateSection;
    // The pause after each group.
    std::function<QCoro::Task<void>()> pause;
    std::function<void(const CatalogueGroupTiming&)> onGroupTimed; // optional
};

// The body of the download's one transaction: clears the catalogue, loads live channels, movies and series
// with their categories, and restores the account's marks into the new rows. Stops with
// CatalogueCancelledError at the checks after each group and before the restore.
class CatalogueLoad {
public:
    CatalogueLoad(std::shared_ptr<DownloadResources> resources, XtreamCatalogueClient client,
                  CatalogueLoadHooks hooks);

    QCoro::Task<void> run(AppDatabase& transaction, SaveUserItem account);

private:
    template<class ItemRows> struct Group;

    QCoro::Task<void> loadLive(AppDatabase& transaction);
    QCoro::Task<void> loadMovies(AppDatabase& transaction);
    QCoro::Task<void> loadSeries(AppDatabase& transaction);
    template<class ItemRows> QCoro::Task<void> loadGroup(AppDatabase& transaction, Group<ItemRows> group);
    void abortIfCancelled() const;

    std::shared_ptr<DownloadResources> m_resources;
    XtreamCatalogueClient m_client;
    CatalogueLoadHooks m_hooks;
    AccountContentState m_contentState;
};
