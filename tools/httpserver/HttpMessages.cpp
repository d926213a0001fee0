// The value helpers of the request and response records.
#include "LoopbackHttpServer.h"

namespace {

// Returns an empty value when no header matches, so callers cannot tell a missing header from one
// sent with an empty value.
QByteArray firstHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Shared base of the typed answers. The type is the first header added, so a second Content-Type
// appended later does not change what header() returns.
HttpResponse withType(const QByteArray& body, int status, const QByteArray& contentType)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.withHeader("Content-Type", contentType);
    return response;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& name) const
{
    return firstHeader(headers, name);
}

QUrlQuery HttpRequest::query() const
{
    // Latin-1 maps each byte to one character, so the raw text reaches QUrlQuery with its percent
    // escapes intact.
    return QUrlQuery(QString::fromLatin1(rawQuery));
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    return firstHeader(headers, name);
}

// Does not replace an earlier header of the same name: both stay in the list, in order. Returning
// the object itself allows calls to be chained.
HttpResponse& HttpResponse::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append(qMakePair(name, value));
    return *this;
}

HttpResponse HttpResponse::json(const QByteArray& body, int status)
{
    return withType(body, status, "application/json");
}

HttpResponse HttpResponse::text(const QByteArray& body, int status)
{
    return withType(body, status, "text/plain; charset=utf-8");
}

HttpResponse HttpResponse::html(const QByteArray& body, int status)
{
    return withType(body, status, "text/html; charset=utf-8");
}

// The body stays empty and no Content-Type is set; the location is used as given, without encoding
// or checks.
HttpResponse HttpResponse::redirect(const QByteArray& location, int status)
{
    HttpResponse response;
    response.status = status;
    response.withHeader("Location", location);
    return response;
}
