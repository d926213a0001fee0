#pragma once

#include "core/database/AppDatabase.h"

#include <AwaitTask.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A catalogue file in its own temporary folder.
class CatalogueFile {
public:
    CatalogueFile();
    // Removes the folder, waiting for a connection still closing (or opening late) on its worker: a file
    // it writes after a single attempt would leave the folder behind.
    ~CatalogueFile();
    CatalogueFile(const CatalogueFile&) = delete;
    CatalogueFile& operator=(const CatalogueFile&) = delete;
    QString path() const { return m_path; }
    std::unique_ptr<AppDatabase> open() const { return std::make_unique<AppDatabase>(m_path); }
    // Waits until every connection to the file has closed on its worker (the last one to close removes
    // the write-ahead log), so the folder can go; false after the time limit.
    bool waitUntilClosed() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs SQL on the file through a connection of its own, as another program would: old schemas,
// triggers that make statements fail, and checks behind AppDatabase's back. Throws on failure.
void execOnFile(const QString& path, const QString& sql);
// The first column of every row of a query on the file, as texts.
QStringList queryOnFile(const QString& path, const QString& sql);

MovieResponseModel movieModel(const QString& streamId, const QString& name,
                              const QString& categoryId = QStringLiteral("1"),
                              const QString& added = QStringLiteral("1000"),
                              const QString& rating = QString());
SeriesResponseModel seriesModel(const QString& seriesId, const QString& name,
                                const QString& categoryId = QStringLiteral("1"),
                                const QString& lastModified = QStringLiteral("1000"));
ChannelResponseModel channelModel(const QString& streamId, const QString& name,
                                  const QString& categoryId = QStringLiteral("1"));
CategoryResponseModel categoryModel(const QString& categoryId, const QString& name, CategoryType type);

// A list built without an initializer list: GCC 12 miscompiles those inside coroutines.
template<class First, class... Rest> QList<std::decay_t<First>> listOf(First&& first, Rest&&... rest)
{
    QList<std::decay_t<First>> list;
    list.append(std::forward<First>(first));
    (list.append(std::forward<Rest>(rest)), ...);
    return list;
}

// Names of rows, in order.
template<class Row> QStringList namesOf(const QList<Row>& rows)
{
    QStringList names;
    for (const Row& row : rows)
        names.append(row.name);
    return names;
}
