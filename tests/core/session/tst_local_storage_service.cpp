/*
 * Signs accounts in and out through LocalStorageService on a fake platform, then checks three
 * places: the preference records, the credential store and the process-wide AccountAccess state.
 * Most tests either seed a record with store() and read it back through the service, or save a
 * login result and inspect the raw text with stored(). A save runs under AccountWriteLock: it asks
 * the caller's check, stores the password and the records, asks again, and then approves access.
 * The service object is shared by the tests, so init() gives it a fresh platform and an ended
 * session before each one.
 */
#include "AccountsTestSupport.h"

#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/AccountWriteLock.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace AccountsTestSupport;
using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;

namespace {

} // namespace

// The service is a plain member, built once with the fixture and before a platform exists. It
// therefore has to find its stores when it is called, not when it is constructed.
class LocalStorageServiceTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each test function, and around each row of a
    // data-driven one, so no row sees records left by the row before.
    void init();
    void cleanup();

    void savedRecordsKeepThePasswordOnlyInTheCredentialStore();
    void readersReturnWhatWasSaved();
    void unreadableCurrentUserReadsAsNone_data();
    void unreadableCurrentUserReadsAsNone();
    void storedServerDetailsAreNormalisedOnRead_data();
    void storedServerDetailsAreNormalisedOnRead();
    void storedUserDataFormatsAreNormalisedOnRead();
    void signingInOverAnotherAccountRecordsTheCatalogueOwner_data();
    void signingInOverAnotherAccountRecordsTheCatalogueOwner();
    void savedUsersKeepOneEntryPerIdentityNewestLast();
    void resultWithoutSuccessOrRecordsWritesNothing_data();
    void resultWithoutSuccessOrRecordsWritesNothing();
    void commitCheck_data();
    void commitCheck();
    void writersRunOneAtATimeInArrivalOrder();
    void failingWritersReleaseTheLock();
    void credentialFailureStopsBeforeTheRecord();
    void clearCurrentUserEndsAccessAtOnceAndKeepsTheRest();
    void legacyPasswordInCurrentUserIsUsedAndMoved();
    void legacyPasswordStaysWhenTheCredentialStoreFails();
    void legacyPasswordInSavedUsersLeavesWithTheNextSignIn_data();
    void legacyPasswordInSavedUsersLeavesWithTheNextSignIn();
    void initialDataLoadedFlag();

private:
    FakePreferencesStore& preferences() { return *m_platform->preferences; }
    // Writes raw text past the service, which is how the tests plant old or damaged records. The
    // write is awaited, so the record is in place when the next line runs.
    void store(QLatin1String name, const QString& text) { awaitTask(preferences().setString(name, text)); }
    // Gives a missing record a visible text, so a failed comparison shows that the record was
    // absent and not merely blank.
    QString stored(QLatin1String name)
    {
        return preferences().getString(name).value_or(QStringLiteral("<absent>"));
    }

    std::unique_ptr<FakePlatform> m_platform;
    LocalStorageService m_service;
};

// The Json columns in the data tables need this metatype. It has to stand at global scope and
// before the first addColumn<Json>() or QFETCH(Json, ...). Json is an alias of the declared type,
// so one declaration covers both names.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

void LocalStorageServiceTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // AccountAccess is a singleton that outlives the platform. Without this, an identity approved
    // by an earlier test would still be there, and the comparisons with a default
    // AccountAccessState would fail.
    AccountAccess::instance().endSession();
}

void LocalStorageServiceTest::cleanup()
{
    // The lock is shared by the whole process. A writer that ended without releasing it would
    // leave the writers of later tests waiting, so the test that caused it is made to fail here.
    QVERIFY(!AccountWriteLock::shared().isHeld());
    // Destroying the old platform here means two never exist together: the assignment in init()
    // builds the new one before it would destroy a previous one.
    m_platform.reset();
}

// Pins the exact text of the records, key order included, so a change to the stored format shows
// up here. The spaces in " user " show that the account record holds the trimmed name while the
// user data keeps the name as it was given.
void LocalStorageServiceTest::savedRecordsKeepThePasswordOnlyInTheCredentialStore()
{
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral(" user "), QStringLiteral("s3cr3t-Pa55"));
    awaitTask(m_service.saveLoginResult(success(item)));

    // serverDetails carries its maps and lists under both capitalised and lower-case keys,
    // although the Star item needs just one form. Readers of either spelling find their data, so
    // dropping one form changes the stored format.
    const QString currentUser =
        R"({"name":"Playlist star","userName":"user","serverName":"Server","serverDetails":{"Hosts":{"main":)"
        R"("http://host:8080"},"Name":"Star","Colors":{},"Offers":[],"offers":[],"hosts":{"main":"http://host:8080"},)"
        R"("colors":{}},"dnsUrl":"http://host:8080","selected":true,"providerCode":"star","accountType":"providerCode",)"
        R"("streamType":"m3u_plus","expiration":"1900000000","serverIcon":"","themeColorHex":"","darkColorHex":""})";
    QCOMPARE(stored(Keys::kCurrentUser), currentUser);
    const QString userData =
        R"({"user_info":{"username":" user ","message":"","host":"","auth":"1","status":"Active",)"
        R"("exp_date":"1900000000","is_trial":"","active_cons":"","created_at":"",)"
        R"("max_connections":"","allowed_output_formats":["ts","m3u8"]}})";
    QCOMPARE(stored(Keys::kUserData), userData);
    QCOMPARE(stored(Keys::kActiveHost), QStringLiteral("http://host:8080"));
    QCOMPARE(stored(Keys::kPlayerApiUrl), QStringLiteral("http://host:8080/player_api.php"));
    // The saved list holds the very same record text as the current user, wrapped in brackets
    // because this is the first account.
    QCOMPARE(stored(Keys::kSavedUsers), QLatin1Char('[') + currentUser + QLatin1Char(']'));

    // Searching the stored texts as a whole also catches a password that slipped into a record not
    // compared above. The odd spelling of the password keeps an accidental match unlikely.
    QVERIFY(!everyStoredText(preferences()).contains(QStringLiteral("s3cr3t-Pa55")));
    QCOMPARE(m_platform->credentials.secrets.value(accountIdentity(item)), QStringLiteral("s3cr3t-Pa55"));
}

void LocalStorageServiceTest::readersReturnWhatWasSaved()
{
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    awaitTask(m_service.saveLoginResult(success(item)));

    const auto current = awaitTask(m_service.getCurrentUser());
    QVERIFY(current);
    // The record holds no password, so this value shows that getCurrentUser() joins the record
    // with the secret stored under the account's identity.
    QCOMPARE(current->password, QStringLiteral("pw"));
    QCOMPARE(current->userName, QStringLiteral("user"));
    QCOMPARE(current->accountType, std::optional(AccountType::providerCode));
    QCOMPARE(accountIdentity(*current), accountIdentity(item));

    const auto data = awaitTask(m_service.getUserData());
    QVERIFY(data);
    // The user data has no password either, and here the reader leaves the field blank instead of
    // filling it from the credential store.
    QCOMPARE(data->userInfo.password, QString());
    QCOMPARE(data->userInfo.allowedOutputFormats, (QStringList{"ts", "m3u8"}));

    store(Keys::kActiveHost, QStringLiteral("HOST:80/live/"));
    store(Keys::kPlayerApiUrl, QStringLiteral("host:8080"));
    QCOMPARE(awaitTask(m_service.getActiveHost()), std::optional<QString>(QStringLiteral("http://host")));
    QCOMPARE(awaitTask(m_service.getPlayerApiUrl()),
             std::optional<QString>(QStringLiteral("http://host:8080/player_api.php")));
}

void LocalStorageServiceTest::unreadableCurrentUserReadsAsNone_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("not json") << "{name:";
    // This row and the next are valid JSON but not objects, so a successful parse is not enough
    // for a record to count as readable.
    QTest::newRow("json array") << "[1,2]";
    QTest::newRow("json text") << R"("user")";
}

void LocalStorageServiceTest::unreadableCurrentUserReadsAsNone()
{
    QFETCH(QString, text);
    store(Keys::kCurrentUser, text);
    store(Keys::kUserData, text);
    QVERIFY(!awaitTask(m_service.getCurrentUser()));
    QVERIFY(!awaitTask(m_service.getUserData()));
    // No host or address was stored in this test, so these two lines cover the plain absent case:
    // the readers answer with an empty optional and do not throw.
    QVERIFY(!awaitTask(m_service.getActiveHost()));
    QVERIFY(!awaitTask(m_service.getPlayerApiUrl()));
}

void LocalStorageServiceTest::storedServerDetailsAreNormalisedOnRead_data()
{
    // Key order matters in the expected column. Keys already in the details keep their place, and
    // the missing ones are appended in the order Hosts, Colors, Offers, offers, hosts, colors.
    QTest::addColumn<Json>("details");
    QTest::addColumn<Json>("expected");

    QTest::newRow("Hosts as text becomes a default entry under both forms")
        << Json{{"Hosts", " http://h:1 "}}
        << Json{{"Hosts", {{"default", " http://h:1 "}}},
                {"Colors", Json::object()},
                {"Offers", Json::array()},
                {"offers", Json::array()},
                {"hosts", {{"default", " http://h:1 "}}},
                {"colors", Json::object()}};
    // Blank text counts as no host at all, so it gives an empty map and not a "default" entry made
    // of spaces.
    QTest::newRow("blank Hosts text becomes an empty map")
        << Json{{"Hosts", "  "}}
        << Json{{"Hosts", Json::object()}, {"Colors", Json::object()}, {"Offers", Json::array()},
                {"offers", Json::array()}, {"hosts", Json::object()},  {"colors", Json::object()}};
    // A null Hosts does not hide a filled hosts. Values that are not text are written out as JSON,
    // so 8080 becomes "8080" and null becomes the four-letter text "null".
    QTest::newRow("null Hosts falls to hosts, values become texts")
        << Json{{"Hosts", nullptr}, {"hosts", {{"a", 8080}, {"b", nullptr}}}}
        << Json{{"Hosts", {{"a", "8080"}, {"b", "null"}}},
                {"hosts", {{"a", "8080"}, {"b", "null"}}},
                {"Colors", Json::object()},
                {"Offers", Json::array()},
                {"offers", Json::array()},
                {"colors", Json::object()}};
    // From a map of offers only the values are kept, in their order: {"x": "10% off", "y": 5}
    // becomes ["10% off", "5"], and the keys x and y are gone.
    QTest::newRow("lower-case colors copied to Colors, Offers map gives its values")
        << Json{{"colors", {{"Theme", "#111111"}}}, {"Offers", {{"x", "10% off"}, {"y", 5}}}}
        << Json{{"colors", {{"Theme", "#111111"}}},
                {"Offers", Json::array({"10% off", "5"})},
                {"Hosts", Json::object()},
                {"Colors", {{"Theme", "#111111"}}},
                {"offers", Json::array({"10% off", "5"})},
                {"hosts", Json::object()}};
    QTest::newRow("other keys stay") << Json{{"code", "star"}, {"allowDownload", true}}
                                     << Json{{"code", "star"},          {"allowDownload", true},
                                             {"Hosts", Json::object()}, {"Colors", Json::object()},
                                             {"Offers", Json::array()}, {"offers", Json::array()},
                                             {"hosts", Json::object()}, {"colors", Json::object()}};
}

void LocalStorageServiceTest::storedServerDetailsAreNormalisedOnRead()
{
    QFETCH(Json, details);
    QFETCH(Json, expected);
    // The other fields are just enough to make a readable account record; the details under test
    // are the part that varies.
    const Json record{{"name", "n"}, {"userName", "u"}, {"serverDetails", details}, {"providerCode", "c"}};
    store(Keys::kCurrentUser, QString::fromStdString(record.dump()));

    const auto current = awaitTask(m_service.getCurrentUser());
    QVERIFY(current && current->serverDetails);
    // Comparing the dumped texts makes key order part of the check and prints both sides when a
    // row fails.
    QCOMPARE(QString::fromStdString(current->serverDetails->dump()), QString::fromStdString(expected.dump()));
}

void LocalStorageServiceTest::storedUserDataFormatsAreNormalisedOnRead()
{
    // Two deviations in one record: auth is a number and becomes the text "1", and the formats are
    // a map whose values become the list, so {"a":"ts"} gives ["ts"].
    const QString userData = R"({"user_info":{"auth":1,"allowed_output_formats":{"a":"ts"}}})";
    store(Keys::kUserData, userData);
    const auto data = awaitTask(m_service.getUserData());
    QVERIFY(data);
    QCOMPARE(data->userInfo.auth, QStringLiteral("1"));
    QCOMPARE(data->userInfo.allowedOutputFormats, QStringList{QStringLiteral("ts")});
}

void LocalStorageServiceTest::signingInOverAnotherAccountRecordsTheCatalogueOwner_data()
{
    // A blank ownerBefore means that no owner is planted, and a blank ownerAfter means that the
    // record must still be missing afterwards.
    QTest::addColumn<bool>("previousAccount");
    QTest::addColumn<QString>("ownerBefore");
    QTest::addColumn<QString>("ownerAfter"); // "A": the previous account's identity

    QTest::newRow("absent owner becomes the replaced account") << true << ""
                                                               << "A";
    QTest::newRow("a recorded owner stays") << true << "someone"
                                            << "someone";
    QTest::newRow("without a current account the owner stays absent") << false << ""
                                                                      << "";
}

void LocalStorageServiceTest::signingInOverAnotherAccountRecordsTheCatalogueOwner()
{
    QFETCH(bool, previousAccount);
    QFETCH(QString, ownerBefore);
    QFETCH(QString, ownerAfter);
    const SaveUserItem a = providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("pa"));
    const SaveUserItem b = providerItem(QStringLiteral("b"), QStringLiteral("user"), QStringLiteral("pb"));
    // This sign-in meets a fresh store with no current account, so by the third row's rule it
    // records no owner itself. What is found later comes from the line below or from signing in b.
    if (previousAccount)
        awaitTask(m_service.saveLoginResult(success(a)));
    if (!ownerBefore.isEmpty())
        store(Keys::kCatalogAccountKey, ownerBefore);

    awaitTask(m_service.saveLoginResult(success(b)));

    // Read straight from the store as an optional, because stored() would turn a missing owner
    // into a text.
    const auto owner = preferences().getString(Keys::kCatalogAccountKey);
    if (ownerAfter.isEmpty())
        QVERIFY(!owner);
    else
        QCOMPARE(*owner, ownerAfter == QLatin1String("A") ? accountIdentity(a) : ownerAfter);
    QCOMPARE(accountIdentity(*awaitTask(m_service.getCurrentUser())), accountIdentity(b));
}

// Follows the list through three sign-ins. The planted list drops 7 and "text", since they are not
// objects, and keeps "other". It then grows to other, a, b; saving a again under a new name
// removes its old entry and appends the new one, giving other, b, Renamed.
void LocalStorageServiceTest::savedUsersKeepOneEntryPerIdentityNewestLast()
{
    const QString savedUsers = R"([7,"text",{"userName":"other","providerCode":"x"}])";
    store(Keys::kSavedUsers, savedUsers);
    const SaveUserItem first =
        providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("p1"));
    // Differs from first in name alone, so the display name is shown to play no part in deciding
    // whether two entries are the same account.
    SaveUserItem again = first;
    again.name = QStringLiteral("Renamed");
    awaitTask(m_service.saveLoginResult(success(first)));
    awaitTask(m_service.saveLoginResult(
        success(providerItem(QStringLiteral("b"), QStringLiteral("user"), QStringLiteral("p")))));
    awaitTask(m_service.saveLoginResult(success(again)));

    const Json saved = Json::parse(stored(Keys::kSavedUsers).toStdString());
    QStringList names;
    // The planted entry has no name, so it appears as "?" in the list of names.
    for (const Json& element : saved)
        names.append(QString::fromStdString(element.value("name", std::string("?"))));
    QCOMPARE(names, (QStringList{"?", "Playlist b", "Renamed"}));
    QCOMPARE(QString::fromStdString(saved[0]["userName"].get<std::string>()), QStringLiteral("other"));

    // A list that cannot be parsed does not block the sign-in: it is replaced by a new list
    // holding just the account being saved.
    store(Keys::kSavedUsers, QStringLiteral("not json"));
    awaitTask(m_service.saveLoginResult(success(first)));
    QCOMPARE(Json::parse(stored(Keys::kSavedUsers).toStdString()).size(), 1u);
}

void LocalStorageServiceTest::resultWithoutSuccessOrRecordsWritesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("failure") << 0;
    QTest::newRow("blocked failure") << 1;
}

void LocalStorageServiceTest::resultWithoutSuccessOrRecordsWritesNothing()
{
    QFETCH(int, kind);
    // Kind 1 passes true and kind 0 passes false, so both forms of failure go through the same
    // expectations.
    awaitTask(m_service.saveLoginResult(AuthResult::failure(kind == 1)));
    // The platform is new for each row, so the count covers this call alone. Counting writes also
    // catches a record written and then removed again.
    QCOMPARE(preferences().writeCount, 0);
    QVERIFY(m_platform->credentials.secrets.isEmpty());
    QCOMPARE(AccountAccess::instance().state(), AccountAccessState());
}

void LocalStorageServiceTest::commitCheck_data()
{
    QTest::addColumn<QList<bool>>("answers"); // the check's answers in the order it is asked
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("approved");
    QTest::addColumn<int>("questions");

    QTest::newRow("false at the first check writes nothing") << QList<bool>{false} << false << false << 1;
    // The second answer comes after the records are written. A false there withholds access but
    // does not undo the writes, so the account is stored and not approved.
    QTest::newRow("turning false before approval keeps the records")
        << QList<bool>{true, false} << true << false << 2;
    QTest::newRow("true at both checks approves") << QList<bool>{true, true} << true << true << 2;
}

void LocalStorageServiceTest::commitCheck()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, written);
    QFETCH(bool, approved);
    QFETCH(int, questions);
    const SaveUserItem item = providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("p"));
    AccountAccess& access = AccountAccess::instance();
    // The singleton lives on between rows, so the generation is compared with its value at the
    // start of the row and not with a fixed number.
    const int generation = access.generation();

    int asked = 0;
    // Questions beyond the list are answered true and still counted, so an unexpected third
    // question fails the comparison of asked with questions instead of reading out of range. The
    // reference captures are sound because the save is awaited before the locals go.
    awaitTask(m_service.saveLoginResult(success(item), [&] { return answers.value(asked++, true); }));

    QCOMPARE(asked, questions);
    QCOMPARE(preferences().contains(Keys::kCurrentUser), written);
    QCOMPARE(preferences().contains(Keys::kSavedUsers), written);
    QCOMPARE(access.identity(), approved ? accountIdentity(item) : QString());
    // A validation's approval never starts a new sign-in generation.
    QCOMPARE(access.generation(), generation);
}

// Holds the store's writes so that one writer stops in the middle of its work, queues three more
// behind it, and then checks that they finish one after the other.
void LocalStorageServiceTest::writersRunOneAtATimeInArrivalOrder()
{
    QStringList order;
    const auto logging = [&order](const QString& name) {
        // The returned check copies name, because the outer parameter is gone when the service
        // asks, but refers to order, which therefore has to outlive the four tasks below.
        return [&order, name] {
            order.append(name);
            return true;
        };
    };
    const SaveUserItem a = providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("pa"));
    const SaveUserItem b = providerItem(QStringLiteral("b"), QStringLiteral("user"), QStringLiteral("pb"));
    const SaveUserItem c = providerItem(QStringLiteral("c"), QStringLiteral("user"), QStringLiteral("pc"));
    const SaveUserItem d = providerItem(QStringLiteral("d"), QStringLiteral("user"), QStringLiteral("pd"));
    // Puts an account in place first, so that there is an approved identity to lose when the state
    // is compared below.
    awaitTask(m_service.saveLoginResult(success(a)));
    QCOMPARE(AccountAccess::instance().identity(), accountIdentity(a));

    preferences().holdWrites();
    // A call starts working before it is awaited. This one takes the lock, asks its check once and
    // stops at its first held write; the three calls after it find the lock taken and queue.
    auto first = m_service.saveLoginResult(success(b), logging(QStringLiteral("b")));
    auto second = m_service.saveLoginResult(success(c), logging(QStringLiteral("c")));
    auto clearing = m_service.clearCurrentUser();
    auto third = m_service.saveLoginResult(success(d), logging(QStringLiteral("d")));

    QCOMPARE(order, QStringList{"b"});
    QCOMPARE(preferences().heldWrites(), 1);
    // The three waiting are c, the clearing and d. Their position is fixed by the order of the
    // calls, not by the order in which they are awaited below.
    QCOMPARE(AccountWriteLock::shared().waitingCount(), 3);
    // Playback stops being allowed before any pending write has run.
    QCOMPARE(AccountAccess::instance().state(), AccountAccessState());

    // From here b can finish and hand the lock on. Awaiting a task before this point would wait
    // for a write that is still held.
    preferences().releaseWrites();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    awaitTask(std::move(clearing));
    awaitTask(std::move(third));

    // Each writer asks its check at its start and before approving, never interleaved with another.
    QCOMPARE(order, (QStringList{"b", "b", "c", "c", "d", "d"}));
    // The clearing ran after c and before d: d is current, and a, b, c, d are all in the saved list.
    QCOMPARE(accountIdentity(*awaitTask(m_service.getCurrentUser())), accountIdentity(d));
    // Four entries, although a clearing ran in between: clearCurrentUser() leaves the saved list
    // alone.
    QCOMPARE(Json::parse(stored(Keys::kSavedUsers).toStdString()).size(), 4u);
}

// Covers two ways for a writer to fail, an exception from the caller's check and a store that
// refuses to write. In both cases the next writer must still get its turn.
void LocalStorageServiceTest::failingWritersReleaseTheLock()
{
    const SaveUserItem a = providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("pa"));
    const SaveUserItem b = providerItem(QStringLiteral("b"), QStringLiteral("user"), QStringLiteral("pb"));
    const SaveUserItem c = providerItem(QStringLiteral("c"), QStringLiteral("user"), QStringLiteral("pc"));

    // Keeps the first writer busy, so the failing one has to queue and throws while another writer
    // is already waiting behind it.
    preferences().holdWrites();
    auto first = m_service.saveLoginResult(success(a));
    auto failing =
        m_service.saveLoginResult(success(b), []() -> bool { throw std::runtime_error("screen gone"); });
    auto last = m_service.saveLoginResult(success(c));
    preferences().releaseWrites();

    awaitTask(std::move(first));
    // The exception is kept in the task and comes out where the task is awaited. The call that
    // created it returned normally.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(std::move(failing)));
    // This completes only if the throwing writer gave up the lock on its way out; otherwise the
    // test would hang here.
    awaitTask(std::move(last));
    QCOMPARE(accountIdentity(*awaitTask(m_service.getCurrentUser())), accountIdentity(c));

    // A store that cannot persist: the failure reaches the caller, the lock is free for the next one.
    preferences().failWrites = true;
    QVERIFY_THROWS_EXCEPTION(PreferencesError, awaitTask(m_service.saveLoginResult(success(a))));
    QVERIFY(!AccountWriteLock::shared().isHeld());
    preferences().failWrites = false;
    // The same account can be saved once the store works again, so the failed attempt left nothing
    // behind that blocks a retry.
    awaitTask(m_service.saveLoginResult(success(a)));
    QCOMPARE(accountIdentity(*awaitTask(m_service.getCurrentUser())), accountIdentity(a));
}

// Fixes the order inside a save: the password goes to the credential store before the account
// record is written. In the reverse order a failure would leave a current account whose password
// was never stored.
void LocalStorageServiceTest::credentialFailureStopsBeforeTheRecord()
{
    m_platform->credentials.failing = true;
    const SaveUserItem a = providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("pa"));
    QVERIFY_THROWS_EXCEPTION(CredentialStoreError, awaitTask(m_service.saveLoginResult(success(a))));
    QVERIFY(!preferences().contains(Keys::kCurrentUser));
    QCOMPARE(AccountAccess::instance().state(), AccountAccessState());
}

void LocalStorageServiceTest::clearCurrentUserEndsAccessAtOnceAndKeepsTheRest()
{
    const SaveUserItem a = providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("pa"));
    awaitTask(m_service.saveLoginResult(success(a)));
    // Signing in to a fresh store records no owner, so one is planted here. Without it and the
    // flag on the next line, the check of the records that must survive would have nothing to
    // find.
    store(Keys::kCatalogAccountKey, accountIdentity(a));
    awaitTask(m_service.markInitialDataLoaded());
    QCOMPARE(AccountAccess::instance().identity(), accountIdentity(a));

    awaitTask(m_service.clearCurrentUser());

    QCOMPARE(AccountAccess::instance().state(), AccountAccessState());
    // These four describe the signed-in account and go together. The key is passed as the message,
    // so a failure says which record was left.
    for (QLatin1String name : {Keys::kCurrentUser, Keys::kUserData, Keys::kActiveHost, Keys::kPlayerApiUrl})
        QVERIFY2(!preferences().contains(name), name.data());
    for (QLatin1String name : {Keys::kSavedUsers, Keys::kCatalogAccountKey, Keys::kInitialDataLoaded})
        QVERIFY2(preferences().contains(name), name.data());
    // The saved list still offers this account, so its password stays in the credential store as
    // well.
    QCOMPARE(m_platform->credentials.secrets.value(accountIdentity(a)), QStringLiteral("pa"));
}

// Reading has a side effect here: getCurrentUser() moves a password found in the record to the
// credential store and rewrites the record without it.
void LocalStorageServiceTest::legacyPasswordInCurrentUserIsUsedAndMoved()
{
    const QString legacy =
        R"({"name":"n","userName":"user","password":"old-pw","serverName":"s","providerCode":"a"})";
    store(Keys::kCurrentUser, legacy);
    const auto current = awaitTask(m_service.getCurrentUser());
    QVERIFY(current);
    QCOMPARE(current->password, QStringLiteral("old-pw"));
    QCOMPARE(m_platform->credentials.secrets.value(accountIdentity(*current)), QStringLiteral("old-pw"));
    QVERIFY(!stored(Keys::kCurrentUser).contains(QStringLiteral("password")));
    // The record no longer holds the password, so the second read has to take it from the
    // credential store. That makes it a check of the move and not a repeat of the first read.
    QCOMPARE(awaitTask(m_service.getCurrentUser())->password, QStringLiteral("old-pw"));
}

// The other half of the move: a failing credential store does not fail the read, and the record
// stays as it was, character for character. Removing the password from it first would lose the
// only copy.
void LocalStorageServiceTest::legacyPasswordStaysWhenTheCredentialStoreFails()
{
    const QString legacy =
        QString::fromUtf8(R"({"name":"n","userName":"user","password":"old-pw","providerCode":"a"})");
    store(Keys::kCurrentUser, legacy);
    m_platform->credentials.failing = true;
    const auto current = awaitTask(m_service.getCurrentUser());
    QVERIFY(current);
    QCOMPARE(current->password, QStringLiteral("old-pw"));
    QCOMPARE(stored(Keys::kCurrentUser), legacy);
}

void LocalStorageServiceTest::legacyPasswordInSavedUsersLeavesWithTheNextSignIn_data()
{
    // A blank inStore means that no secret is planted before the sign-in.
    QTest::addColumn<QString>("inStore");
    QTest::addColumn<QString>("expected");

    QTest::newRow("moved to an empty store") << QString() << QStringLiteral("old-pw");
    // When both places hold a password, the credential store wins: "old-pw" is dropped from the
    // list and "newer-pw" is not overwritten.
    QTest::newRow("the store's newer copy stays") << QStringLiteral("newer-pw") << QStringLiteral("newer-pw");
}

void LocalStorageServiceTest::legacyPasswordInSavedUsersLeavesWithTheNextSignIn()
{
    QFETCH(QString, inStore);
    QFETCH(QString, expected);
    const QString legacy = R"([{"name":"n","userName":"old","password":"old-pw","providerCode":"x"}])";
    store(Keys::kSavedUsers, legacy);
    // The identity is computed from the parsed record itself, so the secret is planted and looked
    // up under the key that belongs to that entry.
    const QString legacyIdentity =
        accountIdentity(SaveUserItem::fromJson(Json::parse(legacy.toStdString())[0]));
    if (!inStore.isEmpty())
        m_platform->credentials.secrets.insert(legacyIdentity, inStore);

    // The account signing in is a different one. Rewriting the saved list is what takes the old
    // entry's password out, whoever signs in.
    awaitTask(m_service.saveLoginResult(
        success(providerItem(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("pa")))));

    const Json saved = Json::parse(stored(Keys::kSavedUsers).toStdString());
    QCOMPARE(saved.size(), 2u);
    for (const Json& element : saved)
        QVERIFY2(!element.contains("password"), element.dump().c_str());
    QCOMPARE(QString::fromStdString(saved[0]["userName"].get<std::string>()), QStringLiteral("old"));
    // The key was checked above; this looks for the value, which could have ended up under another
    // name or in another record.
    QVERIFY(!everyStoredText(preferences()).contains(QStringLiteral("old-pw")));
    QCOMPARE(m_platform->credentials.secrets.value(legacyIdentity), expected);
}

void LocalStorageServiceTest::initialDataLoadedFlag()
{
    // A flag that was never written reads as false and not as an error.
    QVERIFY(!awaitTask(m_service.isInitialDataLoaded()));
    awaitTask(m_service.markInitialDataLoaded());
    QVERIFY(awaitTask(m_service.isInitialDataLoaded()));
}

// A core application is enough, since these tests open no window. The generated file included
// after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(LocalStorageServiceTest)
#include "tst_local_storage_service.moc"
