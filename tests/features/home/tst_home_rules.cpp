/*
 * Each rule is a plain function or static call that takes its whole input as arguments and returns
 * a value, so nothing here needs a window, a database or the real clock. Every test pairs with a
 * function of the same name ending in _data, which Qt Test runs first to fill a table. The test
 * body then runs once per row, fetches the columns, makes one call and compares the result. The
 * small builders between the tests make accounts, movies and channels with just enough fields
 * filled for the rows to tell them apart.
 */
#include "HomeBranding.h"
#include "HomeSections.h"
#include "RefreshReminder.h"

#include <QtTest>

#include <optional>

// The home screen's pure rules: provider colours and branding, the refresh reminder's due time, the
// sections shown, and the channel list handed to the live player.
class HomeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void parseHexColorReadsOnlyHashedHexDigits_data();
    void parseHexColorReadsOnlyHashedHexDigits();
    void brandingFollowsTheAccountKind_data();
    void brandingFollowsTheAccountKind();
    void reminderIsDueOnlyAfterAFullInterval_data();
    void reminderIsDueOnlyAfterAFullInterval();
    void sectionsShowWhatTheListsHold_data();
    void sectionsShowWhatTheListsHold();
    void handOffPutsAnOutsideChannelFirst_data();
    void handOffPutsAnOutsideChannelFirst();
};

using Json = nlohmann::ordered_json;
using OptionalRgb = std::optional<QRgb>;
using OptionalUser = std::optional<SaveUserItem>;
// Lets the test tables carry these types as columns. The declarations must stand before the first
// addColumn or QFETCH that uses the type, because the metatype template cannot be specialised once
// it has been instantiated.
Q_DECLARE_METATYPE(OptionalRgb)
Q_DECLARE_METATYPE(OptionalUser)
Q_DECLARE_METATYPE(HomeLists)

void HomeRulesTest::parseHexColorReadsOnlyHashedHexDigits_data()
{
    QTest::addColumn<QString>("text");
    // An unset value means the text gave no colour, which is different from black, so a caller can
    // keep the colour it has.
    QTest::addColumn<OptionalRgb>("colour");

    QTest::newRow("six digits after a hash are opaque") << "#BED862" << OptionalRgb(0xFFBED862);
    // QRgb is laid out as AARRGGBB: the leading 80 becomes the alpha here, while the six-digit row
    // above gets FF. This row also has no hash, so the hash is optional.
    QTest::newRow("eight digits keep their alpha") << "80BED862" << OptionalRgb(0x80BED862);
    QTest::newRow("every hash goes and blanks are trimmed") << " ##2a0402 " << OptionalRgb(0xFF2A0402);
    QTest::newRow("not hexadecimal leaves the colour") << "xyz" << OptionalRgb();
    // With the prefix the text is eight characters long, the same as a colour with alpha, so
    // length alone cannot accept it: the x is no hexadecimal digit.
    QTest::newRow("an 0x prefix is not removed") << "0xBED862" << OptionalRgb();
    QTest::newRow("empty leaves the colour") << "" << OptionalRgb();
}

void HomeRulesTest::parseHexColorReadsOnlyHashedHexDigits()
{
    QFETCH(QString, text);
    QFETCH(OptionalRgb, colour);
    QCOMPARE(parseHexColor(text), colour);
}

namespace {

// The account name and the server name differ on purpose, so a row shows which of them reached the
// greeting and which the title.
SaveUserItem account(std::optional<AccountType> type, Json details)
{
    SaveUserItem item;
    item.name = QStringLiteral("Living room");
    item.userName = QStringLiteral("user");
    item.serverName = QStringLiteral("Server");
    // An account with no type compares unequal to directUrl and so gets the short code rather than
    // the address.
    item.providerCode =
        type == AccountType::directUrl ? QStringLiteral("http://host:8080") : QStringLiteral("star");
    item.dnsUrl = QStringLiteral("http://host:8080");
    item.accountType = type;
    item.serverDetails = std::move(details);
    return item;
}

} // namespace

void HomeRulesTest::brandingFollowsTheAccountKind_data()
{
    QTest::addColumn<OptionalUser>("user");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<OptionalRgb>("background");
    QTest::addColumn<OptionalRgb>("accent");

    // Both spellings of the keys are present with different values, so the expected colour shows
    // which one won: #2A0402 comes from Colors and Dark, #000000 would mean dark, and #111111
    // would mean colors.
    const Json branded{{"Name", "Star TV"},
                       {"Icon", "http://logo/star.png"},
                       {"Colors", {{"Dark", "#2A0402"}, {"dark", "#000000"}, {"Theme", "#FF3008"}}},
                       {"colors", {{"Dark", "#111111"}, {"Theme", "#222222"}}}};
    QTest::newRow("no account reads as the product") << OptionalUser() << "Corvane"
                                                     << ""
                                                     << "" << OptionalRgb() << OptionalRgb();
    QTest::newRow("provider: name, icon, Colors before colors, Dark before dark")
        << OptionalUser(account(AccountType::providerCode, branded)) << "Star TV"
        << "Living room"
        << "http://logo/star.png" << OptionalRgb(0xFF2A0402) << OptionalRgb(0xFFFF3008);
    // The details are the same as in the row above and the account type is what changes the
    // outcome: title and logo fall back, while the greeting and both colours stay.
    QTest::newRow("direct address: product title and no logo despite an icon")
        << OptionalUser(account(AccountType::directUrl, branded)) << "Corvane"
        << "Living room"
        << "" << OptionalRgb(0xFF2A0402) << OptionalRgb(0xFFFF3008);
    // With no Name in the details the title falls back to the server name. The two colours are
    // read independently: dark gives a background although the missing theme leaves the accent
    // unset.
    QTest::newRow("lower-case keys when the capitalised are absent")
        << OptionalUser(account(AccountType::providerCode,
                                Json{{"icon", "http://logo/i.png"}, {"colors", {{"dark", "BED862"}}}}))
        << "Server"
        << "Living room"
        << "http://logo/i.png" << OptionalRgb(0xFFBED862) << OptionalRgb();
}

void HomeRulesTest::brandingFollowsTheAccountKind()
{
    QFETCH(OptionalUser, user);
    QFETCH(QString, title);
    QFETCH(QString, greeting);
    QFETCH(QString, logo);
    QFETCH(OptionalRgb, background);
    QFETCH(OptionalRgb, accent);

    const HomeBranding branding = readHomeBranding(user);
    QCOMPARE(branding.title, title);
    QCOMPARE(branding.greetingName, greeting);
    QCOMPARE(branding.logoUrl, logo);
    QCOMPARE(branding.background, background);
    QCOMPARE(branding.accent, accent);
}

void HomeRulesTest::reminderIsDueOnlyAfterAFullInterval_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<qint64>("lastPromptAt");
    QTest::addColumn<bool>("due");

    constexpr qint64 hour = 3600 * 1000;
    // A fixed time in milliseconds. The test body passes the same number again as its current
    // time, so the two must change together or the ages in the rows become wrong.
    constexpr qint64 now = 1'800'000'000'000;
    QTest::newRow("daily, 23 hours ago: not yet") << "daily" << now - 23 * hour << false;
    // The limit is inclusive: an age equal to the interval is already due.
    QTest::newRow("daily, exactly 24 hours ago: due") << "daily" << now - 24 * hour << true;
    // Zero stands for no earlier prompt. The age then counts from the epoch, far more than a week.
    QTest::newRow("weekly, nothing stored: due") << "weekly" << qint64(0) << true;
    QTest::newRow("3 days, 71 hours ago: not yet") << "3_days" << now - 71 * hour << false;
    QTest::newRow("3 days, 72 hours ago: due") << "3_days" << now - 72 * hour << true;
    // The age is negative here, minus one hour, and so below the interval.
    QTest::newRow("a stored time in the future waits") << "daily" << now + hour << false;
    // The choice decides before the age does: the same zero that makes the weekly row due has no
    // effect here.
    QTest::newRow("disabled, nothing stored: never") << "disabled" << qint64(0) << false;
    QTest::newRow("disabled, long ago: never") << "disabled" << now - 1000 * hour << false;
    QTest::newRow("an unknown value: never") << "monthly" << qint64(0) << false;
}

void HomeRulesTest::reminderIsDueOnlyAfterAFullInterval()
{
    QFETCH(QString, choice);
    QFETCH(qint64, lastPromptAt);
    QFETCH(bool, due);
    QCOMPARE(RefreshReminder::isRefreshDue(choice, lastPromptAt, 1'800'000'000'000), due);
}

namespace {

Movy movie(const QString& id)
{
    Movy row;
    row.streamId = id;
    row.name = QStringLiteral("Movie ") + id;
    return row;
}

Channel channel(const QString& id)
{
    Channel row;
    row.streamId = id;
    row.name = QStringLiteral("Channel ") + id;
    return row;
}

} // namespace

void HomeRulesTest::sectionsShowWhatTheListsHold_data()
{
    QTest::addColumn<HomeLists>("lists");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("trendingMovies");
    QTest::addColumn<int>("trendingSeries");
    QTest::addColumn<QStringList>("sections");

    const QStringList top{QStringLiteral("header"), QStringLiteral("quickActions")};
    HomeLists favouriteMoviesOnly;
    favouriteMoviesOnly.favouriteMovies = {movie(QStringLiteral("1"))};
    HomeLists full;
    full.homeChannels = {channel(QStringLiteral("1"))};
    full.newMovies = {movie(QStringLiteral("2"))};
    // Set after the new movies, yet expected before them: the order of sections is the rule's own.
    full.watchedMovies = {movie(QStringLiteral("3"))};

    QTest::newRow("before the first load: the progress only")
        << HomeLists() << true << false << 0 << 0 << top + QStringList{QStringLiteral("loading")};
    QTest::newRow("an empty catalogue asks for a refresh")
        << HomeLists() << false << false << 0 << 0 << top + QStringList{QStringLiteral("emptyLibrary")};
    QTest::newRow("an error with no lists shows the Retry and no empty text")
        << HomeLists() << false << true << 0 << 0 << top + QStringList{QStringLiteral("error")};
    // Favourites do not count as a filled catalogue, so the refresh hint still follows them.
    QTest::newRow("favourites only among movies")
        << favouriteMoviesOnly << false << false << 0 << 0
        << top + QStringList{QStringLiteral("favourites"), QStringLiteral("emptyLibrary")};
    QTest::newRow("rails in order, trending movies without series show the placeholder last")
        << full << false << false << 3 << 0
        << top + QStringList{QStringLiteral("live"), QStringLiteral("continueWatching"),
                             QStringLiteral("newMovies"), QStringLiteral("trendingMovies"),
                             QStringLiteral("trendingPlaceholder")};
    QTest::newRow("both trending lists and no placeholder")
        << full << false << false << 3 << 2
        << top + QStringList{QStringLiteral("live"), QStringLiteral("continueWatching"),
                             QStringLiteral("newMovies"), QStringLiteral("trendingMovies"),
                             QStringLiteral("trendingSeries")};
    // The placeholder is not symmetrical: 3 movies with 0 series bring it, 0 movies with 2 series
    // do not.
    QTest::newRow("trending series alone: no placeholder")
        << full << false << false << 0 << 2
        << top + QStringList{QStringLiteral("live"), QStringLiteral("continueWatching"),
                             QStringLiteral("newMovies"), QStringLiteral("trendingSeries")};
}

void HomeRulesTest::sectionsShowWhatTheListsHold()
{
    QFETCH(HomeLists, lists);
    QFETCH(bool, loading);
    QFETCH(bool, error);
    QFETCH(int, trendingMovies);
    QFETCH(int, trendingSeries);
    QFETCH(QStringList, sections);
    QCOMPARE(visibleSections({.lists = lists,
                              .loading = loading,
                              .error = error,
                              .trendingMovies = trendingMovies,
                              .trendingSeries = trendingSeries}),
             sections);
}

void HomeRulesTest::handOffPutsAnOutsideChannelFirst_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("index");

    // Channel 2 is second in the home list, hence index 1, and the list is handed over unchanged.
    QTest::newRow("a home channel keeps the list at its position") << "2" << QStringList{"1", "2", "3"} << 1;
    QTest::newRow("a favourite outside the home channels goes first")
        << "9" << QStringList{"9", "1", "2", "3"} << 0;
}

void HomeRulesTest::handOffPutsAnOutsideChannelFirst()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, ids);
    QFETCH(int, index);
    const QList<Channel> home{channel(QStringLiteral("1")), channel(QStringLiteral("2")),
                              channel(QStringLiteral("3"))};
    Channel picked = channel(chosen);
    // A comparison of whole rows would miss the renamed channel and put it in front, giving 2, 1,
    // 2, 3 instead of 1, 2, 3.
    picked.name = QStringLiteral("picked"); // the same channel by stream id, whatever its other fields
    const ChannelHandOff handOff = channelHandOff(home, picked);
    QStringList handed;
    for (const Channel& row : handOff.channels)
        handed.append(row.streamId);
    QCOMPARE(handed, ids);
    QCOMPARE(handOff.index, index);
}

// Creates no application object, so a test that needs an event loop or a window cannot be added
// here without another main macro.
QTEST_APPLESS_MAIN(HomeRulesTest)
#include "tst_home_rules.moc"
