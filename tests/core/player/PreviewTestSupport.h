#pragma once

#include "core/database/CatalogueRows.h"
#include "core/player/StreamLinks.h"

// What the tests of the browsers' preview share: stream addresses without an account and plain channels.
namespace PreviewTestSupport {

// One candidate per channel with a host and a stream id, and a login that is complete unless told
// otherwise.
class TestStreamLinks : public StreamLinks {
public:
    TestStreamLinks()
        : StreamLinks(nullptr)
    {
    }
    QCoro::Task<QList<LiveStreamCandidate>> liveCandidates(const QString& host, const QString&,
                                                           const QString& streamId,
                                                           const QString& type) const override
    {
        if (host.isEmpty() || streamId.isEmpty())
            co_return {};
        co_return {{host + QStringLiteral("/live/u/p/") + streamId + QLatin1Char('.') + type, type}};
    }
    QCoro::Task<bool> canPlay(const QString&) const override { co_return loginComplete; }

    bool loginComplete = true;
};

inline Channel channel(const QString& streamId)
{
    Channel row;
    row.streamId = streamId;
    row.name = QStringLiteral("Channel ") + streamId;
    return row;
}

} // namespace PreviewTestSupport
