/*
 * Gives database tests a temporary catalogue file, a way to it that bypasses AppDatabase, and
 * filled-in models to store. CatalogueFile owns the folder and hands out AppDatabase objects on
 * its path. execOnFile and queryOnFile open a plain SQLite connection for each call and close it
 * on return, so they keep no lock between calls. Close the databases before the CatalogueFile
 * goes, as its destructor deletes the folder.
 */
#include "CatalogueTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

#include <stdexcept>

CatalogueFile::CatalogueFile()
    : m_path(m_dir.filePath(QStringLiteral("velnor.sqlite")))
{
    // QTemporaryDir would try the removal only once; the destructor below does it instead, with
    // retries.
    m_dir.setAutoRemove(false);
}

CatalogueFile::~CatalogueFile()
{
    const QString folder = m_dir.path();
    // Retries for up to five seconds, then only warns, since a destructor has no result to return.
    if (!QTest::qWaitFor([&] { return QDir(folder).removeRecursively(); }, 5000))
        qWarning("the test catalogue's folder %s could not be removed", qPrintable(folder));
}

bool CatalogueFile::waitUntilClosed() const
{
    // Also true at once when no log was ever written.
    return QTest::qWaitFor([this] { return !QFileInfo::exists(m_path + QStringLiteral("-wal")); });
}

namespace {
struct RawConnection {
    explicit RawConnection(const QString& path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open the test file");
        // Waits up to five seconds for a lock held by another connection instead of failing
        // immediately.
        sqlite3_busy_timeout(db, 5000);
    }
    ~RawConnection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};
} // namespace

void execOnFile(const QString& path, const QString& sql)
{
    RawConnection connection(path);
    char* message = nullptr;
    if (sqlite3_exec(connection.db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied first because SQLite allocated the message and it must be freed
        // before the throw.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

QStringList queryOnFile(const QString& path, const QString& sql)
{
    RawConnection connection(path);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection.db));
    QStringList values;
    // The column's text is valid only until the next step, so it is copied here; NULL becomes a
    // null QString.
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    return values;
}

MovieResponseModel movieModel(const QString& streamId, const QString& name, const QString& categoryId,
                              const QString& added, const QString& rating)
{
    MovieResponseModel movie;
    movie.streamId = streamId;
    movie.name = name;
    movie.categoryId = categoryId;
    movie.categoryIds = {categoryId};
    movie.added = added;
    movie.rating = rating;
    movie.streamIcon = QStringLiteral("http://img.example/") + streamId + QStringLiteral(".jpg");
    return movie;
}

SeriesResponseModel seriesModel(const QString& seriesId, const QString& name, const QString& categoryId,
                                const QString& lastModified)
{
    SeriesResponseModel series;
    series.seriesId = seriesId;
    series.name = name;
    series.categoryId = categoryId;
    series.categoryIds = {categoryId};
    series.lastModified = lastModified;
    return series;
}

ChannelResponseModel channelModel(const QString& streamId, const QString& name, const QString& categoryId)
{
    ChannelResponseModel channel;
    channel.streamId = streamId;
    channel.name = name;
    channel.categoryId = categoryId;
    channel.categoryName = QStringLiteral("Category ") + categoryId;
    return channel;
}

CategoryResponseModel categoryModel(const QString& categoryId, const QString& name, CategoryType type)
{
    CategoryResponseModel category;
    category.categoryId = categoryId;
    category.categoryName = name;
    category.type = type;
    return category;
}
