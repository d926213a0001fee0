#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppDatabase;
class HttpClient;

// What the download screen owns and its running download shares. The screen holds it, and so does a
// download under way: when the screen closes, its HTTP client closes at once (a request under way fails
// and the transaction rolls back), while the database lives on until the download has ended, so a
// transaction always finishes on an open database.
class DownloadResources {
public:
    using DatabaseFactory = std::function<std::shared_ptr<AppDatabase>()>;

    explicit DownloadResources(DatabaseFactory openDatabase);
    ~DownloadResources();
    DownloadResources(const DownloadResources&) = delete;
    DownloadResources& operator=(const DownloadResources&) = delete;

    // Made on first use.
    std::shared_ptr<AppDatabase> database();
    // Made on first use: connect time-out 12 s, other options default. Closed once the screen has
    // closed, so nothing new goes out after that.
    std::shared_ptr<HttpClient> http();

    // The screen has closed: aborts the requests under way.
    void closeScreen();

    bool isCancelled() const { return m_cancelled; }
    void setCancelled() { m_cancelled = true; }

private:
    DatabaseFactory m_openDatabase;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<HttpClient> m_http;
    bool m_screenClosed = false;
    bool m_cancelled = false;
};
