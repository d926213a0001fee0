#pragma once

#include "UsersListController.h"
#include "core/accounts/SavedPlaylistUsers.h"

#include <AwaitTask.h>

#include <QObject>
#include <qcoro/qcorosignal.h>

#include <stdexcept>

// Saved playlist entries and a scripted validation for the saved playlists screen's tests.
namespace UsersListTestSupport {

inline SavedPlaylistUser providerEntry(const QString& name, const QString& user, const QString& password)
{
    SavedPlaylistUser entry;
    entry.playlistName = name;
    entry.username = user;
    entry.password = password;
    entry.portalCode = QStringLiteral("demo");
    entry.activeHost = QStringLiteral("http://host.example:8080");
    entry.streamType = QStringLiteral("m3u_plus");
    entry.serverName = QStringLiteral("Star TV");
    entry.serverIcon = QStringLiteral("http://img.example/star.png");
    entry.expireDate = QStringLiteral("1772654400");
    entry.serverDetails = nlohmann::ordered_json{{"Name", "Star TV"}};
    return entry;
}

// Stores the entries as a text list, each password under its key.
inline void storeEntries(const QList<SavedPlaylistUser>& entries)
{
    awaitTask(SavedPlaylistUsers::store(entries, SavedPlaylistUsers::StoredForm::textList));
}

// Stands in for SavedAccountValidator: answers a set verdict, optionally only once released, and keeps
// what it was asked.
class FakeValidation : public QObject {
    Q_OBJECT

public:
    SavedAccess verdict = SavedAccess::allowed;
    bool holding = false;
    bool throws = false;
    QList<SaveUserItem> items;
    std::function<bool()> canCommit;

    UsersListController::Validate function()
    {
        return [this](SaveUserItem item, ValidateOptions options) {
            items.append(item);
            canCommit = options.canCommit;
            return answer(this);
        };
    }

    void release()
    {
        holding = false;
        emit released();
    }

signals:
    void released();

private:
    static QCoro::Task<SavedAccess> answer(FakeValidation* fake)
    {
        if (fake->holding)
            co_await qCoro(fake, &FakeValidation::released);
        if (fake->throws)
            throw std::runtime_error("sign-in failed for http://host.example/player_api.php?password=x");
        co_return fake->verdict;
    }
};

} // namespace UsersListTestSupport
