/*
 * Exercises how a saved playlist account is read from JSON, written back, turned into a key and
 * kept in a stored list, with its password held apart in a credential store. A new FakePlatform
 * stands behind each test: the list tests seed its preferences under kListKey, run load() or
 * store() through awaitTask, and then look straight into the fake preferences and secrets. The key
 * of an entry, code|user|host, ties its record in the list to its secret. The tests of a single
 * entry go through fromJson(), fromJsonString() and toJsonString() and leave the fakes alone.
 */
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/SavedPlaylistUser.h"
#include "core/accounts/SavedPlaylistUsers.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>

#include <memory>

using Json = nlohmann::ordered_json;
using SavedPlaylistUsers::StoredForm;

// Makes the type known to the meta-type system, so that addColumn<Json> and QFETCH can carry it
// inside a QVariant.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

namespace {

// Both stored forms, a string list and one JSON text, live under this one key. The tests tell them
// apart by which getter returns a value.
const QString kListKey = QString(AccountPreferenceKeys::kSavedPlaylistUsers);

QString text(const Json& object)
{
    return QString::fromStdString(object.dump());
}

// Builds a record with neither a password nor an accountType. A test that needs a legacy record
// adds "password" itself. The three arguments are the parts that make up the key.
Json entryObject(const QString& code, const QString& user, const QString& host)
{
    return Json{{"playlistName", "List"},           {"username", user.toStdString()},
                {"portalCode", code.toStdString()}, {"activeHost", host.toStdString()},
                {"streamType", "m3u_plus"},         {"serverDetails", Json::object()}};
}

} // namespace

class SavedPlaylistUserTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reading_data();
    void reading();
    void storedObjectHasNoPassword();
    void keysJoinTheFieldsUntrimmed();
    void readingTheList_data();
    void readingTheList();
    void legacyPasswordIsUsedAndMovedInEitherForm_data();
    void legacyPasswordIsUsedAndMovedInEitherForm();
    void passwordComesFromTheCredentialStore();
    void storingMovesPasswordsAndForgetsRemovedEntries();

private:
    std::unique_ptr<FakePlatform> m_platform;
};

void SavedPlaylistUserTest::init()
{
    // Qt Test calls init() before each test function and each data row, so no row sees preferences
    // or secrets left by the one before.
    m_platform = std::make_unique<FakePlatform>();
}

void SavedPlaylistUserTest::cleanup()
{
    // Without this reset, the assignment in init() would build the next FakePlatform while the old
    // one was still alive, because unique_ptr destroys the old object only after the new one
    // exists.
    m_platform.reset();
}

void SavedPlaylistUserTest::reading_data()
{
    QTest::addColumn<Json>("stored");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("dark");

    QTest::newRow("dotted code without a stored kind is direct, with direct colours over the stored texts")
        << Json{{"portalCode", "1.2.3.4:80"}, {"themeColorHex", "#00FF00"}, {"darkColorHex", "#001100"}}
        << true << "#FF3008"
        << "#2A0402";
    // The stored kind turns isDirect() to false, yet the expected colours are still the direct
    // pair. Colours follow the form of the code, not the stored kind.
    QTest::newRow("stored providerCode kind overrides the address test")
        << Json{{"portalCode", "host:8080"}, {"accountType", "providerCode"}} << false << "#FF3008"
        << "#2A0402";
    // The two colours are resolved separately. Colors holds a Theme, which beats #654321, but no
    // Dark, so the dark colour falls back to the stored #0A0B0C.
    QTest::newRow("a provider's own colour wins over the stored text")
        << Json{{"portalCode", "star"},
                {"serverDetails", {{"Colors", {{"Theme", "#123456"}}}}},
                {"themeColorHex", "#654321"},
                {"darkColorHex", "#0A0B0C"}}
        << false << "#123456"
        << "#0A0B0C";
    // The three-digit short form is not accepted, and the result is an empty text rather than the
    // raw input.
    QTest::newRow("invalid stored colour text gives nothing")
        << Json{{"portalCode", "star"}, {"themeColorHex", "#123"}} << false << ""
        << "";
    // "DirectUrl" differs from the stored spelling "directUrl" in its first letter, so it is
    // ignored and the code "star" decides, which gives false.
    QTest::newRow("kind in another letter case is not a kind")
        << Json{{"portalCode", "star"}, {"accountType", "DirectUrl"}} << false << ""
        << "";
    QTest::newRow("server details that are not a map")
        << Json{{"portalCode", "star"}, {"serverDetails", "x"}} << false << ""
        << "";
}

void SavedPlaylistUserTest::reading()
{
    QFETCH(Json, stored);
    QFETCH(bool, direct);
    QFETCH(QString, theme);
    QFETCH(QString, dark);
    const auto entry = SavedPlaylistUser::fromJsonString(text(stored));
    // A failed QVERIFY returns from the function, so the lines below never dereference an empty
    // result.
    QVERIFY(entry);
    QCOMPARE(entry->isDirect(), direct);
    QCOMPARE(entry->themeColorHex, theme);
    QCOMPARE(entry->darkColorHex, dark);
    // Holds for each row, including those without serverDetails and the one where it is the text
    // "x". Looking up a key in a JSON string would throw.
    QVERIFY(entry->serverDetails.is_object());
}

void SavedPlaylistUserTest::storedObjectHasNoPassword()
{
    SavedPlaylistUser entry;
    entry.playlistName = QStringLiteral("Home");
    entry.username = QStringLiteral("user");
    entry.password = QStringLiteral("pw-123");
    entry.portalCode = QStringLiteral("http://host:8080");
    entry.activeHost = QStringLiteral("http://host:8080");
    entry.streamType = QStringLiteral("m3u_plus");
    entry.serverName = QStringLiteral("Corvane");
    entry.expireDate = QStringLiteral("1900000000");
    // The whole text is compared, so the order of the keys counts as well. The password set above
    // must not appear, accountType is derived from the address in portalCode although the test
    // never sets it, and unset texts are written as "" instead of being left out.
    const QString expected = QString::fromUtf8(
        R"({"playlistName":"Home","username":"user","portalCode":"http://host:8080",)"
        R"("accountType":"directUrl","activeHost":"http://host:8080","streamType":"m3u_plus",)"
        R"("serverName":"Corvane","serverIcon":"","themeColorHex":"","darkColorHex":"",)"
        R"("expireDate":"1900000000","serverDetails":{}})");
    QCOMPARE(entry.toJsonString(), expected);
    QCOMPARE(entry.displayServerName(), QStringLiteral("Corvane"));
}

void SavedPlaylistUserTest::keysJoinTheFieldsUntrimmed()
{
    const auto one = SavedPlaylistUser::fromJson(
        entryObject(QStringLiteral(" star"), QStringLiteral("user "), QStringLiteral("http://a")));
    const auto two = SavedPlaylistUser::fromJson(
        entryObject(QStringLiteral(" star"), QStringLiteral("user "), QStringLiteral("http://b")));
    // The spaces in " star" and "user " must survive. A key that trimmed them would no longer
    // match a secret stored under the untrimmed one.
    QCOMPARE(one.userKey(), QStringLiteral(" star|user |http://a"));
    // The entries differ in the host alone, and that must be enough to keep their secrets apart.
    QVERIFY(one.userKey() != two.userKey());
}

void SavedPlaylistUserTest::readingTheList_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("expected");

    const QString first = text(entryObject(QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("h")));
    const QString second = text(entryObject(QStringLiteral("b"), QStringLiteral("u"), QStringLiteral("h")));
    // The elements are JSON texts, not objects, so the records are encoded twice in this form. The
    // reader has to undo only the outer array to return the same two texts.
    const Json array = Json::array({first.toStdString(), second.toStdString()});
    QTest::newRow("text list") << QVariant(QStringList{first, second}) << QStringList{first, second};
    QTest::newRow("one text holding a json array reads the same")
        << QVariant(text(array)) << QStringList{first, second};
    // From here on nothing usable is stored. Blank, wrongly shaped, broken and absent values must
    // all read as an empty list, without an error.
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << QStringList{};
    QTest::newRow("json object") << QVariant(QString::fromUtf8(R"({"a":1})")) << QStringList{};
    QTest::newRow("not json") << QVariant(QStringLiteral("[broken")) << QStringList{};
    QTest::newRow("absent") << QVariant() << QStringList{};
}

void SavedPlaylistUserTest::readingTheList()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, expected);
    FakePreferencesStore& preferences = *m_platform->preferences;
    // The type held by the QVariant selects the stored form. An invalid one, from the "absent"
    // row, writes nothing and leaves the key missing.
    if (stored.typeId() == QMetaType::QStringList)
        awaitTask(preferences.setStringList(kListKey, stored.toStringList()));
    else if (stored.isValid())
        awaitTask(preferences.setString(kListKey, stored.toString()));
    QCOMPARE(SavedPlaylistUsers::readTexts(preferences), expected);
}

void SavedPlaylistUserTest::legacyPasswordIsUsedAndMovedInEitherForm_data()
{
    QTest::addColumn<bool>("asOneText");
    QTest::newRow("text list") << false;
    QTest::newRow("one json text") << true;
}

void SavedPlaylistUserTest::legacyPasswordIsUsedAndMovedInEitherForm()
{
    QFETCH(bool, asOneText);
    Json legacy = entryObject(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("http://h"));
    legacy["password"] = "old-pw";
    const QString modern =
        text(entryObject(QStringLiteral("moon"), QStringLiteral("user"), QStringLiteral("http://h")));
    FakePreferencesStore& preferences = *m_platform->preferences;
    // The text form holds two entries. The list form gets a third element, "junk", to show what
    // happens to a text that is not an entry.
    if (asOneText)
        awaitTask(preferences.setString(kListKey, text(Json::array({legacy.dump(), modern.toStdString()}))));
    else
        awaitTask(preferences.setStringList(kListKey, {text(legacy), modern, QStringLiteral("junk")}));

    // load() does more than read: it returns the legacy password in the entry, puts it in the
    // credential store and rewrites the record without it.
    const QList<SavedPlaylistUser> entries = awaitTask(SavedPlaylistUsers::load());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].password, QStringLiteral("old-pw"));
    QCOMPARE(m_platform->credentials.secrets.value(QStringLiteral("star|user|http://h")),
             QStringLiteral("old-pw"));

    // The rewrite has to keep the form it found, so getStringList() has a value exactly when a
    // list was stored.
    QCOMPARE(preferences.getStringList(kListKey).has_value(), !asOneText);
    const QStringList texts = SavedPlaylistUsers::readTexts(preferences);
    // "junk" yields no entry above but stays in the preferences, hence three texts in list form
    // against two entries.
    QCOMPARE(texts.size(), asOneText ? 2 : 3);
    QVERIFY(!texts.join(QString()).contains(QStringLiteral("old-pw")));
    QCOMPARE(texts[1], modern);
}

void SavedPlaylistUserTest::passwordComesFromTheCredentialStore()
{
    const Json object =
        entryObject(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("http://h"));
    awaitTask(m_platform->preferences->setStringList(kListKey, {text(object)}));
    m_platform->credentials.secrets.insert(QStringLiteral("star|user|http://h"), QStringLiteral("kept"));
    QCOMPARE(awaitTask(SavedPlaylistUsers::load()).value(0).password, QStringLiteral("kept"));

    // The second load must still finish when the credential store fails. Its password is empty, so
    // the "kept" of the first load is not remembered between calls.
    m_platform->credentials.failing = true;
    QCOMPARE(awaitTask(SavedPlaylistUsers::load()).value(0).password, QString());
}

void SavedPlaylistUserTest::storingMovesPasswordsAndForgetsRemovedEntries()
{
    auto kept = SavedPlaylistUser::fromJson(
        entryObject(QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("h")));
    kept.password = QStringLiteral("secret-a");
    auto removed = SavedPlaylistUser::fromJson(
        entryObject(QStringLiteral("b"), QStringLiteral("u"), QStringLiteral("h")));
    removed.password = QStringLiteral("secret-b");
    awaitTask(SavedPlaylistUsers::store({kept, removed}, StoredForm::jsonArrayText));
    QCOMPARE(m_platform->credentials.secrets.size(), 2);
    QVERIFY(m_platform->preferences->getString(kListKey).has_value());

    // Leaving out an entry must also delete its secret: of the two stored by the first call, the
    // one under kept.userKey() remains. The same call switches the stored form from one JSON text
    // to a list.
    awaitTask(SavedPlaylistUsers::store({kept}, StoredForm::textList));
    QCOMPARE(m_platform->preferences->getStringList(kListKey),
             std::optional(QStringList{kept.toJsonString()}));
    QCOMPARE(m_platform->credentials.secrets.keys(), QStringList{kept.userKey()});
    QVERIFY(!SavedPlaylistUsers::readTexts(*m_platform->preferences)
                 .join(QString())
                 .contains(QStringLiteral("secret-a")));
}

QTEST_GUILESS_MAIN(SavedPlaylistUserTest)
#include "tst_saved_playlist_user.moc"
