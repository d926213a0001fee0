#pragma once

#include "DownloadDataController.h"
#include "FakePlatform.h"
#include "FakeProvider.h"
#include "core/accounts/SaveUserItem.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The download screen against the fake provider's fixture catalogue on 127.0.0.1, a catalogue file in a
// temporary folder and in-process platform services. One fixture per test.
class DownloadTestFixture {
public:
    // The fixture catalogue's rows as the download stores them.
    static constexpr int kChannelRows = 9;
    static constexpr int kMovieRows = 19;
    static constexpr int kSeriesRows = 7;
    static constexpr int kCategoryRows = 14;

    explicit DownloadTestFixture(fakeprovider::FakeProvider& provider);
    ~DownloadTestFixture();

    // The subscription the fake accepts, as a direct-address account.
    SaveUserItem account() const;
    // Saves a sign-in of the account as the login screen does: it becomes the current account.
    void signIn(const SaveUserItem& item);

    // An earlier catalogue: movie 201 (also in the fixture) a favourite, an old-only movie, a channel.
    void seedPreviousCatalogue();

    // Puts the download page on the navigation stack the way its mode's opener does, over the given
    // pages, and makes its controller. `pause` replaces the pauses after each group (none by default).
    DownloadDataController& open(const QVariantMap& mode, const QList<QUrl>& below,
                                 DownloadDataController::Pause pause = {});
    // Limits for every list of the screens opened from now on, in place of the preferences.
    void setListLimits(const CatalogueListLimits& limits) { m_listLimits = limits; }
    // The page closes: the view destroys its controller.
    void closeScreen() { m_controller.reset(); }
    DownloadDataController* controller() const { return m_controller.get(); }
    // The opener's wait for the page's result (a push in refresh mode).
    std::optional<QCoro::Task<QVariant>>& departure() { return m_departure; }

    // Reads through a connection of its own.
    int count(const QString& table) const;
    QStringList column(const QString& sql) const;
    FakePreferencesStore& preferences() { return *m_platform.preferences; }
    std::optional<QString> preference(const QString& key) { return preferences().getString(key); }
    QString databasePath() const;

    // The urls of the pages on the stack, bottom first.
    static QList<QUrl> stack();

private:
    fakeprovider::FakeProvider& m_provider;
    FakePlatform m_platform;
    QTemporaryDir m_dir;
    std::unique_ptr<DownloadDataController> m_controller;
    std::optional<QCoro::Task<QVariant>> m_departure;
    std::optional<CatalogueListLimits> m_listLimits;
};
