/*
 * Checks, by tables of input and expected text, how PlayerUrlBuilder turns provider details into
 * stream addresses and how it names stream types. Each _data slot fills a table and the slot of
 * the same name compares one row at a time. The groups build on each other: the type names settled
 * in normalizesTypes and infersTypes explain which candidate or file extension the address tests
 * expect. Two outcomes stand for "nothing usable": an empty address or candidate list when a
 * needed part is missing, and "auto" when a type cannot be told. No network is touched, since the
 * results are only compared as text.
 */
#include "core/player/PlayerUrlBuilder.h"

#include <QtTest>

// The tests share no members, so rows and slots can be added or reordered freely. A data slot must
// keep the name of its test plus _data, or Qt Test will not pair them.
class PlayerUrlBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void liveCandidates_data();
    void liveCandidates();
    void providerUrls_data();
    void providerUrls();
    void normalizesTypes_data();
    void normalizesTypes();
    void infersTypes_data();
    void infersTypes();
    void availableTypes_data();
    void availableTypes();
};

void PlayerUrlBuilderTest::liveCandidates_data()
{
    // The first six columns are passed to buildLiveCandidates in this same order; the last two
    // describe the single candidate expected.
    QTest::addColumn<QString>("directSource");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("streamId");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("url"); // empty: no candidate
    QTest::addColumn<QString>("type");

    const QString live = QStringLiteral("http://host:8080/live/alice/pw/1234.");
    // "auto" names no container, so the builder has to settle on one, and that is ts. The next
    // rows expect the same for "m3u", "m3u_plus" and an empty preference, which all normalise to
    // "auto".
    QTest::newRow("auto builds a ts file name") << ""
                                                << "host:8080"
                                                << "alice"
                                                << "pw"
                                                << "1234"
                                                << "auto" << live + "ts"
                                                << "ts";
    QTest::newRow("m3u builds a ts file name") << ""
                                               << "host:8080"
                                               << "alice"
                                               << "pw"
                                               << "1234"
                                               << "m3u" << live + "ts"
                                               << "ts";
    QTest::newRow("m3u_plus builds a ts file name") << ""
                                                    << "host:8080"
                                                    << "alice"
                                                    << "pw"
                                                    << "1234"
                                                    << "m3u_plus" << live + "ts"
                                                    << "ts";
    QTest::newRow("empty type builds a ts file name") << ""
                                                      << "host:8080"
                                                      << "alice"
                                                      << "pw"
                                                      << "1234"
                                                      << "" << live + "ts"
                                                      << "ts";
    // The preference is normalised before use: "HLS" becomes "m3u8", and that name serves both as
    // the extension and as the reported type.
    QTest::newRow("hls builds an m3u8 file name") << ""
                                                  << "host:8080"
                                                  << "alice"
                                                  << "pw"
                                                  << "1234"
                                                  << "HLS" << live + "m3u8"
                                                  << "m3u8";
    // The type inferred from the direct source equals the preferred one, so the source is used as
    // it is. It replaces the built address: the credentials are complete here, yet only one
    // candidate is expected.
    QTest::newRow("direct m3u8 source plays when m3u8 is preferred") << "http://cdn.example/ch/index.m3u8"
                                                                     << "host:8080"
                                                                     << "alice"
                                                                     << "pw"
                                                                     << "1234"
                                                                     << "m3u8"
                                                                     << "http://cdn.example/ch/index.m3u8"
                                                                     << "m3u8";
    // Same source as above, but its type m3u8 differs from the preferred ts, so the address is
    // built from host and credentials instead.
    QTest::newRow("direct m3u8 source is skipped when ts is preferred") << "http://cdn.example/ch/index.m3u8"
                                                                        << "host:8080"
                                                                        << "alice"
                                                                        << "pw"
                                                                        << "1234"
                                                                        << "ts" << live + "ts"
                                                                        << "ts";
    // A path without an extension infers as "auto", which does not match ts. An unknown type
    // counts as a mismatch, not as a wildcard.
    QTest::newRow("direct source without a known type is never used") << "http://cdn.example/ch/stream"
                                                                      << "host:8080"
                                                                      << "alice"
                                                                      << "pw"
                                                                      << "1234"
                                                                      << "ts" << live + "ts"
                                                                      << "ts";
    // The path "get" has no extension, so the type comes from format=ts in the query. The query
    // must survive in the candidate, because the address is used whole.
    QTest::newRow("direct source with a format query") << "http://cdn.example/get?format=ts"
                                                       << "host"
                                                       << "alice"
                                                       << "pw"
                                                       << "1234"
                                                       << "ts"
                                                       << "http://cdn.example/get?format=ts"
                                                       << "ts";
    QTest::newRow("relative direct source joins the normalised host")
        << "/direct/105.m3u8"
        << "http://host:8080/player_api.php?username=a&password=b"
        << "alice"
        << "pw"
        << "105"
        << "m3u8"
        << "http://host:8080/direct/105.m3u8"
        << "m3u8";
    // The ending would infer as m3u8 and match the preference, so it is the form that rules this
    // source out: it has neither a scheme nor a leading slash. The built address takes over.
    QTest::newRow("direct source without scheme or slash is ignored") << "cdn.example/ch/index.m3u8"
                                                                      << "host:8080"
                                                                      << "alice"
                                                                      << "pw"
                                                                      << "1234"
                                                                      << "m3u8" << live + "m3u8"
                                                                      << "m3u8";
    // Again the type matches and only the scheme disqualifies the source. A source that is turned
    // down does not end the search; the built address still follows.
    QTest::newRow("direct source with another scheme is ignored") << "ftp://cdn.example/ch/index.m3u8"
                                                                  << "host:8080"
                                                                  << "alice"
                                                                  << "pw"
                                                                  << "1234"
                                                                  << "m3u8" << live + "m3u8"
                                                                  << "m3u8";
    // Besides http, rtmp is accepted as the scheme of a direct source. The path "/app/key" has no
    // extension, so the type comes from the scheme.
    QTest::newRow("rtmp direct source plays when rtmp is preferred") << "rtmp://cdn.example/app/key"
                                                                     << "host"
                                                                     << "alice"
                                                                     << "pw"
                                                                     << "1"
                                                                     << "rtmp"
                                                                     << "rtmp://cdn.example/app/key"
                                                                     << "rtmp";
    // A full direct address needs nothing from the account, so empty host, user, password and id
    // must not block it. The missing-field checks apply only to the built address.
    QTest::newRow("direct source used even without credentials") << "http://cdn.example/a.ts"
                                                                 << ""
                                                                 << ""
                                                                 << ""
                                                                 << ""
                                                                 << "ts"
                                                                 << "http://cdn.example/a.ts"
                                                                 << "ts";
    // From here on there is no direct source and one needed part is missing or unusable in each
    // row. The result must be an empty list, not an address with a gap in it.
    QTest::newRow("no user name gives no candidate") << ""
                                                     << "host:8080"
                                                     << ""
                                                     << "pw"
                                                     << "1234"
                                                     << "ts"
                                                     << ""
                                                     << "";
    // Two blanks are not empty as typed, so this row fails if the check is made before trimming.
    QTest::newRow("blank password gives no candidate") << ""
                                                       << "host:8080"
                                                       << "alice"
                                                       << "  "
                                                       << "1234"
                                                       << "ts"
                                                       << ""
                                                       << "";
    QTest::newRow("no stream id gives no candidate") << ""
                                                     << "host:8080"
                                                     << "alice"
                                                     << "pw"
                                                     << ""
                                                     << "ts"
                                                     << ""
                                                     << "";
    // The host is present but has a scheme that cannot serve as a provider address, and this is
    // handled like a missing one.
    QTest::newRow("invalid host gives no candidate") << ""
                                                     << "ftp://host"
                                                     << "alice"
                                                     << "pw"
                                                     << "1234"
                                                     << "ts"
                                                     << ""
                                                     << "";
}

void PlayerUrlBuilderTest::liveCandidates()
{
    QFETCH(QString, directSource);
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, streamId);
    QFETCH(QString, preferred);
    QFETCH(QString, url);
    QFETCH(QString, type);

    const QList<LiveStreamCandidate> candidates =
        PlayerUrlBuilder::buildLiveCandidates(directSource, host, user, password, streamId, preferred);
    // An empty expected address means no candidate at all, so the type column is not looked at for
    // such rows.
    if (url.isEmpty()) {
        QVERIFY(candidates.isEmpty());
        return;
    }
    // Comparing the whole list also fails on an extra candidate or a wrong type. The inner
    // parentheses are needed because the preprocessor does not treat braces as grouping: without
    // them the comma between url and type would split the macro's arguments.
    QCOMPARE(candidates, QList<LiveStreamCandidate>{(LiveStreamCandidate{url, type})});
}

void PlayerUrlBuilderTest::providerUrls_data()
{
    // The builders run while the table is being filled, so this column holds finished results and
    // the test slot only compares. That lets three functions with different parameters share one
    // table.
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");

    const QString host = QStringLiteral("http://host:8080");
    // Argument order differs between the builders: extension, host, user, password, id for movies;
    // id, extension, host, user, password for episodes; host, user, password, id, type for live.
    // All are text, so a mix-up compiles and shows only in the result.
    QTest::newRow("movie: host/movie/user/password/id.ext")
        << PlayerUrlBuilder::buildMovieUrl("mkv", host, "alice", "pw", "77")
        << "http://host:8080/movie/alice/pw/77.mkv";
    QTest::newRow("episode: host/series/user/password/id.ext")
        << PlayerUrlBuilder::buildSeriesUrl("301022", "mp4", host, "alice", "pw")
        << "http://host:8080/series/alice/pw/301022.mp4";
    // The live builder normalises its type, so "mpeg-ts" ends up as the extension ts.
    QTest::newRow("live: host/live/user/password/id.type")
        << PlayerUrlBuilder::buildLiveUrl(host, "alice", "pw", "5", "mpeg-ts")
        << "http://host:8080/live/alice/pw/5.ts";
    // The missing scheme is filled in with http, and the trailing slash is dropped so that the
    // path does not start with two.
    QTest::newRow("bare host and port gets http")
        << PlayerUrlBuilder::buildMovieUrl("mp4", "host:8080/", "a", "b", "1")
        << "http://host:8080/movie/a/b/1.mp4";
    // Users may paste the complete API address. Its file name and the query with its own username
    // and password are dropped; the values passed as arguments are the ones used.
    QTest::newRow("API address with its query")
        << PlayerUrlBuilder::buildMovieUrl("mp4", "http://host:8080/player_api.php?username=a&password=b",
                                           "a", "b", "1")
        << "http://host:8080/movie/a/b/1.mp4";
    // Scheme and host are lower-cased, and 443 is left out because https implies it. A port such
    // as 8080 stays, as the other rows show.
    QTest::newRow("https default port dropped")
        << PlayerUrlBuilder::buildMovieUrl("mp4", "HTTPS://Host:443/", "a", "b", "1")
        << "https://host/movie/a/b/1.mp4";
    // Only the trailing "live" is removed from the host's path; "panel" is kept because the
    // provider is reached beneath it. The result is /panel/movie/, not /panel/live/movie/.
    QTest::newRow("panel under a sub-path keeps it")
        << PlayerUrlBuilder::buildMovieUrl("mp4", "http://host/panel/live", "a", "b", "1")
        << "http://host/panel/movie/a/b/1.mp4";
    // Left raw, the slash would add a path segment, the question mark would start a query and the
    // hash a fragment. They become %2F, %3F and %23, so the password remains a single segment.
    QTest::newRow("password with a slash stays one segment")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, "alice", "p/w?x#y", "1")
        << "http://host:8080/movie/alice/p%2Fw%3Fx%23y/1.mp4";
    // The percent sign itself becomes %25, so text is escaped as typed and never taken for already
    // escaped input: "a b%c" gives a%20b%25c.
    QTest::newRow("blank and percent in the password are escaped")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, "alice", "a b%c", "1")
        << "http://host:8080/movie/alice/a%20b%25c/1.mp4";
    // The letter ü is two bytes in UTF-8, C3 and BC, hence %C3%BC. The literal relies on this
    // source being read as UTF-8.
    QTest::newRow("user name with non-ASCII letters is UTF-8 escaped")
        << PlayerUrlBuilder::buildSeriesUrl("9", "mp4", host, "jürgen", "pw")
        << "http://host:8080/series/j%C3%BCrgen/pw/9.mp4";
    QTest::newRow("user name and password are trimmed")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, " alice ", " pw ", "1")
        << "http://host:8080/movie/alice/pw/1.mp4";
    // Plus, colon, at sign and exclamation mark are legal inside a path segment, so they are not
    // escaped. Escaping them too would change the expected text.
    QTest::newRow("sub-delimiters stay as they are")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, "a+b", "x:y@z!", "1")
        << "http://host:8080/movie/a+b/x:y@z!/1.mp4";
    // An empty extension is not treated as a missing part: the address is still built and ends in
    // "1.", unlike the rows below that return an empty string.
    QTest::newRow("empty extension ends with a dot")
        << PlayerUrlBuilder::buildMovieUrl("", host, "a", "b", "1") << "http://host:8080/movie/a/b/1.";
    // The remaining rows each lack one needed part or give an unusable one. The builder reports
    // this with an empty string, which callers have to test for before playing.
    QTest::newRow("movie without user name")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, "", "b", "1") << "";
    QTest::newRow("movie without password")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, "a", "", "1") << "";
    QTest::newRow("movie without stream id")
        << PlayerUrlBuilder::buildMovieUrl("mp4", host, "a", "b", "") << "";
    // A scheme that is valid for other media is still refused as a provider host, just as ftp is
    // for live candidates.
    QTest::newRow("movie with an invalid host")
        << PlayerUrlBuilder::buildMovieUrl("mp4", "rtsp://host", "a", "b", "1") << "";
    QTest::newRow("episode without episode id")
        << PlayerUrlBuilder::buildSeriesUrl("", "mp4", host, "a", "b") << "";
    // The user name is trimmed before the check, so a single blank counts as missing.
    QTest::newRow("episode with a blank user name")
        << PlayerUrlBuilder::buildSeriesUrl("9", "mp4", host, " ", "b") << "";
}

void PlayerUrlBuilderTest::providerUrls()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

void PlayerUrlBuilderTest::normalizesTypes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Traced: trimming gives ".HLS", dropping the dot and lowering the case gives "hls", and that
    // is an alias of m3u8.
    QTest::newRow("upper-case HLS with blanks and a leading dot") << "  .HLS "
                                                                  << "m3u8";
    QTest::newRow("m3u8") << "m3u8"
                          << "m3u8";
    QTest::newRow("upper-case MPEG-TS") << "MPEG-TS"
                                        << "ts";
    QTest::newRow("mpegts") << "mpegts"
                            << "ts";
    QTest::newRow("transport_stream") << "transport_stream"
                                      << "ts";
    // A single dot is removed wherever it stands, so "mpeg.ts" becomes "mpegts" and matches the
    // alias.
    QTest::newRow("dot inside: mpeg.ts reads mpegts") << "mpeg.ts"
                                                      << "ts";
    QTest::newRow("rtmp") << "RTMP"
                          << "rtmp";
    // Empty input is not an error; it means no preference. The playlist names "m3u" and "m3u_plus"
    // below end the same way, since they do not name a stream container.
    QTest::newRow("empty") << ""
                           << "auto";
    QTest::newRow("auto") << "Auto"
                          << "auto";
    QTest::newRow("m3u") << "m3u"
                         << "auto";
    QTest::newRow("m3u_plus") << "m3u_plus"
                              << "auto";
    // An unknown name is passed through if it has the form of a plain token, so new containers
    // need no entry in a list.
    QTest::newRow("other container token") << "mkv"
                                           << "mkv";
    // Only one dot is removed, so another is left in the text. A dot is not allowed in a token,
    // and the result falls back to "auto".
    QTest::newRow("two dots keep one and fail") << "a.b.c"
                                                << "auto";
    // Sixteen characters is the longest token accepted; the next row adds one letter and gets
    // "auto". Keep the two together, as they pin both sides of the limit.
    QTest::newRow("16 characters") << "abcdefghijklmnop"
                                   << "abcdefghijklmnop";
    QTest::newRow("17 characters") << "abcdefghijklmnopq"
                                   << "auto";
    // Trimming affects only the ends, so a blank in the middle remains and makes the token
    // invalid.
    QTest::newRow("blank inside") << "mp 4"
                                  << "auto";
    QTest::newRow("punctuation") << "ts!"
                                 << "auto";
    // A dash is fine inside a name, as in "MPEG-TS", but a token may not begin with one. Dropping
    // the dash would wrongly yield ts.
    QTest::newRow("starting with a dash") << "-ts"
                                          << "auto";
}

void PlayerUrlBuilderTest::normalizesTypes()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(PlayerUrlBuilder::normalizeLiveStreamType(input), expected);
}

void PlayerUrlBuilderTest::infersTypes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");

    // The extension is compared without regard to case.
    QTest::newRow("m3u8 path") << "http://h/a/index.M3U8"
                               << "m3u8";
    // When path and query disagree, the m3u8 path decides. This row fixes the order of the two
    // checks.
    QTest::newRow("m3u8 path wins over a ts query") << "http://h/a/index.m3u8?format=ts"
                                                    << "m3u8";
    // The path ends in .php, which would itself pass as a token. The format query therefore has to
    // be looked at before the general extension rule, or the answer would be "php".
    QTest::newRow("format=m3u8 query") << "http://h/get.php?format=m3u8"
                                       << "m3u8";
    QTest::newRow("ts path") << "http://h/live/1.ts"
                             << "ts";
    QTest::newRow("format=ts query") << "http://h/get.php?id=1&format=ts"
                                     << "ts";
    // The scheme outranks the extension: judged by its ending, this address would be "flv".
    QTest::newRow("rtmp scheme") << "rtmp://h/app/stream.flv"
                                 << "rtmp";
    QTest::newRow("rtmp extension") << "http://h/a.rtmp"
                                    << "rtmp";
    QTest::newRow("other extension passing the token rule") << "http://h/v/movie.mkv"
                                                            << "mkv";
    // The extension goes through the same aliases as a typed name, so "hls" is reported as m3u8.
    QTest::newRow("hls extension alias") << "http://h/v/stream.hls"
                                         << "m3u8";
    QTest::newRow("no extension") << "http://h/v/stream"
                                  << "auto";
    // The text after the dot is empty, which counts as no extension.
    QTest::newRow("path ending in a dot") << "http://h/v/stream."
                                          << "auto";
    // Only the last path segment is searched for an extension, and it is empty here. The dot in
    // the folder name "v.ts" must not count.
    QTest::newRow("path ending in a slash") << "http://h/v.ts/"
                                            << "auto";
    // Neither scheme nor host is needed to infer a type, which is what lets relative direct
    // sources be matched against the preference.
    QTest::newRow("relative path") << "/direct/9.ts"
                                   << "ts";
}

void PlayerUrlBuilderTest::infersTypes()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(PlayerUrlBuilder::inferLiveStreamType(url), expected);
}

void PlayerUrlBuilderTest::availableTypes_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QStringList>("expected");

    // The list is never empty in these rows: ts is offered even when the provider names no format.
    QTest::newRow("no formats") << QStringList{} << QStringList{"ts"};
    // "HLS" normalises to m3u8 and is dropped as a repeat, and "auto" is dropped because it is no
    // concrete type. ts comes first although m3u8 was listed before it.
    QTest::newRow("repeats and auto dropped")
        << QStringList{"m3u8", "ts", "HLS", "auto"} << QStringList{"ts", "m3u8"};
    // ts is put in front without having been listed, "m3u_plus" normalises to "auto" and
    // disappears, and the others keep the provider's order.
    QTest::newRow("rtmp and others kept in order")
        << QStringList{"rtmp", "mkv", "m3u_plus"} << QStringList{"ts", "rtmp", "mkv"};
}

void PlayerUrlBuilderTest::availableTypes()
{
    QFETCH(QStringList, formats);
    QFETCH(QStringList, expected);
    // List comparison is sensitive to order, so this checks the position of ts as well as the
    // contents.
    QCOMPARE(PlayerUrlBuilder::availableLiveStreamTypes(formats), expected);
}

// Only text and URL handling is tested, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(PlayerUrlBuilderTest)
#include "tst_player_url_builder.moc"
