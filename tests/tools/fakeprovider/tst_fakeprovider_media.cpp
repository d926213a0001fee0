// Streams and images: player tests trust that each URL serves the clip it names (tracks included) and
// that seeking by byte range works, and image tests that artwork is a real picture.
#include "FakeProvider.h"
#include "HttpProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace fakeprovider;

namespace {

// "video", "audio:eng", ... for each stream of a media file, in order.
QStringList streamLayout(const QByteArray& media)
{
    // The folder and the file in it vanish when the function returns. ffprobe is declared later
    // and so destroyed first, which ends a process still running after a timeout before its input
    // is removed.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("media"));
    QFile file(path);
    // A failure here, or a timeout below, gives an empty list, which no caller expects, so the
    // test fails there.
    if (!file.open(QIODevice::WriteOnly) || file.write(media) != media.size())
        return {};
    // Closing writes out buffered bytes; ffprobe could otherwise read a file that is cut short.
    file.close();
    QProcess ffprobe;
    // Asks only for the type and language of each stream, as JSON. Limiting messages to errors
    // keeps the tool's banner out of the way.
    ffprobe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_type:stream_tags=language"), QStringLiteral("-of"),
                   QStringLiteral("json"), path});
    if (!ffprobe.waitForFinished(20'000))
        return {};
    // Only "streams": MPEG-TS also lists them again under its programs.
    QStringList layout;
    // value() returns a copy, so the loop does not refer into the parsed document, which is gone
    // before the first round. Without "streams" the loop runs over an empty array.
    for (const Json& stream :
         Json::parse(ffprobe.readAllStandardOutput().toStdString()).value("streams", Json::array())) {
        QString entry = QString::fromStdString(stream.value("codec_type", ""));
        // The language is optional: a track without one is listed as plain "audio".
        if (stream.contains("tags") && stream["tags"].contains("language"))
            entry += QLatin1Char(':') + QString::fromStdString(stream["tags"]["language"].get<std::string>());
        layout.append(entry);
    }
    return layout;
}

} // namespace

// Fetches streams and pictures over HTTP from one provider, which initTestCase prepares and starts
// for all tests; only the endless channel test also starts a second one. When initTestCase skips
// because a tool is missing, the other tests are skipped with it.
class FakeProviderMediaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void streamServesTheClipItNames_data();
    void streamServesTheClipItNames();
    void hlsPlaylistLeadsToItsSegments();
    void endlessLiveChannelStartsAgainWithoutEnding();
    void byteRangesAreHonoured_data();
    void byteRangesAreHonoured();
    void streamsCheckCredentialsAndIds_data();
    void streamsCheckCredentialsAndIds();
    void artworkIsARealImage_data();
    void artworkIsARealImage();

private:
    // The path must start with a slash and be percent-encoded already.
    QString stream(const QString& path) const { return m_provider->playerHost() + path; }

    std::unique_ptr<FakeProvider> m_provider;
};

void FakeProviderMediaTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed (scripts/install-deps.sh installs them)");
    FakeProviderOptions options;
    // The space and the slash in the password are deliberate: URLs carry them as s%203%2Fcret, and
    // a server that decoded the path before splitting it would see one part too many.
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s 3/cret"))};
    m_provider = std::make_unique<FakeProvider>(options);
    // Done before start() so that a problem with the clips is reported by itself and not as a
    // failed stream later.
    QVERIFY2(m_provider->prepareMedia(), qPrintable(m_provider->error()));
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
}

void FakeProviderMediaTest::streamServesTheClipItNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("layout");
    // Two entries without languages; streamServesTheClipItNames drops the languages it finds when
    // the expected layout has this size.
    const QStringList plain = {QStringLiteral("video"), QStringLiteral("audio")};
    QTest::newRow("live channel, MPEG-TS")
        << QStringLiteral("/live/alice/s%203%2Fcret/101.ts") << QByteArray("video/mp2t") << plain;
    QTest::newRow("movie, MP4") << QStringLiteral("/movie/alice/s%203%2Fcret/201.mp4")
                                << QByteArray("video/mp4") << plain;
    // With two audio tracks the language and the order matter, so this row is compared in full.
    QTest::newRow("movie, two audio tracks and subtitles")
        << QStringLiteral("/movie/alice/s%203%2Fcret/207.mkv") << QByteArray("video/x-matroska")
        << QStringList{QStringLiteral("video"), QStringLiteral("audio:eng"), QStringLiteral("audio:ara"),
                       QStringLiteral("subtitle:eng")};
    QTest::newRow("episode, MP4") << QStringLiteral("/series/alice/s%203%2Fcret/301011.mp4")
                                  << QByteArray("video/mp4") << plain;
    // This address carries no user name or password.
    QTest::newRow("channel's own source")
        << QStringLiteral("/direct/108.ts") << QByteArray("video/mp2t") << plain;
}

void FakeProviderMediaTest::streamServesTheClipItNames()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, layout);
    const ProbeReply reply = probe(stream(path));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), contentType);
    // The announced length must equal the bytes received.
    QCOMPARE(reply.header("Content-Length"), QByteArray::number(reply.body.size()));
    QCOMPARE(reply.header("Accept-Ranges"), QByteArray("bytes"));
    QStringList found = streamLayout(reply.body);
    // Cuts everything from the colon on, so "audio:eng" becomes "audio" and matches the plain
    // layout.
    if (layout.size() == 2) // languages only matter where there is a choice
        found.replaceInStrings(QRegularExpression(QStringLiteral(":.*$")), QString());
    QCOMPARE(found, layout);
}

void FakeProviderMediaTest::endlessLiveChannelStartsAgainWithoutEnding()
{
    FakeProviderOptions options;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s 3/cret"))};
    options.endlessLive = true;
    FakeProvider endless(options);
    QVERIFY2(endless.start(), qPrintable(endless.error()));
    // The reference clip comes from the ordinary provider, because the endless one never completes
    // its reply and probe could not return it whole.
    const QByteArray clip = probe(stream(QStringLiteral("/live/alice/s%203%2Fcret/101.ts"))).body;
    QVERIFY(!clip.isEmpty());

    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(
        QNetworkRequest(QUrl(endless.playerHost() + QStringLiteral("/live/alice/s%203%2Fcret/101.ts")))));
    // The whole clip at once, then the clip again from its start, piece by piece.
    QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() > clip.size() + 188, 10'000);
    // A server that sent the clip twice and then closed would be caught here.
    QVERIFY(!reply->isFinished());
    const QByteArray received = reply->readAll();
    QCOMPARE(received.left(clip.size()), clip);
    // The first packet after the clip must equal the clip's first packet, which proves a restart
    // from the beginning.
    QCOMPARE(received.mid(clip.size(), 188), clip.left(188));
}

void FakeProviderMediaTest::hlsPlaylistLeadsToItsSegments()
{
    const ProbeReply playlist = probe(stream(QStringLiteral("/live/alice/s%203%2Fcret/104.m3u8")));
    QCOMPARE(playlist.status, 200);
    QCOMPARE(playlist.header("Content-Type"), QByteArray("application/vnd.apple.mpegurl"));
    QVERIFY(playlist.body.startsWith("#EXTM3U"));
    // The end tag says that no further segments will follow, so the lines below are the complete
    // list.
    QVERIFY(playlist.body.contains("#EXT-X-ENDLIST"));
    int segments = 0;
    for (const QByteArray& line : playlist.body.split('\n')) {
        // Lines that start with # are tags, and the text after the last line break is empty; what
        // remains are segment names.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The names are relative, so they are resolved against the folder of the playlist,
        // credentials included.
        const ProbeReply segment =
            probe(stream(QStringLiteral("/live/alice/s%203%2Fcret/") + QString::fromLatin1(line)));
        QCOMPARE(segment.status, 200);
        QCOMPARE(streamLayout(segment.body).size(), 2);
        ++segments;
    }
    // Also guards the loop: a playlist without segments would skip every check in it.
    QCOMPARE(segments, 4);
}

void FakeProviderMediaTest::byteRangesAreHonoured_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<qsizetype>("first"); // -1: from the end
    QTest::addColumn<qsizetype>("length");
    // Both ends of a range are inclusive, so 100-199 is 100 bytes. A length of -1 in the next row
    // means up to the end.
    QTest::newRow("middle slice") << QByteArray("bytes=100-199") << 206 << qsizetype(100) << qsizetype(100);
    QTest::newRow("open-ended") << QByteArray("bytes=1000-") << 206 << qsizetype(1000) << qsizetype(-1);
    QTest::newRow("suffix") << QByteArray("bytes=-50") << 206 << qsizetype(-1) << qsizetype(50);
    QTest::newRow("past the end") << QByteArray("bytes=999999999-") << 416 << qsizetype(0) << qsizetype(0);
}

void FakeProviderMediaTest::byteRangesAreHonoured()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qsizetype, first);
    QFETCH(qsizetype, length);
    const QString url = stream(QStringLiteral("/movie/alice/s%203%2Fcret/201.mp4"));
    // The full file is the reference from which each expected slice is cut.
    const QByteArray whole = probe(url).body;
    ProbeRequest request(url);
    request.headers = {{"Range", range}};
    const ProbeReply reply = probe(request);
    QCOMPARE(reply.status, status);
    if (status == 416) {
        QCOMPARE(reply.header("Content-Range"), "bytes */" + QByteArray::number(whole.size()));
        return;
    }
    // A suffix counts back from the end: for a file of 10,000 bytes, the last 50 start at 9,950,
    // and the header must read "bytes 9950-9999/10000". The last position is inclusive, hence the
    // - 1 below.
    const qsizetype start = first < 0 ? whole.size() - length : first;
    const QByteArray expected = whole.mid(start, length < 0 ? -1 : length);
    QCOMPARE(reply.body, expected);
    QCOMPARE(reply.header("Content-Range"), "bytes " + QByteArray::number(start) + '-' +
                                                QByteArray::number(start + expected.size() - 1) + '/' +
                                                QByteArray::number(whole.size()));
}

void FakeProviderMediaTest::streamsCheckCredentialsAndIds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("wrong password") << QStringLiteral("/live/alice/wrong/101.ts") << 401;
    QTest::newRow("unknown channel") << QStringLiteral("/live/alice/s%203%2Fcret/999.ts") << 404;
    QTest::newRow("unknown episode") << QStringLiteral("/series/alice/s%203%2Fcret/1.mp4") << 404;
    // Movie 201 exists as MP4, so the 404 here is due to the extension alone.
    QTest::newRow("unsupported container") << QStringLiteral("/movie/alice/s%203%2Fcret/201.avi") << 404;
    // 2147483651 is 2^31 + 3 and does not fit a signed 32-bit number, so the id must survive the
    // whole way from URL to stream.
    QTest::newRow("channel id above 2^31") << QStringLiteral("/live/alice/s%203%2Fcret/2147483651.ts") << 200;
}

void FakeProviderMediaTest::streamsCheckCredentialsAndIds()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QCOMPARE(probe(stream(path)).status, status);
}

void FakeProviderMediaTest::artworkIsARealImage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("magic");
    // A JPEG file begins with the bytes FF D8 FF, and a PNG file with a fixed signature of eight
    // bytes; comparing them shows the real format whatever the header claims.
    QTest::newRow("poster, JPEG") << QStringLiteral("/t/p/w500/pm7001.jpg") << QByteArray("image/jpeg")
                                  << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("provider's poster size") << QStringLiteral("/t/p/w600_and_h900_bestv2/pm7002.jpg")
                                            << QByteArray("image/jpeg") << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("logo, PNG") << QStringLiteral("/t/p/w500/lm7007_ar.png") << QByteArray("image/png")
                               << QByteArray("\x89PNG\r\n\x1a\n");
    // "player:" is a marker of this table, not a URL scheme: the test replaces it with the player
    // host, while the other rows go to the metadata host.
    QTest::newRow("channel logo on the player host")
        << QStringLiteral("player:/images/ch101.png") << QByteArray("image/png")
        << QByteArray("\x89PNG\r\n\x1a\n");
}

void FakeProviderMediaTest::artworkIsARealImage()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, magic);
    // mid(7) drops the seven characters of "player:".
    const QString address = url.startsWith(QStringLiteral("player:"))
                                ? m_provider->playerHost() + url.mid(7)
                                : QString::fromUtf8(m_provider->metadataOrigin()) + url;
    const ProbeReply reply = probe(address);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), contentType);
    QVERIFY(reply.body.startsWith(magic));
    // A second request must give the same bytes, so a picture may not change between fetches.
    QCOMPARE(probe(address).body, reply.body);
    // A path that steps up out of the size folder must not be served. This does not depend on the
    // row and is repeated for each one.
    QCOMPARE(
        probe(QString::fromUtf8(m_provider->metadataOrigin()) + QStringLiteral("/t/p/w500/../secret.jpg"))
            .status,
        404);
}

// No GUI application is needed, since pictures are only compared as bytes and never decoded.
QTEST_GUILESS_MAIN(FakeProviderMediaTest)
#include "tst_fakeprovider_media.moc"
