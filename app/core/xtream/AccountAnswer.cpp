/*
 * Parses on a background worker with parse exceptions off; the closure owns the body while the
 * worker reads it.
 */
#include "AccountAnswer.h"

#include "core/async/BackgroundWorker.h"

QCoro::Task<nlohmann::ordered_json> AccountAnswer::decode(QByteArray body)
{
    auto parse = [body = std::move(body)] {
        return nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
    };
    co_return co_await runInBackground(std::move(parse));
}
