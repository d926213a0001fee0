#pragma once

#include "ManualClock.h"
#include "core/player/PlayerRequests.h"
#include "core/player/StreamLinks.h"

#include <QCoreApplication>
#include <QDateTime>

#include <QStringList>
#include <QtMessageHandler>

// Stream addresses for the session tests without a signed-in account: the shape of the real ones, with a
// user name and password that a log line must never show.
class FakeStreamLinks : public StreamLinks {
public:
    using StreamLinks::StreamLinks;

    QCoro::Task<QList<LiveStreamCandidate>>
    liveCandidates(const QString&, const QString&, const QString& streamId, const QString&) const override
    {
        if (streamId.isEmpty())
            co_return QList<LiveStreamCandidate>{};
        co_return QList<LiveStreamCandidate>{
            {QStringLiteral("http://provider.test/live/viewer/s3cret-pass/%1.ts").arg(streamId),
             QStringLiteral("ts")}};
    }
    QCoro::Task<QString> seriesUrl(const QString&, const QString& episodeId,
                                   const QString& extension) const override
    {
        co_return QStringLiteral("http://provider.test/series/viewer/s3cret-pass/%1.%2")
            .arg(episodeId, extension);
    }
};

// A provider's real addresses for one account, built as StreamLinks builds them for a signed-in one.
class ProviderStreamLinks : public StreamLinks {
public:
    ProviderStreamLinks(std::shared_ptr<const AccountStore> accounts, QString host, QString user,
                        QString password)
        : StreamLinks(std::move(accounts))
        , m_host(std::move(host))
        , m_user(std::move(user))
        , m_password(std::move(password))
    {
    }
    QCoro::Task<QList<LiveStreamCandidate>> liveCandidates(const QString&, const QString& directSource,
                                                           const QString& streamId,
                                                           const QString& type) const override
    {
        co_return PlayerUrlBuilder::buildLiveCandidates(directSource, m_host, m_user, m_password, streamId,
                                                        type);
    }
    QCoro::Task<QString> seriesUrl(const QString&, const QString& episodeId,
                                   const QString& extension) const override
    {
        co_return PlayerUrlBuilder::buildSeriesUrl(episodeId, extension, m_host, m_user, m_password);
    }

private:
    QString m_host;
    QString m_user;
    QString m_password;
};

// A catalogue channel row with an id and a name made from it.
inline Channel channelRow(const QString& streamId)
{
    Channel channel;
    channel.streamId = streamId;
    channel.name = QStringLiteral("Channel ") + streamId;
    return channel;
}

// Collects every log line while it lives.
class CapturedLog {
public:
    CapturedLog()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
            if (s_lines)
                s_lines->append(line);
        });
    }
    ~CapturedLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// Lets queued resumptions and signals run without moving time: one pass per step of a coroutine chain.
inline void settle()
{
    for (int pass = 0; pass < 30; ++pass)
        QCoreApplication::processEvents();
}

// Virtual time with a wall clock that moves with it, from 20:00 on a fixed day.
class SessionClock {
public:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    void advance(std::chrono::milliseconds step)
    {
        settle();
        clock->advance(step);
        settle();
    }
    QDateTime wall() const
    {
        return QDateTime(QDate(2026, 3, 2), QTime(20, 0)).addMSecs(clock->now().count());
    }
};
