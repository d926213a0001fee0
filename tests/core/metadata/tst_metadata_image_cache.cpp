// The image cache against a real loopback server: one download per URL, at most ten at once, clean-up
// by age and count under a fake clock, file names that never leave the folder, and the delayed index.
#include "AwaitTask.h"
#include "FileModes.h"
#include "LoopbackHttpServer.h"
#include "ManualClock.h"
#include "metadata/MetadataImageCache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

// Each test gets a fresh temporary folder and loopback server from init(). options() points a
// cache at that folder and gives it m_now as its clock, so a test ages entries by moving m_now.
// The tests then compare the path a task returned, the files on disk and the requests in the
// server's log, which together tell a download from a hit. A restart is played by letting one
// cache go out of scope and building another over the same options.
class TestMetadataImageCache : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // The cache reads this through the lambda in options(), so moving it also changes the time for
    // a cache that already exists.
    QDateTime m_now;

    // Neither subfolder is created here, so the cache has to make both itself. The size limit and
    // age limit keep their defaults unless a test sets them.
    MetadataImageCacheOptions options()
    {
        MetadataImageCacheOptions options;
        options.folder = m_dir->filePath("cache/corvane_artwork_v1");
        options.indexFile = m_dir->filePath("support/corvane_artwork_v1.json");
        options.clock = [this] { return m_now; };
        return options;
    }
    QUrl url(const QString& path) const { return QUrl(QString::fromLatin1(m_server->origin()) + path); }
    int requestsFor(const QByteArray& path) const
    {
        int count = 0;
        for (const HttpRequest& request : m_server->requestLog())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // A file that cannot be opened reads as empty, so a comparison with an expected body fails
    // cleanly when the file is missing.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen() != 0);
        // The body repeats the path, so a test can tell which URL a cached file came from. Paths
        // under "/missing/" must match their own longer route below instead of this one.
        m_server->route(
            "/", [](const HttpRequest& request) { return HttpResponse::text("image of " + request.path); });
        m_server->route("/missing/", [](const HttpRequest&) { return HttpResponse::text("gone", 404); });
        m_now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    }
    void cleanup()
    {
        m_server.reset();
        m_dir.reset();
    }

    // Holding the path keeps the first download unanswered while the second caller asks, so both
    // wait on the same request.
    void twoViewsShareOneDownload()
    {
        MetadataImageCache cache(options());
        m_server->hold("/poster");
        auto first = cache.fileFor(url("/poster.jpg"));
        auto second = cache.fileFor(url("/poster.jpg"));
        // This wait ends as soon as one request is in flight, so it cannot rule out a second one
        // arriving later. The request count at the end of the test does that.
        QTRY_COMPARE(m_server->inFlight(), 1);
        m_server->release("/poster");
        const QString a = awaitTask(std::move(first));
        const QString b = awaitTask(std::move(second));
        QVERIFY(!a.isEmpty());
        QCOMPARE(b, a);
        QCOMPARE(read(a), QByteArray("image of /poster.jpg"));

        // A third view later reads the file from disk.
        QCOMPARE(awaitTask(cache.fileFor(url("/poster.jpg"))), a);
        QCOMPARE(requestsFor("/poster.jpg"), 1);
    }

    // Fifteen downloads are started while the server holds all answers, so the number in flight
    // can only grow until the cache's own limit stops it.
    void atMostTenDownloadsAtOnce()
    {
        // Qt opens at most six connections per host and port: three ports keep that limit out of the way.
        const QList<quint16> ports = {m_server->port(), m_server->listen(), m_server->listen()};
        MetadataImageCache cache(options());
        m_server->hold("/slow/");
        // The most downloads the server ever held at once; an eleventh sent late would still count.
        int most = 0;
        connect(m_server.get(), &LoopbackHttpServer::requestReceived, this,
                [&] { most = std::max(most, m_server->inFlight()); });
        std::vector<QCoro::Task<QString>> tasks;
        for (int i = 0; i < 15; ++i) {
            // i % 3 spreads the fifteen downloads as five per port. That is below six connections
            // per port, so Qt alone would let all fifteen through and only the cache can stop at
            // ten.
            const QString origin = QString::fromLatin1(m_server->originFor(ports[i % 3]));
            tasks.push_back(cache.fileFor(QUrl(origin + QStringLiteral("/slow/%1.jpg").arg(i))));
        }
        QTRY_COMPARE(m_server->inFlight(), 10);
        QCOMPARE(cache.downloadsRunning(), 10);
        // Lifting the hold also covers the five still queued; they reach the server only as
        // earlier downloads finish and give up their places.
        m_server->release("/slow/");
        for (auto& task : tasks)
            QVERIFY(!awaitTask(std::move(task)).isEmpty());
        QCOMPARE(m_server->requestLog().size(), 15);
        QCOMPARE(cache.downloadsRunning(), 0);
        QCOMPARE(most, 10); // the other five stayed queued, not merely late
    }

    // The limit of 1000 is the cache's default, as options() does not set one.
    void leastRecentlyUsedRemovedBeyondThousand()
    {
        MetadataImageCache cache(options());
        QStringList paths;
        for (int i = 0; i < 1000; ++i) {
            // A separate second for each image gives each its own time of last use, so which one
            // is oldest is never a tie.
            m_now = m_now.addSecs(1);
            paths.append(awaitTask(cache.fileFor(url(QStringLiteral("/many/%1.jpg").arg(i)))));
        }
        m_now = m_now.addSecs(1);
        awaitTask(cache.fileFor(url("/many/0.jpg"))); // used again: image 1 is now the oldest
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 1000);

        m_now = m_now.addSecs(1);
        QVERIFY(!awaitTask(cache.fileFor(url("/many/new.jpg"))).isEmpty());
        // The new image makes 1001 files, so exactly one has to go. The count is checked without
        // waiting, so the removal must be done by the time the task hands back its path.
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 1000);
        QVERIFY(QFileInfo::exists(paths[0]));
        // Image 0 was stored first but used again, and image 2 is one second younger than image 1.
        // Checking both neighbours shows that last use decides, not the time of storing.
        QVERIFY(!QFileInfo::exists(paths[1]));
        QVERIFY(QFileInfo::exists(paths[2]));
    }

    void staleAfterThirtyDays_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("removed");
        // The rows sit one day either side of the limit: 29 * 86400 is 2505600 seconds and 31 *
        // 86400 is 2678400. The cast is needed because a value's type must match its column's type
        // exactly.
        QTest::newRow("29 days later it stays") << qint64(29 * 86400) << false;
        QTest::newRow("31 days later it is removed and fetched again") << qint64(31 * 86400) << true;
    }
    void staleAfterThirtyDays()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, removed);
        MetadataImageCache cache(options());
        const QString path = awaitTask(cache.fileFor(url("/old.jpg")));
        m_now = m_now.addSecs(ageSeconds);
        // The file is checked right after this call, so a stale indexed file must be gone from
        // disk when cleanUp() returns.
        cache.cleanUp();
        QCOMPARE(QFileInfo::exists(path), !removed);
        // The path is the same whether the file was kept or fetched again, because the name is
        // derived from the URL. Only the request count below tells the two cases apart.
        QCOMPARE(awaitTask(cache.fileFor(url("/old.jpg"))), path);
        QCOMPARE(requestsFor("/old.jpg"), removed ? 2 : 1);
    }

    void staleEntryIsFetchedAgainInsteadOfServed_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<int>("requests");
        QTest::newRow("29 days later it is served") << qint64(29 * 86400) << 1;
        QTest::newRow("31 days later it is fetched again") << qint64(31 * 86400) << 2;
    }
    // Here fileFor() itself has to notice the age. An existing file is not enough for a hit once
    // its entry is past the limit.
    void staleEntryIsFetchedAgainInsteadOfServed()
    {
        QFETCH(qint64, ageSeconds);
        MetadataImageCache cache(options());
        const QString path = awaitTask(cache.fileFor(url("/aging.jpg")));
        m_now = m_now.addSecs(ageSeconds);
        // No clean-up runs in between: only hits.
        QCOMPARE(awaitTask(cache.fileFor(url("/aging.jpg"))), path);
        // QTEST compares with the "requests" column of the current row, so that column needs no
        // QFETCH.
        QTEST(requestsFor("/aging.jpg"), "requests");
        QCOMPARE(read(path), QByteArray("image of /aging.jpg"));
    }

    void cacheWithOnlyHitsIsTrimmedAtStart_data()
    {
        QTest::addColumn<int>("maxFiles");
        QTest::addColumn<qint64>("laterSeconds");
        QTest::addColumn<QStringList>("kept");
        // Three files against a limit of two leave one to remove, and image 0 has the oldest time
        // of use.
        QTest::newRow("beyond the count: the least recently used go")
            << 2 << qint64(0) << QStringList{"/start/1.jpg", "/start/2.jpg"};
        // Three files are far below 1000, so only their age can remove them.
        QTest::newRow("stale: all go") << 1000 << qint64(31 * 86400) << QStringList();
    }
    // The second cache is never asked for a file, so whatever disappears was removed because the
    // cache started.
    void cacheWithOnlyHitsIsTrimmedAtStart()
    {
        QFETCH(int, maxFiles);
        QFETCH(qint64, laterSeconds);
        QFETCH(QStringList, kept);
        auto opts = options();
        QStringList paths;
        {
            // The inner scope matters: the destructor writes the index, which the second cache
            // needs to know the three times of use.
            MetadataImageCache cache(opts);
            for (int i = 0; i < 3; ++i) {
                m_now = m_now.addSecs(1);
                paths.append(awaitTask(cache.fileFor(url(QStringLiteral("/start/%1.jpg").arg(i)))));
            }
        }
        // The lower limit is set only now, so that the first cache could keep all three files.
        opts.maxFiles = maxFiles;
        m_now = m_now.addSecs(laterSeconds);
        MetadataImageCache cache(opts);
        // There is no task to await for the trimming at start, so the test polls the folder until
        // the count fits.
        QTRY_COMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), kept.size());
        for (int i = 0; i < 3; ++i) {
            const QString path = QStringLiteral("/start/%1.jpg").arg(i);
            QCOMPARE(QFileInfo::exists(paths[i]), kept.contains(path));
        }
        // The three requests are those of the first cache; trimming must not download anything
        // again.
        QCOMPARE(m_server->requestLog().size(), 3);
    }

    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address"); // {secret}: a local file only the user may read
        // Qt Test calls the data function before init(), when m_dir does not exist yet. The row
        // therefore carries a placeholder that the test replaces with the real path.
        QTest::newRow("local file") << "{secret}";
        QTest::newRow("resource") << "qrc:/assets/images/login_logo.png";
        QTest::newRow("inline data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/a.png";
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, address);
        const QString secret = m_dir->filePath("secret.txt");
        QFile file(secret);
        // The file really exists and can be read, so an empty answer for it means the address was
        // refused, not that the file was missing.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("root:x:0:0");
        file.close();
        const QUrl target = address == u"{secret}" ? QUrl::fromLocalFile(secret) : QUrl(address);

        MetadataImageCache cache(options());
        QCOMPARE(awaitTask(cache.fileFor(target)), QString());
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 0);
        QVERIFY(m_server->requestLog().isEmpty());
    }

    // The index still lists the URL after the file is deleted, so the cache has to check the disk
    // before it answers with a path.
    void deletedFileFetchedAgain()
    {
        MetadataImageCache cache(options());
        const QString path = awaitTask(cache.fileFor(url("/logo.png")));
        QVERIFY(QFile::remove(path));
        QCOMPARE(awaitTask(cache.fileFor(url("/logo.png"))), path);
        QCOMPARE(read(path), QByteArray("image of /logo.png"));
        QCOMPARE(requestsFor("/logo.png"), 2);
    }

    // Without its index the cache can judge a file only by its name and by whether it was asked
    // for again. The test covers one file that is asked for, one that is not, and several the
    // cache must leave alone.
    void filesTheIndexLostAreRemovedAtTheNextCleanUp()
    {
        auto opts = options();
        QString shownAgain;
        QString forgotten;
        {
            MetadataImageCache cache(opts);
            shownAgain = awaitTask(cache.fileFor(url("/again.jpg")));
            forgotten = awaitTask(cache.fileFor(url("/forgotten.jpg")));
        }
        QVERIFY(QFile::remove(opts.indexFile)); // the index is lost; the files stay
        // Files the cache could not have written are never touched, whatever their name.
        const QDir folder(opts.folder);
        // The upper-case hash and the key with a suffix are near misses: a loose check of the name
        // would take them for the cache's own files.
        const QString hashUpperCase = ImageCacheIndex::keyFor(url("/other.jpg")).toUpper();
        const QStringList foreign = {"notes.txt", hashUpperCase,
                                     ImageCacheIndex::keyFor(url("/x")) + ".part"};
        for (const QString& name : foreign) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder whose name is a valid key shows that the clean-up checks the kind of entry as
        // well as its name.
        const QString hashFolder = folder.filePath(ImageCacheIndex::keyFor(url("/folder")));
        QVERIFY(QDir().mkpath(hashFolder));

        MetadataImageCache cache(opts);
        QCOMPARE(awaitTask(cache.fileFor(url("/again.jpg"))), shownAgain); // read from disk, known again
        QVERIFY(!awaitTask(cache.fileFor(url("/new.jpg"))).isEmpty());     // a download runs the clean-up
        QVERIFY(QFileInfo::exists(shownAgain));
        QTRY_VERIFY(!QFileInfo::exists(forgotten)); // removed off the UI thread
        // These are checked only after the forgotten file has gone, so the removal of unknown
        // files is known to have run.
        for (const QString& name : foreign)
            QVERIFY2(QFileInfo::exists(folder.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(hashFolder).isDir());
        QCOMPARE(requestsFor("/again.jpg"), 1);
    }

    void hostileUrlStaysInFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot-dot segments") << "/a/../../../../escape.jpg";
        QTest::newRow("encoded slashes") << "/%2F..%2F..%2F..%2Fescape.jpg";
        QTest::newRow("lower-case encoded slashes") << "/..%2f..%2f..%2fescape.jpg";
        QTest::newRow("dot-dot in the query") << "/img.jpg?file=../../../escape.jpg";
        QTest::newRow("encoded dots") << "/%2E%2E/%2E%2E/escape.jpg";
    }
    // The file name is a key made from the URL, so no part of the path reaches the file system.
    // The test checks the returned path first and then searches the whole temporary folder for
    // strays.
    void hostileUrlStaysInFolder()
    {
        QFETCH(QString, path);
        MetadataImageCache cache(options());
        const QString file = awaitTask(cache.fileFor(url(path)));
        QVERIFY(!file.isEmpty());
        const QFileInfo info(file);
        QCOMPARE(info.absolutePath(), QFileInfo(cache.folder()).absoluteFilePath());
        QVERIFY(ImageCacheIndex::isKey(info.fileName()));
        // Nothing besides the cache and its index appears anywhere under the test's folder.
        QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo found(it.next());
            // The scan runs before the cache goes out of scope and writes its index, which lives
            // in another folder and would not pass this check.
            QVERIFY2(found.absolutePath() == info.absolutePath(), qPrintable(found.filePath()));
        }
    }

    void folderOnlyForTheUser()
    {
        MetadataImageCache cache(options());
        QVERIFY(!awaitTask(cache.fileFor(url("/x.jpg"))).isEmpty());
        const auto permissions = QFileInfo(cache.folder()).permissions();
        QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        // Without the owner's execute bit the user could not open files inside the folder either.
        QVERIFY(permissions.testFlag(QFileDevice::ExeOwner));
    }

    void filesOnlyForTheUser()
    {
        // With this umask, files would by default be created as 0644 and folders as 0755. The 0600
        // and 0700 below can therefore only come from the cache setting the modes itself.
        const UmaskScope usualUmask(022);
        const auto opts = options();
        QString image;
        {
            MetadataImageCache cache(opts);
            image = awaitTask(cache.fileFor(url("/x.jpg")));
            QVERIFY(!image.isEmpty());
        } // writes the index
        QCOMPARE(fileMode(image), 0600);
        QCOMPARE(fileMode(opts.indexFile), 0600);
        QCOMPARE(fileMode(QFileInfo(opts.indexFile).absolutePath()), 0700);
    }

    void failureGivesEmptyAndCachesNothing_data()
    {
        QTest::addColumn<QString>("path");
        // The kind travels as an int, which Qt Test can store without registering the enum; the
        // test casts it back.
        QTest::addColumn<int>("fault");
        QTest::newRow("404") << "/missing/a.jpg" << int(RouteFault::Kind::None);
        QTest::newRow("connection closed") << "/broken/a.jpg" << int(RouteFault::Kind::CloseConnection);
        QTest::newRow("truncated body") << "/broken/a.jpg" << int(RouteFault::Kind::TruncateBody);
    }
    // Two callers wait on the same failing download, and both must get the empty answer rather
    // than one being left waiting.
    void failureGivesEmptyAndCachesNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, fault);
        if (fault != int(RouteFault::Kind::None))
            m_server->setFault("/broken/", RouteFault{RouteFault::Kind(fault)});
        MetadataImageCache cache(options());
        auto first = cache.fileFor(url(path));
        auto second = cache.fileFor(url(path));
        QCOMPARE(awaitTask(std::move(first)), QString());
        QCOMPARE(awaitTask(std::move(second)), QString());
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 0);
        // A failed download has to give its place back too, or ten failures would use up all the
        // places for good.
        QCOMPARE(cache.downloadsRunning(), 0);
        m_server->clearFaults();
    }

    // The first change makes the write due at 400 ms. The second comes at 250 ms and moves it to
    // 650 ms. So nothing is written at 500 ms, where a delay that was not restarted would have
    // fired, nor at 649 ms, but the file is there at 650 ms.
    void indexWrittenAfterTheLastChange()
    {
        auto opts = options();
        opts.indexWriteDelay = 400ms;
        const auto clock = std::make_shared<ManualClock>();
        // This clock drives only the delay of the write; the ages of entries still come from
        // m_now.
        opts.timers = clock;
        MetadataImageCache cache(opts);
        awaitTask(cache.fileFor(url("/one.jpg")));
        clock->advance(250ms);
        awaitTask(cache.fileFor(url("/two.jpg"))); // restarts the delay
        clock->advance(250ms);
        QVERIFY(!QFileInfo::exists(opts.indexFile));
        clock->advance(149ms);
        QVERIFY(!QFileInfo::exists(opts.indexFile));
        clock->advance(1ms);
        QVERIFY(QFileInfo::exists(opts.indexFile));
        QCOMPARE(ImageCacheIndex::fromJson(read(opts.indexFile)).size(), 2);
    }

    // Nothing here waits for the write delay, so the index found after the inner scope must come
    // from the destructor.
    void indexFlushedOnDestructionAndReadOnRestart()
    {
        auto opts = options();
        {
            MetadataImageCache cache(opts);
            for (int i = 0; i < 3; ++i) {
                m_now = m_now.addSecs(1);
                awaitTask(cache.fileFor(url(QStringLiteral("/keep/%1.jpg").arg(i))));
            }
        }
        QCOMPARE(ImageCacheIndex::fromJson(read(opts.indexFile)).size(), 3);

        // The restarted cache knows the ages: with room for two, the oldest goes.
        opts.maxFiles = 2;
        MetadataImageCache cache(opts);
        cache.cleanUp();
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 2);
        QVERIFY(!awaitTask(cache.fileFor(url("/keep/2.jpg"))).isEmpty());
        // The only request is the one the first cache sent, so the restarted cache served the
        // newest image from disk.
        QCOMPARE(requestsFor("/keep/2.jpg"), 1);
    }
};

// Runs the tests under a QCoreApplication, which gives sockets and timers an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestMetadataImageCache)
#include "tst_metadata_image_cache.moc"
