#pragma once

#include "LoopbackHttpServer.h"

#include <QString>

#include <optional>

namespace fakeprovider {

// Short-hands for the route faults tests script, and the text form the standalone command takes:
//   status=503 | status=429,retry-after=30 (or any text) | delay=2000 | hang | close | truncate | html |
//   wrong-json | redirect=<location> | redirect-loop | huge=<bytes> | huge-sized=<bytes> | trickle=<ms> |
//   stall=<bytes>
// each optionally followed by ",delay=<ms>" and ",times=<n>" (how many requests it applies to).
namespace faults {

RouteFault status(int code, std::optional<int> retryAfterSeconds = std::nullopt);
// A status whose Retry-After says anything at all ("soon", "1.5").
RouteFault statusWithRetryAfter(int code, const QByteArray& retryAfter);
RouteFault delay(int milliseconds);
RouteFault hang();
RouteFault closeConnection();
RouteFault truncateBody();
RouteFault htmlPage();
RouteFault wrongJsonKind();
// The route's answer grown to `bytes` and streamed, never held whole by the server.
RouteFault hugeBody(qint64 bytes);
RouteFault hugeSizedBody(qint64 bytes); // the same, with its Content-Length announced
// The route's answer one byte every `intervalMs`.
RouteFault trickle(int intervalMs);
// The route's first `bytes`, then nothing more while the connection stays open: a live stream that
// played for a moment and stopped delivering.
RouteFault stall(qint64 bytes);
RouteFault redirect(const QByteArray& location);
// A redirect to the requested path itself, for the route at `path`.
RouteFault redirectLoop(const QByteArray& path);

// Parses the text form; `path` is the route it is meant for (a redirect loop points back at it).
std::optional<RouteFault> parse(const QString& text, const QByteArray& path, QString* error);

} // namespace faults
} // namespace fakeprovider
