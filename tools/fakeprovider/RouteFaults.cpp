/*
 * Builds the fault descriptions that tests and configuration attach to a route. The small
 * functions each set the kind and just the fields that kind needs, leaving the rest at their
 * defaults. parse turns a text into the same objects by calling those functions for its first part
 * and then adjusting the result with the parts that follow. Nothing is carried out here; the
 * result is plain data.
 */
#include "RouteFaults.h"

#include <QStringList>

namespace fakeprovider::faults {

namespace {

RouteFault ofKind(RouteFault::Kind kind)
{
    RouteFault fault;
    fault.kind = kind;
    return fault;
}

} // namespace

RouteFault status(int code, std::optional<int> retryAfterSeconds)
{
    RouteFault fault = ofKind(RouteFault::Kind::Status);
    fault.status = code;
    fault.retryAfterSeconds = retryAfterSeconds;
    return fault;
}

// Carries Retry-After as raw text, so that a value that isn't a number of seconds, such as "soon",
// can be sent.
RouteFault statusWithRetryAfter(int code, const QByteArray& retryAfter)
{
    RouteFault fault = status(code);
    fault.retryAfterText = retryAfter;
    return fault;
}

// Leaves the kind at its default and sets only the wait, which is why parse can also add a delay
// to another fault.
RouteFault delay(int milliseconds)
{
    RouteFault fault;
    fault.delayMs = milliseconds;
    return fault;
}

RouteFault hang()
{
    return ofKind(RouteFault::Kind::Hang);
}

RouteFault closeConnection()
{
    return ofKind(RouteFault::Kind::CloseConnection);
}

RouteFault truncateBody()
{
    return ofKind(RouteFault::Kind::TruncateBody);
}

RouteFault htmlPage()
{
    return ofKind(RouteFault::Kind::HtmlPage);
}

RouteFault wrongJsonKind()
{
    return ofKind(RouteFault::Kind::WrongJsonKind);
}

RouteFault hugeBody(qint64 bytes)
{
    RouteFault fault = ofKind(RouteFault::Kind::HugeBody);
    fault.bodyBytes = bytes;
    return fault;
}

RouteFault hugeSizedBody(qint64 bytes)
{
    RouteFault fault = ofKind(RouteFault::Kind::HugeSizedBody);
    fault.bodyBytes = bytes;
    return fault;
}

RouteFault trickle(int intervalMs)
{
    RouteFault fault = ofKind(RouteFault::Kind::Trickle);
    fault.intervalMs = intervalMs;
    return fault;
}

RouteFault stall(qint64 bytes)
{
    RouteFault fault = ofKind(RouteFault::Kind::Stall);
    fault.bodyBytes = bytes;
    return fault;
}

RouteFault redirect(const QByteArray& location)
{
    RouteFault fault = ofKind(RouteFault::Kind::Redirect);
    fault.location = location;
    return fault;
}

// The loop comes from redirecting a route to its own path, so a client that follows it arrives at
// the same fault again.
RouteFault redirectLoop(const QByteArray& path)
{
    return redirect(path);
}

// Reads a fault name followed by modifiers, separated by commas.
// "status=429,retry-after=soon,times=2" gives a status fault with code 429, then sets
// retryAfterText to "soon" and remaining to 2. On failure it returns nothing and writes to error,
// which must not be null; on success error is left untouched.
std::optional<RouteFault> parse(const QString& text, const QByteArray& path, QString* error)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        *error = QStringLiteral("empty fault");
        return std::nullopt;
    }
    std::optional<RouteFault> fault;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const QString name = part.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so "redirect=/a?x=1" keeps "/a?x=1". A comma can't
        // be part of a value, because the text was split there already.
        const QString value = part.section(QLatin1Char('='), 1);
        bool ok = true;
        // The first part must name the fault. If it doesn't, the function returns at the end of
        // this round, so the modifiers below can rely on fault being set.
        if (i == 0) {
            if (name == u"status")
                fault = status(value.toInt(&ok));
            else if (name == u"delay")
                fault = delay(value.toInt(&ok));
            else if (name == u"hang")
                fault = hang();
            else if (name == u"close")
                fault = closeConnection();
            else if (name == u"truncate")
                fault = truncateBody();
            else if (name == u"html")
                fault = htmlPage();
            else if (name == u"wrong-json")
                fault = wrongJsonKind();
            else if (name == u"redirect")
                fault = redirect(value.toUtf8());
            else if (name == u"redirect-loop")
                fault = redirectLoop(path);
            else if (name == u"huge")
                fault = hugeBody(value.toLongLong(&ok));
            else if (name == u"huge-sized")
                fault = hugeSizedBody(value.toLongLong(&ok));
            else if (name == u"trickle")
                fault = trickle(value.toInt(&ok));
            else if (name == u"stall")
                fault = stall(value.toLongLong(&ok));
            else
                ok = false;
        } else if (name == u"retry-after") {
            fault->retryAfterSeconds = value.toInt(&ok);
            // Text that isn't a number is accepted here and kept as it is. The failed conversion
            // has left a 0 in retryAfterSeconds, so that is cleared first. An empty value remains
            // an error.
            if (!ok && !value.isEmpty()) {
                fault->retryAfterSeconds.reset();
                fault->retryAfterText = value.toUtf8();
                ok = true;
            }
        } else if (name == u"delay")
            fault->delayMs = value.toInt(&ok);
        else if (name == u"times")
            fault->remaining = value.toInt(&ok);
        else
            ok = false;
        // Catches unknown names as well as missing or unreadable numbers: "trickle" without a
        // value fails here, and so does a modifier placed first, such as "times=2".
        if (!ok) {
            *error = QStringLiteral("cannot read \"%1\" in the fault \"%2\"").arg(part, text);
            return std::nullopt;
        }
    }
    return fault;
}

} // namespace fakeprovider::faults
