#include "core/identity/HostUrl.h"

#include <QtTest>

class HostUrlTest : public QObject {
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void apiAppendsTheEndpointOnce_data();
    void apiAppendsTheEndpointOnce();
    void stream_data();
    void stream();
};

void HostUrlTest::normalize_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare host and port gets http, blanks and final slash go") << " host:8080/ "
                                                                             << "http://host:8080";
    QTest::newRow("api path and credentials in the query are cut")
        << "http://host:8080/player_api.php?username=u&password=p"
        << "http://host:8080";
    QTest::newRow("fragment is cut") << "http://host/panel#top"
                                     << "http://host/panel";
    QTest::newRow("upper-case scheme and host fold, one live segment goes") << "HTTPS://Host/panel/live/"
                                                                            << "https://host/panel";
    QTest::newRow("default http port disappears, series segment goes") << "http://host:80/series"
                                                                       << "http://host";
    QTest::newRow("default https port disappears") << "https://host:443/"
                                                   << "https://host";
    QTest::newRow("port 80 stays on https") << "https://host:80"
                                            << "https://host:80";
    QTest::newRow("port 443 stays on http") << "http://host:443"
                                            << "http://host:443";
    QTest::newRow("port 8080 stays") << "http://host:8080/movie"
                                     << "http://host:8080";
    QTest::newRow("double slash before live") << "http://host/path//live"
                                              << "http://host/path";
    QTest::newRow("upper-case Live is a plain segment") << "http://host/Live"
                                                        << "http://host/Live";
    QTest::newRow("only one of two live segments goes") << "http://host/live/live"
                                                        << "http://host/live";
    QTest::newRow("live without scheme") << "host/live"
                                         << "http://host";
    QTest::newRow("live with final slash") << "http://host/live/"
                                           << "http://host";
    QTest::newRow("a segment merely ending in live stays") << "http://host/alive"
                                                           << "http://host/alive";
    QTest::newRow("user information is kept") << "http://user:secret@host:8080/"
                                              << "http://user:secret@host:8080";
    QTest::newRow("ipv4 with port") << "10.0.0.1:25461"
                                    << "http://10.0.0.1:25461";
    QTest::newRow("bracketed ipv6") << "http://[::1]:8080/live"
                                    << "http://[::1]:8080";
    QTest::newRow("other scheme is refused") << "rtmp://host/live"
                                             << "";
    QTest::newRow("other scheme after the query cut is still refused") << "ftp://host?x"
                                                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("slashes only") << "///"
                                  << "";
    QTest::newRow("port that is not a number") << "http://host:abc"
                                               << "";
    QTest::newRow("no host") << "http://:8080"
                             << "";
}

void HostUrlTest::normalize()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(HostUrl::normalize(input), expected);
}

void HostUrlTest::apiAppendsTheEndpointOnce_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare host") << "host:8080"
                               << "http://host:8080/player_api.php";
    QTest::newRow("already an api address") << "http://host:8080/player_api.php"
                                            << "http://host:8080/player_api.php";
    QTest::newRow("api address with its query") << "http://host/player_api.php?username=u&password=p"
                                                << "http://host/player_api.php";
    QTest::newRow("panel path kept") << "https://host/panel/"
                                     << "https://host/panel/player_api.php";
    QTest::newRow("other scheme gives nothing") << "rtmp://host"
                                                << "";
    QTest::newRow("blank gives nothing") << " "
                                         << "";
}

void HostUrlTest::apiAppendsTheEndpointOnce()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(HostUrl::api(input), expected);
    QCOMPARE(HostUrl::api(HostUrl::api(input)), expected);
}

void HostUrlTest::stream_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("live stream") << "host:8080"
                                 << "live"
                                 << "user"
                                 << "pass"
                                 << "1234.ts"
                                 << "http://host:8080/live/user/pass/1234.ts";
    QTest::newRow("user and password are trimmed") << "http://host"
                                                   << "movie"
                                                   << " user "
                                                   << " pass "
                                                   << "7.mkv"
                                                   << "http://host/movie/user/pass/7.mkv";
    QTest::newRow("blank inside the password becomes %20") << "http://host"
                                                           << "live"
                                                           << "user"
                                                           << "pa ss"
                                                           << "1.ts"
                                                           << "http://host/live/user/pa%20ss/1.ts";
    QTest::newRow("slash in the password stays one segment") << "http://host"
                                                             << "live"
                                                             << "user"
                                                             << "a/b"
                                                             << "1.ts"
                                                             << "http://host/live/user/a%2Fb/1.ts";
    QTest::newRow("query, fragment and percent characters are escaped")
        << "http://host"
        << "live"
        << "u?s#r"
        << "50%"
        << "1.ts"
        << "http://host/live/u%3Fs%23r/50%25/1.ts";
    QTest::newRow("sub-delimiters, colon and at sign stay") << "http://host"
                                                            << "live"
                                                            << "a@b:c"
                                                            << "x!$&'()*+,;="
                                                            << "1.ts"
                                                            << "http://host/live/a@b:c/x!$&'()*+,;=/1.ts";
    QTest::newRow("non-ascii letters are utf-8 escapes") << "http://host"
                                                         << "live"
                                                         << "ü"
                                                         << "p"
                                                         << "1.ts"
                                                         << "http://host/live/%C3%BC/p/1.ts";
    QTest::newRow("panel path is kept before the kind") << "http://host/panel/live"
                                                        << "series"
                                                        << "u"
                                                        << "p"
                                                        << "9.mp4"
                                                        << "http://host/panel/series/u/p/9.mp4";
    QTest::newRow("user information of the host stays") << "http://a:b@host"
                                                        << "live"
                                                        << "u"
                                                        << "p"
                                                        << "1.ts"
                                                        << "http://a:b@host/live/u/p/1.ts";
    QTest::newRow("file is not trimmed") << "http://host"
                                         << "live"
                                         << "u"
                                         << "p"
                                         << " 1.ts"
                                         << "http://host/live/u/p/%201.ts";
    QTest::newRow("blank user gives nothing") << "http://host"
                                              << "live"
                                              << "  "
                                              << "p"
                                              << "1.ts"
                                              << "";
    QTest::newRow("blank password gives nothing") << "http://host"
                                                  << "live"
                                                  << "u"
                                                  << " "
                                                  << "1.ts"
                                                  << "";
    QTest::newRow("empty file gives nothing") << "http://host"
                                              << "live"
                                              << "u"
                                              << "p"
                                              << ""
                                              << "";
    QTest::newRow("unusable host gives nothing") << "rtmp://host"
                                                 << "live"
                                                 << "u"
                                                 << "p"
                                                 << "1.ts"
                                                 << "";
}

void HostUrlTest::stream()
{
    QFETCH(QString, host);
    QFETCH(QString, kind);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QCOMPARE(HostUrl::stream(host, kind, user, password, file), expected);
}

QTEST_GUILESS_MAIN(HostUrlTest)
#include "tst_host_url.moc"
