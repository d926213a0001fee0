/*
 * Pins down how the provider's sign-in answer and the saved account record are read from JSON and
 * written back. Reading is lenient: numbers and booleans become text, null and missing fields
 * become empty or a default, and several shapes of the format list are accepted. Writing a saved
 * record is strict: fields are normalised, the account type is derived if it is not set, and the
 * password is left out. The tests work on values alone, so they share no state and can run in any
 * order.
 */
#include "core/accounts/SaveUserItem.h"
#include "core/accounts/UserDataModel.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// These types pass through the data tables below. The optionals let a row say "not set", which is
// different from an empty text.
Q_DECLARE_METATYPE(nlohmann::ordered_json)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<AccountType>)

class SignInRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void allowedOutputFormatsAreReadLeniently_data();
    void allowedOutputFormatsAreReadLeniently();
    void userInfoFieldsAreTextForms();
    void userInfoJsonKeepsTheProviderOrder();
    void validity_data();
    void validity();
    void userDataWithoutUserInfoObjectIsEmpty();
    void storedLayoutHasNoPasswordAndNormalisedFields();
    void storedLayoutDerivesTheAccountType_data();
    void storedLayoutDerivesTheAccountType();
    void readingAppliesDefaults_data();
    void readingAppliesDefaults();
};

void SignInRecordsTest::allowedOutputFormatsAreReadLeniently_data()
{
    QTest::addColumn<Json>("value");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("array of texts and numbers") << Json::array({"ts", 3}) << QStringList{"ts", "3"};
    // The values are taken in their stored order and the keys "a" and "b" are dropped.
    QTest::newRow("object gives its values") << Json{{"a", "m3u8"}, {"b", "ts"}} << QStringList{"m3u8", "ts"};
    // The text is cut at the commas, each piece is trimmed and empty pieces are skipped, so four
    // pieces give three formats.
    QTest::newRow("comma-separated text, spaces dropped")
        << Json("ts, m3u8, ,rtmp") << QStringList{"ts", "m3u8", "rtmp"};
    QTest::newRow("text holding a json array") << Json(R"( ["ts","m3u8"] )") << QStringList{"ts", "m3u8"};
    QTest::newRow("text holding a json object") << Json(R"({"x":"ts"})") << QStringList{"ts"};
    // Decoding the JSON text gives " ts " with its spaces, which are then trimmed like those of a
    // comma-separated piece.
    QTest::newRow("text holding a json text") << Json(R"(" ts ")") << QStringList{"ts"};
    // "5" is valid JSON, so it is judged as a number and gives nothing. It must not fall through
    // to the comma-separated reading, which would give "5".
    QTest::newRow("text holding a json number") << Json("5") << QStringList{};
    QTest::newRow("blank text") << Json("  ") << QStringList{};
    QTest::newRow("number") << Json(7) << QStringList{};
    QTest::newRow("null") << Json(nullptr) << QStringList{};
}

void SignInRecordsTest::allowedOutputFormatsAreReadLeniently()
{
    QFETCH(Json, value);
    QFETCH(QStringList, expected);
    // The inner braces hold a pair that starts with a string, which nlohmann reads as one object
    // member, so this is an object and not an array.
    const Json info{{"allowed_output_formats", value}};
    QCOMPARE(UserInfoDataModel::fromJson(info).allowedOutputFormats, expected);
}

void SignInRecordsTest::userInfoFieldsAreTextForms()
{
    const Json info{{"username", " u "},      {"auth", 1},         {"status", nullptr},
                    {"exp_date", 1700000000}, {"is_trial", false}, {"max_connections", 1.5}};
    // Each value arrives in a different JSON type and must end up as text: 1 as "1", false as
    // "false", 1.5 as "1.5". A null status and the missing message both become empty, and the
    // spaces around the user name are kept.
    const UserInfoDataModel model = UserInfoDataModel::fromJson(info);
    QCOMPARE(model.username, QStringLiteral(" u "));
    QCOMPARE(model.auth, QStringLiteral("1"));
    QCOMPARE(model.status, QString());
    QCOMPARE(model.expDate, QStringLiteral("1700000000"));
    QCOMPARE(model.isTrial, QStringLiteral("false"));
    QCOMPARE(model.maxConnections, QStringLiteral("1.5"));
    QCOMPARE(model.message, QString());
}

void SignInRecordsTest::userInfoJsonKeepsTheProviderOrder()
{
    UserInfoDataModel model;
    model.username = QStringLiteral("u");
    model.password = QStringLiteral("p");
    model.allowedOutputFormats = {QStringLiteral("ts")};
    // The key order is fixed and unset fields are written as "". Unlike
    // SaveUserItem::toStoredJson(), this text carries the password.
    const QString expected =
        QString::fromUtf8(R"({"user_info":{"username":"u","password":"p","message":"","host":"","auth":"",)"
                          R"("status":"","exp_date":"","is_trial":"","active_cons":"","created_at":"",)"
                          R"("max_connections":"","allowed_output_formats":["ts"]}})");
    QCOMPARE(QString::fromStdString(UserDataModel{model}.toJson().dump()), expected);
}

void SignInRecordsTest::validity_data()
{
    QTest::addColumn<Json>("info");
    QTest::addColumn<bool>("denied");
    QTest::addColumn<bool>("valid");

    // Taken once, when the table is built. One second in the past stays in the past however slow
    // the run is, and the 3600 seconds in the future leave an hour before that row could change
    // its result.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QTest::newRow("active account") << Json{{"auth", "1"}, {"status", "Active"}} << false << true;
    QTest::newRow("auth 1 as a json number") << Json{{"auth", 1}, {"status", "Active"}} << false << true;
    // The value is trimmed before the comparison, so " 0 " refuses just as "0" would.
    QTest::newRow("auth 0 is a refusal") << Json{{"auth", " 0 "}} << true << false;
    QTest::newRow("expired status in any case")
        << Json{{"auth", "1"}, {"status", " EXPIRED "}} << true << false;
    QTest::newRow("banned") << Json{{"auth", "1"}, {"status", "Banned"}} << true << false;
    // The expiry is a JSON number here and a text in the next row. Both have to be understood. An
    // expiry in the past denies the account even though its status is Active.
    QTest::newRow("expiry one second in the past")
        << Json{{"auth", "1"}, {"status", "Active"}, {"exp_date", now - 1}} << true << false;
    QTest::newRow("expiry in the future")
        << Json{{"auth", "1"}, {"exp_date", QString::number(now + 3600).toStdString()}} << false << true;
    // Text that is not a number means no expiry date, not one that has passed.
    QTest::newRow("unlimited expiry text") << Json{{"auth", "1"}, {"exp_date", "null"}} << false << true;
    // This is the largest signed 64-bit value. Turning it into milliseconds would multiply it by
    // 1000 and leave the range, and that must not make the account look expired.
    QTest::newRow("huge expiry does not overflow")
        << Json{{"auth", "1"}, {"exp_date", "9223372036854775807"}} << false << true;
    // Denied and valid are not opposites. Without auth both are false, so code that needs a
    // refusal has to ask explicitlyDenied() and not negate isValid().
    QTest::newRow("missing auth is neither") << Json{{"status", "Active"}} << false << false;
}

void SignInRecordsTest::validity()
{
    QFETCH(Json, info);
    QFETCH(bool, denied);
    QFETCH(bool, valid);
    const UserInfoDataModel model = UserInfoDataModel::fromJson(info);
    QCOMPARE(model.explicitlyDenied(), denied);
    QCOMPARE(model.isValid(), valid);
}

void SignInRecordsTest::userDataWithoutUserInfoObjectIsEmpty()
{
    // A user_info of the wrong type counts as missing: the result equals a default model, and
    // nothing is thrown.
    QCOMPARE(UserDataModel::fromJson(Json{{"user_info", "x"}}), UserDataModel());
    QVERIFY(!UserDataModel::fromJson(Json::object()).isValidUser());
}

void SignInRecordsTest::storedLayoutHasNoPasswordAndNormalisedFields()
{
    SaveUserItem item;
    item.name = QStringLiteral(" Living room ");
    item.userName = QStringLiteral(" user ");
    item.password = QStringLiteral("secret");
    item.serverName = QStringLiteral(" Star ");
    item.serverDetails =
        Json{{"Icon", "http://icon"}, {"Colors", {{"Theme", "#112233"}, {"Dark", "#000000"}}}};
    item.dnsUrl = QStringLiteral("HOST:80/live/");
    item.selected = true;
    item.providerCode = QStringLiteral(" star ");
    item.streamType = QString();
    item.expiration = QStringLiteral("1700000000");

    const QString expected = QString::fromUtf8(
        R"({"name":"Living room","userName":"user","serverName":"Star",)"
        R"("serverDetails":{"Icon":"http://icon","Colors":{"Theme":"#112233","Dark":"#000000"}},)"
        R"("dnsUrl":"http://host","selected":true,"providerCode":"star",)"
        R"("accountType":"providerCode","streamType":"m3u_plus","expiration":"1700000000",)"
        R"("serverIcon":"http://icon","themeColorHex":"#112233","darkColorHex":"#000000"})");
    QCOMPARE(QString::fromStdString(item.toStoredJson().dump()), expected);
}

void SignInRecordsTest::storedLayoutDerivesTheAccountType_data()
{
    QTest::addColumn<std::optional<QString>>("providerCode");
    QTest::addColumn<std::optional<QString>>("dnsUrl");
    QTest::addColumn<std::optional<AccountType>>("stored");
    QTest::addColumn<QString>("expected");

    // A code that is present decides alone. "abc" is not an address, so the http address in dnsUrl
    // has no say.
    QTest::newRow("portal code") << std::optional<QString>("abc") << std::optional<QString>("http://h")
                                 << std::optional<AccountType>() << "providerCode";
    // A host with a port is enough to count as an address, even without a scheme.
    QTest::newRow("address as code") << std::optional<QString>("h:8080") << std::optional<QString>()
                                     << std::optional<AccountType>() << "directUrl";
    QTest::newRow("no code falls to dnsUrl") << std::optional<QString>() << std::optional<QString>("http://h")
                                             << std::optional<AccountType>() << "directUrl";
    // The same code as in the "address as code" row, but the kind set on the item wins over the
    // derived one.
    QTest::newRow("stored kind wins")
        << std::optional<QString>("h:8080") << std::optional<QString>()
        << std::optional<AccountType>(AccountType::providerCode) << "providerCode";
}

void SignInRecordsTest::storedLayoutDerivesTheAccountType()
{
    QFETCH(std::optional<QString>, providerCode);
    QFETCH(std::optional<QString>, dnsUrl);
    QFETCH(std::optional<AccountType>, stored);
    QFETCH(QString, expected);
    SaveUserItem item;
    item.providerCode = providerCode;
    item.dnsUrl = dnsUrl;
    item.accountType = stored;
    // toStoredJson() returns a temporary object. get<std::string>() copies the text out of it, so
    // nothing refers to it after this statement.
    QCOMPARE(QString::fromStdString(item.toStoredJson()["accountType"].get<std::string>()), expected);
}

void SignInRecordsTest::readingAppliesDefaults_data()
{
    QTest::addColumn<Json>("stored");
    QTest::addColumn<QString>("expiration");
    QTest::addColumn<QString>("streamType");
    QTest::addColumn<bool>("selected");

    // Records may hold the date under expireDate. It is used if expiration is missing, and the
    // next row shows that expiration wins when both exist.
    QTest::newRow("older expireDate is read as the expiration") << Json{{"expireDate", "123"}} << "123"
                                                                << "m3u_plus" << false;
    QTest::newRow("expiration wins over expireDate")
        << Json{{"expiration", "9"}, {"expireDate", "123"}} << "9"
        << "m3u_plus" << false;
    // The text "yes" counts as true, and the number 0 in the next row as false, so selected need
    // not be a JSON boolean.
    QTest::newRow("stream type kept, selected read leniently")
        << Json{{"streamType", "ts"}, {"selected", "yes"}} << ""
        << "ts" << true;
    QTest::newRow("null stream type gets the default") << Json{{"streamType", nullptr}, {"selected", 0}} << ""
                                                       << "m3u_plus" << false;
}

void SignInRecordsTest::readingAppliesDefaults()
{
    QFETCH(Json, stored);
    QFETCH(QString, expiration);
    QFETCH(QString, streamType);
    QFETCH(bool, selected);
    const SaveUserItem item = SaveUserItem::fromJson(stored);
    QCOMPARE(item.expiration, expiration);
    QCOMPARE(item.streamType, streamType);
    QCOMPARE(item.selected, selected);
    // None of the rows stores these fields, so they must stay unset instead of turning into empty
    // values.
    QVERIFY(!item.dnsUrl);
    QVERIFY(!item.providerCode);
    QVERIFY(!item.serverDetails);
}

QTEST_GUILESS_MAIN(SignInRecordsTest)
#include "tst_sign_in_records.moc"
