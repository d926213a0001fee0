/*
 * Creates the cancel token at construction, so requests and closeScreen() share one from the
 * start, but opens the database on demand.
 */
#include "DownloadResources.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/network/http/CancelToken.h"

DownloadResources::DownloadResources(std::shared_ptr<const CatalogueDatabases> databases)
    : m_databases(std::move(databases))
    , m_requests(CancelToken::create())
{
}

DownloadResources::~DownloadResources() = default;

std::shared_ptr<AppDatabase> DownloadResources::database()
{
    // Later calls give the same object, so the download's users share one connection.
    if (!m_database)
        m_database = m_databases->open();
    return m_database;
}

void DownloadResources::closeScreen()
{
    m_requests->cancel(QStringLiteral("download screen closed"));
}
