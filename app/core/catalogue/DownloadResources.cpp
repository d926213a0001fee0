#include "DownloadResources.h"

#include "core/database/AppDatabase.h"
#include "core/network/http/HttpClient.h"

#include <chrono>

DownloadResources::DownloadResources(DatabaseFactory openDatabase)
    : m_openDatabase(std::move(openDatabase))
{
}

DownloadResources::~DownloadResources() = default;

std::shared_ptr<AppDatabase> DownloadResources::database()
{
    if (!m_database)
        m_database = m_openDatabase();
    return m_database;
}

std::shared_ptr<HttpClient> DownloadResources::http()
{
    if (!m_http) {
        HttpClientOptions options;
        options.timeouts.connect = std::chrono::seconds(12);
        m_http = std::make_shared<HttpClient>(options);
        if (m_screenClosed)
            m_http->close();
    }
    return m_http;
}

void DownloadResources::closeScreen()
{
    m_screenClosed = true;
    if (m_http)
        m_http->close();
}
