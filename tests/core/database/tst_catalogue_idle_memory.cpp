#include "CatalogueTestSupport.h"

#include <QFile>
#include <QtTest>

// What a catalogue connection keeps in memory once it has nothing to do.
class CatalogueIdleMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void quietConnectionGivesBackTheFilePagesItsReadsMapped();

private:
    // Resident kilobytes of this process's mappings of `path`, as the kernel counts them.
    static qint64 residentKbOfFile(const QString& path)
    {
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        if (!smaps.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray name = QFile::encodeName(path);
        qint64 total = 0;
        bool inFile = false;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            if (!line.isEmpty() && !line.contains(':'))
                continue;
            if (line.contains('-') && line.indexOf(' ') > 0 && line.indexOf('-') < line.indexOf(' ')) {
                inFile = line.endsWith(name);
                continue;
            }
            if (inFile && line.startsWith("Rss:"))
                total += line.mid(4).trimmed().split(' ').first().toLongLong();
        }
        return total;
    }
};

void CatalogueIdleMemoryTest::quietConnectionGivesBackTheFilePagesItsReadsMapped()
{
    const CatalogueFile file;
    const std::unique_ptr<AppDatabase> db = file.open();
    QList<MovieResponseModel> movies;
    const QString icon = QStringLiteral("http://images.example/posters/a-long-poster-address-").repeated(6);
    for (int i = 1; i <= 20000; ++i) {
        MovieResponseModel movie = movieModel(QString::number(i), QStringLiteral("Movie %1").arg(i));
        movie.streamIcon = icon + QString::number(i);
        movies.append(std::move(movie));
    }
    awaitTask(db->insertMovies(std::move(movies)), std::chrono::seconds(60));
    // A read of every row, as the home's newest titles are: the mapped pages become resident.
    QCOMPARE(awaitTask(db->getAllMovies(), std::chrono::seconds(60)).size(), 20000);
    QVERIFY2(residentKbOfFile(file.path()) > 4096, "the reads mapped the file");

    // The connection stays open, idle: what it mapped goes back.
    QTRY_VERIFY_WITH_TIMEOUT(residentKbOfFile(file.path()) == 0, 15000);

    // And it reads on as before.
    QCOMPARE(awaitTask(db->getAllMovies(), std::chrono::seconds(60)).size(), 20000);
}

QTEST_GUILESS_MAIN(CatalogueIdleMemoryTest)
#include "tst_catalogue_idle_memory.moc"
