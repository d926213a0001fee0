#pragma once

#include <QString>

#include <memory>

class AppDatabase;
class CancelToken;
class CatalogueDatabases;

// What the download screen owns and its running download shares. The screen holds it, and so does a
// download under way: when the screen closes, its requests are cancelled at once (a request under way
// fails and the transaction rolls back), while the database lives on until the download has ended, so a
// transaction always finishes on an open database.
class DownloadResources {
public:
    explicit DownloadResources(std::shared_ptr<const CatalogueDatabases> databases);
    ~DownloadResources();
    DownloadResources(const DownloadResources&) = delete;
    DownloadResources& operator=(const DownloadResources&) = delete;

    // Made on first use.
    std::shared_ptr<AppDatabase> database();
    // Cancelled once the screen has closed, so nothing new goes out after that.
    const std::shared_ptr<CancelToken>& requests() const { return m_requests; }

    // The screen has closed: aborts the requests under way.
    void closeScreen();

    bool isCancelled() const { return m_cancelled; }
    void setCancelled() { m_cancelled = true; }

private:
    std::shared_ptr<const CatalogueDatabases> m_databases;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<CancelToken> m_requests;
    bool m_cancelled = false;
};
