#pragma once

#include "core/async/RequestGuard.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;

// A stand-in for the home screen: the current account and the size of its catalogue, and the refresh
// of the catalogue. It reloads whenever the playback access state changes and after a refresh.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
    Q_PROPERTY(qint64 liveCount READ liveCount NOTIFY changed)
    Q_PROPERTY(qint64 movieCount READ movieCount NOTIFY changed)
    Q_PROPERTY(qint64 seriesCount READ seriesCount NOTIFY changed)

public:
    // Takes the account records, the access state and the catalogue database from the installed
    // AppServices.
    explicit HomeController(QObject* parent = nullptr);
    // Closes the screen's database.
    ~HomeController() override;

    bool loading() const { return m_loading; }
    QString userName() const { return m_userName; }
    QString playlistName() const { return m_playlistName; }
    QString serverName() const { return m_serverName; }
    qint64 liveCount() const { return m_liveCount; }
    qint64 movieCount() const { return m_movieCount; }
    qint64 seriesCount() const { return m_seriesCount; }

    // Opens the screen's database, loads, and follows the access state.
    Q_INVOKABLE void start();
    // Opens the catalogue download on top and reloads once it closes, whatever its result.
    Q_INVOKABLE void refresh();

    QCoro::Task<void> load();
    QCoro::Task<void> refreshCatalogue();

signals:
    void changed();

private:
    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    RequestCounter m_loads;

    bool m_loading = false;
    QString m_userName;
    QString m_playlistName;
    QString m_serverName;
    qint64 m_liveCount = 0;
    qint64 m_movieCount = 0;
    qint64 m_seriesCount = 0;
};
