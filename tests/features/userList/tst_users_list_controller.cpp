// The saved playlists screen's list: what a load shows and in which colours, the details dialog's rows,
// deleting entries with their passwords and the selection, and reloading after the login screen.
#include "UsersListTestSupport.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/AccountAccess.h"

#include <FakePlatform.h>

#include <QSignalSpy>
#include <QtTest>

using namespace UsersListTestSupport;
namespace Keys = AccountPreferenceKeys;
using Json = nlohmann::ordered_json;

namespace {

// Compares packed values, because QColor's own equality also looks at the colour model. Alpha is
// kept, so 0x80112233 and 0xFF112233 differ.
QRgb rgba(const QColor& colour)
{
    return colour.rgba();
}

QVariant role(SavedPlaylistsModel* model, int row, SavedPlaylistsModel::Role role)
{
    return model->data(model->index(row), role);
}

} // namespace

// Lets a JSON value be a test data column; the macro has to stand at global scope and before
// addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

class UsersListControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsEveryReadableEntryInStoredOrder_data();
    void loadShowsEveryReadableEntryInStoredOrder();
    void loadTakesTheColoursOfTheSelectedOrCurrentAccount_data();
    void loadTakesTheColoursOfTheSelectedOrCurrentAccount();
    void detailsLeaveOutBlankRowsAndNeverThePassword();
    void deletingOneOfTwoEntriesWithTheSameKeyRemovesBothAndItsPassword();
    void deletingTheSelectedEntryClearsTheSelectionButKeepsTheAccount_data();
    void deletingTheSelectedEntryClearsTheSelectionButKeepsTheAccount();
    void addingReloadsOnceTheLoginScreenLeaves();

private:
    // Valid only between init and cleanup, as it reaches through the current platform.
    FakePreferencesStore& preferences() { return *m_platform->preferences; }
    // Writes one key directly and waits for it. This bypasses SavedPlaylistUsers, so a test can
    // store texts which that class wouldn't write itself.
    void store(const QString& key, PreferenceValue value)
    {
        awaitTask(preferences().set(key, std::move(value)));
    }
    void storeCurrentAccount(const Json& serverDetails, const QString& code);
    // A fresh screen that has finished its first load.
    void openScreen();

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<Navigator> m_navigator;
    // Declared last and so destroyed first: it holds a plain pointer to the navigator.
    std::unique_ptr<UsersListController> m_controller;
};

void UsersListControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    AccountAccess::instance().endSession();
    // A navigator of the test's own, passed in through setNavigator, so the shared instance plays
    // no part.
    m_navigator = std::make_unique<Navigator>(nullptr);
    // Two pages lie on the stack, so the list starts at depth 2, and the login screen can be
    // popped to reveal it again.
    m_navigator->push(QUrl(QStringLiteral("qrc:/Settings.qml")));
    m_navigator->push(Pages::usersList());
}

void UsersListControllerTest::cleanup()
{
    // The controller goes before the navigator it points to, and the platform whose storage it
    // uses goes last.
    m_controller.reset();
    m_navigator.reset();
    m_platform.reset();
}

// Stores the account in the same JSON form that the item itself produces, so the controller reads
// it as it would a real sign-in.
void UsersListControllerTest::storeCurrentAccount(const Json& serverDetails, const QString& code)
{
    SaveUserItem item;
    item.name = QStringLiteral("Current");
    item.userName = QStringLiteral("current-user");
    item.serverDetails = serverDetails;
    item.providerCode = code;
    item.dnsUrl = QStringLiteral("http://current.example");
    store(Keys::kCurrentUser, QString::fromStdString(item.toStoredJson().dump()));
}

// Entries, selection and account must be stored before this call, since the only load it makes is
// the one awaited here. A failed QVERIFY leaves just this helper; the calling test goes on.
void UsersListControllerTest::openScreen()
{
    m_controller = std::make_unique<UsersListController>();
    m_controller->setNavigator(m_navigator.get());
    // Loading has to be on from construction, before any load was asked for, so that the screen
    // doesn't first appear as an empty list.
    QVERIFY(m_controller->loading());
    awaitTask(m_controller->loadUsers());
    QVERIFY(!m_controller->loading());
}

void UsersListControllerTest::loadShowsEveryReadableEntryInStoredOrder_data()
{
    QTest::addColumn<bool>("asJsonArrayText");
    QTest::newRow("text list") << false;
    QTest::newRow("one text holding a JSON array") << true;
}

void UsersListControllerTest::loadShowsEveryReadableEntryInStoredOrder()
{
    QFETCH(bool, asJsonArrayText);
    SavedPlaylistUser named = providerEntry(QStringLiteral("Living room"), QStringLiteral("alice"), {});
    SavedPlaylistUser unnamed = providerEntry(QString(), QStringLiteral("bob"), {});
    // Without server details, the name shown has to come from the entry's own serverName, here
    // Moon.
    unnamed.serverDetails = Json::object();
    unnamed.serverName = QStringLiteral("Moon");
    // Four texts, two of them unreadable in different ways: one isn't JSON at all, the other is
    // valid JSON but an array instead of an object. Both are skipped, and the rest keep their
    // order as rows 0 and 1.
    const QStringList texts{named.toJsonString(), QStringLiteral("not json"), QStringLiteral("[1]"),
                            unnamed.toJsonString()};
    awaitTask(SavedPlaylistUsers::writeTexts(texts, asJsonArrayText
                                                        ? SavedPlaylistUsers::StoredForm::jsonArrayText
                                                        : SavedPlaylistUsers::StoredForm::textList));
    store(Keys::kSelectedUserKey, unnamed.userKey());

    openScreen();

    SavedPlaylistsModel* users = m_controller->users();
    QCOMPARE(users->rowCount(), 2);
    QCOMPARE(role(users, 0, SavedPlaylistsModel::TitleRole).toString(), QStringLiteral("Living room"));
    // An entry without a playlist name shows its user name as the title.
    QCOMPARE(role(users, 1, SavedPlaylistsModel::TitleRole).toString(), QStringLiteral("bob"));
    QCOMPARE(role(users, 0, SavedPlaylistsModel::DisplayServerNameRole).toString(),
             QStringLiteral("Star TV"));
    QCOMPARE(role(users, 1, SavedPlaylistsModel::DisplayServerNameRole).toString(), QStringLiteral("Moon"));
    QCOMPARE(role(users, 0, SavedPlaylistsModel::ServerIconRole).toString(), named.serverIcon);
    QCOMPARE(role(users, 1, SavedPlaylistsModel::UserKeyRole).toString(), unnamed.userKey());
    QCOMPARE(role(users, 0, SavedPlaylistsModel::IsSelectedRole).toBool(), false);
    QCOMPARE(role(users, 1, SavedPlaylistsModel::IsSelectedRole).toBool(), true);
    QCOMPARE(role(users, 1, SavedPlaylistsModel::IsSwitchingRole).toBool(), false);
    // The selection is known by key, not by row, so skipping the two unreadable texts before it
    // doesn't shift it.
    QCOMPARE(m_controller->selectedKey(), unnamed.userKey());
}

void UsersListControllerTest::loadTakesTheColoursOfTheSelectedOrCurrentAccount_data()
{
    QTest::addColumn<QString>("selectedCode");
    QTest::addColumn<QString>("storedTheme");
    QTest::addColumn<QString>("storedDark");
    QTest::addColumn<Json>("currentDetails");
    QTest::addColumn<QRgb>("accent");
    QTest::addColumn<QRgb>("background");
    // A null value makes the test store no current account, whereas an empty object would be an
    // account without details.
    const Json noAccount = nullptr;
    const Json currentColours = {{"Colors", {{"Theme", "#204060"}, {"Dark", "#010203"}}}};

    // Six digits are read as opaque, so #123456 gives 0xFF123456. Eight digits carry the alpha
    // first, so 80112233 gives alpha 0x80, and the prefix may be 0X instead of #.
    QTest::newRow("selected entry's own colours")
        << "demo"
        << "#123456"
        << "0X80112233" << currentColours << QRgb(0xFF123456) << QRgb(0x80112233);
    // A portal code that is an address marks a direct entry. Its stored green and the current
    // account's colours are both passed over for the direct defaults.
    QTest::newRow("direct entry takes the direct defaults whatever it stored")
        << "http://panel.example:8080"
        << "#00FF00"
        << "#00FF00" << currentColours << QRgb(0xFFFF3008) << QRgb(0xFF2A0402);
    QTest::newRow("entry without colours falls back to the current account")
        << "demo"
        << ""
        << "" << currentColours << QRgb(0xFF204060) << QRgb(0xFF010203);
    // The entry exists with usable colours but isn't selected, so they must not be taken.
    QTest::newRow("no selection takes the current account")
        << ""
        << "#123456"
        << "#123456" << currentColours << QRgb(0xFF204060) << QRgb(0xFF010203);
    // #abc isn't widened to #aabbcc as in CSS; it counts as no colour. With no current account to
    // fall back on, the general defaults remain, which differ from those of a direct entry.
    QTest::newRow("three- and five-digit colours give the defaults")
        << "demo"
        << "#abc"
        << "12345" << noAccount << QRgb(0xFF6D0B07) << QRgb(0xFF0C0C0C);
}

void UsersListControllerTest::loadTakesTheColoursOfTheSelectedOrCurrentAccount()
{
    QFETCH(QString, selectedCode);
    QFETCH(QString, storedTheme);
    QFETCH(QString, storedDark);
    QFETCH(Json, currentDetails);
    QFETCH(QRgb, accent);
    QFETCH(QRgb, background);

    SavedPlaylistUser entry = providerEntry(QStringLiteral("Living room"), QStringLiteral("alice"), {});
    // An empty code in the row means that nothing is selected. The entry itself still gets a code,
    // so it stays an ordinary readable entry.
    entry.portalCode = selectedCode.isEmpty() ? QStringLiteral("demo") : selectedCode;
    // Emptied so that the two colour fields set below are the only colours the entry brings along.
    entry.serverDetails = Json::object();
    entry.themeColorHex = storedTheme;
    entry.darkColorHex = storedDark;
    // Written as stored by hand: the colour texts as they are, no branding applied.
    store(Keys::kSavedPlaylistUsers, QStringList{entry.toJsonString()});
    if (!selectedCode.isEmpty())
        store(Keys::kSelectedUserKey, entry.userKey());
    if (!currentDetails.is_null())
        storeCurrentAccount(currentDetails, QStringLiteral("demo"));

    openScreen();

    QCOMPARE(rgba(m_controller->accentColor()), accent);
    QCOMPARE(rgba(m_controller->backgroundColor()), background);
}

void UsersListControllerTest::detailsLeaveOutBlankRowsAndNeverThePassword()
{
    SavedPlaylistUser full =
        providerEntry(QStringLiteral("Living room"), QStringLiteral("alice"), QStringLiteral("s3cret"));
    SavedPlaylistUser sparse = providerEntry(QString(), QStringLiteral("bob"), QStringLiteral("pw"));
    // Spaces alone count as blank, just like the empty expiry date below.
    sparse.streamType = QStringLiteral("  ");
    sparse.expireDate = QString();
    storeEntries({full, sparse});
    openScreen();

    const QVariantList rows = m_controller->showUserDetails(0);
    QStringList lines;
    // Label and value are joined into one line, so a single comparison covers the texts, their
    // order and the absence of further rows.
    for (const QVariant& row : rows)
        lines.append(row.toMap().value(QStringLiteral("label")).toString() + QStringLiteral(": ") +
                     row.toMap().value(QStringLiteral("value")).toString());
    // The expected date comes from the controller's own formatter, so this test checks that the
    // row is there without fixing the date format.
    QCOMPARE(lines,
             (QStringList{QStringLiteral("Playlist: Living room"), QStringLiteral("Username: alice"),
                          QStringLiteral("Stream Type: m3u_plus"), QStringLiteral("Server Name: Star TV"),
                          QStringLiteral("Expire Date: ") +
                              UsersListController::_formatExpireDate(full.expireDate)}));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("s3cret")));

    QStringList sparseLabels;
    for (const QVariant& row : m_controller->showUserDetails(1))
        sparseLabels.append(row.toMap().value(QStringLiteral("label")).toString());
    // No playlist name, a blank stream type and no expiry date leave two of the five rows.
    QCOMPARE(sparseLabels, (QStringList{QStringLiteral("Username"), QStringLiteral("Server Name")}));

    QCOMPARE(m_controller->deleteQuestion(0), QStringLiteral("Are you sure you want to delete Living room?"));
    // Without a playlist name the question names the user, as the title in the list does.
    QCOMPARE(m_controller->deleteQuestion(1), QStringLiteral("Are you sure you want to delete bob?"));
    // Row 7 doesn't exist in a list of two; such a row must give an empty result instead of
    // reading past the end.
    QVERIFY(m_controller->showUserDetails(7).isEmpty());
}

void UsersListControllerTest::deletingOneOfTwoEntriesWithTheSameKeyRemovesBothAndItsPassword()
{
    const SavedPlaylistUser twin =
        providerEntry(QStringLiteral("Twin"), QStringLiteral("alice"), QStringLiteral("s3cret"));
    const SavedPlaylistUser other =
        providerEntry(QStringLiteral("Other"), QStringLiteral("bob"), QStringLiteral("pw"));
    // Puts both entries' passwords under their keys. The next step replaces only the list, so the
    // passwords stay in place for it.
    storeEntries({twin, other});
    store(Keys::kSavedPlaylistUsers, QStringList{twin.toJsonString(), QStringLiteral("{broken"),
                                                 other.toJsonString(), twin.toJsonString()});
    openScreen();
    // Of the four texts the broken one isn't shown, which leaves twin, other, twin as rows 0 to 2.
    QCOMPARE(m_controller->users()->rowCount(), 3);

    // Row 2 is the second twin. Deleting goes by key, so row 0 goes too: three rows become one.
    m_controller->deleteUser(2);

    QTRY_COMPARE(m_controller->users()->rowCount(), 1);
    QCOMPARE(role(m_controller->users(), 0, SavedPlaylistsModel::UserKeyRole).toString(), other.userKey());
    // The unreadable text goes with the rewrite as well.
    QCOMPARE(preferences().getStringList(Keys::kSavedPlaylistUsers), QStringList{other.toJsonString()});
    // Once no entry uses the key, its password must not remain in the credential store, while the
    // other entry's is untouched.
    QVERIFY(!m_platform->credentials.secrets.contains(twin.userKey()));
    QCOMPARE(m_platform->credentials.secrets.value(other.userKey()), QStringLiteral("pw"));
}

void UsersListControllerTest::deletingTheSelectedEntryClearsTheSelectionButKeepsTheAccount_data()
{
    QTest::addColumn<int>("deletedRow");
    QTest::addColumn<bool>("selectionCleared");
    QTest::newRow("the selected entry") << 0 << true;
    QTest::newRow("another entry") << 1 << false;
}

void UsersListControllerTest::deletingTheSelectedEntryClearsTheSelectionButKeepsTheAccount()
{
    QFETCH(int, deletedRow);
    QFETCH(bool, selectionCleared);
    const SavedPlaylistUser selected =
        providerEntry(QStringLiteral("Selected"), QStringLiteral("alice"), QStringLiteral("s3cret"));
    const SavedPlaylistUser other =
        providerEntry(QStringLiteral("Other"), QStringLiteral("bob"), QStringLiteral("pw"));
    storeEntries({selected, other});
    store(Keys::kSelectedUserKey, selected.userKey());
    // Older keys that also describe the selected playlist. Each gets a value, so that its removal,
    // or its survival, can be seen.
    for (const QLatin1String key : Keys::kLegacyPlaylistKeys)
        store(key, QStringLiteral("old"));
    store(Keys::kActiveHost, QStringLiteral("http://host.example:8080"));
    storeCurrentAccount(Json::object(), QStringLiteral("demo"));
    // Taken before the deletion and compared as a whole afterwards, so any change to the stored
    // account would show.
    const auto currentAccount = preferences().getString(Keys::kCurrentUser);
    openScreen();

    m_controller->deleteUser(deletedRow);
    // deleteUser works on after it returns, so the row count is polled before storage is read.
    QTRY_COMPARE(m_controller->users()->rowCount(), 1);

    QCOMPARE(preferences().contains(Keys::kSelectedUserKey), !selectionCleared);
    // These keys share the selection's fate: all are gone after row 0 was deleted, all are still
    // there after row 1.
    for (const QLatin1String key : Keys::kLegacyPlaylistKeys)
        QVERIFY2(preferences().contains(key) == !selectionCleared, key.data());
    QCOMPARE(m_controller->selectedKey().isEmpty(), selectionCleared);
    // The remaining row is `other` in the first case, which must not inherit the selection, and
    // `selected` in the second, which must keep it.
    QCOMPARE(role(m_controller->users(), 0, SavedPlaylistsModel::IsSelectedRole).toBool(), !selectionCleared);
    // The account stays signed in, with the host other screens play from.
    QCOMPARE(preferences().getString(Keys::kCurrentUser), currentAccount);
    QCOMPARE(preferences().getString(Keys::kActiveHost), QStringLiteral("http://host.example:8080"));
}

void UsersListControllerTest::addingReloadsOnceTheLoginScreenLeaves()
{
    storeEntries({providerEntry(QStringLiteral("First"), QStringLiteral("alice"), QStringLiteral("s3cret"))});
    openScreen();

    m_controller->addPlaylist();
    m_controller->addPlaylist(); // a second press while the login screen is open opens nothing more
    // Settings, list and login make 3; a second login screen would make 4.
    QCOMPARE(m_navigator->depth(), 3);
    QCOMPARE(m_navigator->pages().last().url, Pages::login());

    storeEntries({providerEntry(QStringLiteral("First"), QStringLiteral("alice"), QStringLiteral("s3cret")),
                  providerEntry(QStringLiteral("Second"), QStringLiteral("bob"), QStringLiteral("pw"))});
    // A stored change alone doesn't alter the shown list. The second entry appears only through
    // the reload after the login screen has gone.
    QCOMPARE(m_controller->users()->rowCount(), 1);
    m_navigator->pop();

    // The reload started by the pop runs asynchronously, so the new count is polled.
    QTRY_COMPARE(m_controller->users()->rowCount(), 2);
    QCOMPARE(m_navigator->pages().last().url, Pages::usersList());
}

QTEST_MAIN(UsersListControllerTest)
#include "tst_users_list_controller.moc"
