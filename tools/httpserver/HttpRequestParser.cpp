/*
 * Parses one request from the front of a byte buffer without keeping state between calls. While
 * bytes are missing it asks for more, and the caller is expected to try again with the longer
 * buffer, which is then read from the start. Size limits are checked as soon as they can be known,
 * so an oversized request is refused before its body has arrived. The head is split and checked
 * first, then the body length, and only a whole request reports how many bytes it used.
 */
#include "HttpRequestParser.h"

namespace {

ParsedRequest withStatus(ParsedRequest::Status status)
{
    ParsedRequest parsed;
    parsed.status = status;
    return parsed;
}

} // namespace

ParsedRequest parseHttpRequest(const QByteArray& buffer, qsizetype maxRequestBytes)
{
    using Status = ParsedRequest::Status;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // Without the blank line the head may still be growing, so the limit decides between waiting
    // and giving up.
    if (headEnd < 0)
        return withStatus(buffer.size() > maxRequestBytes ? Status::TooLarge : Status::NeedMore);
    const qsizetype bodyStart = headEnd + 4;
    if (bodyStart > maxRequestBytes)
        return withStatus(Status::TooLarge);

    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // below.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return withStatus(Status::Malformed);

    ParsedRequest parsed;
    HttpRequest& request = parsed.request;
    request.method = requestLine[0];
    const QByteArray& target = requestLine[1];
    const qsizetype questionMark = target.indexOf('?');
    request.path = questionMark < 0 ? target : target.left(questionMark);
    request.rawQuery = questionMark < 0 ? QByteArray() : target.mid(questionMark + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Rejects a line without a colon and one whose name is empty.
        if (colon <= 0)
            return withStatus(Status::Malformed);
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    if (request.header("Transfer-Encoding").toLower().contains("chunked"))
        return withStatus(Status::Unsupported);
    qsizetype contentLength = 0;
    if (const QByteArray lengthText = request.header("Content-Length"); !lengthText.isEmpty()) {
        bool ok = false;
        contentLength = lengthText.toLongLong(&ok);
        if (!ok || contentLength < 0)
            return withStatus(Status::Malformed);
    }
    // Subtracting keeps the sum from overflowing for a huge announced length. With a limit of 100
    // and a body starting at 60, a length of 40 passes and 41 is too large. This has to come
    // before the addition in the next check.
    if (contentLength > maxRequestBytes - bodyStart)
        return withStatus(Status::TooLarge);
    if (buffer.size() < bodyStart + contentLength)
        return withStatus(Status::NeedMore);

    request.body = buffer.mid(bodyStart, contentLength);
    // Bytes past this point belong to a following request. With a 40-byte head, a 10-byte body and
    // 70 bytes buffered, 50 are consumed and 20 remain.
    parsed.consumed = bodyStart + contentLength;
    parsed.status = Status::Complete;
    const QByteArray connection = request.header("Connection").toLower();
    // HTTP/1.0 closes unless asked to stay open, while later versions stay open unless asked to
    // close.
    parsed.keepAlive =
        requestLine[2] == "HTTP/1.0" ? connection.contains("keep-alive") : !connection.contains("close");
    return parsed;
}
