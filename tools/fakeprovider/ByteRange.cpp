/*
 * Turns a Range header into inclusive byte offsets, then builds the reply from the verdict. The
 * parser separates headers it ignores, which get the full body and the default status, from ranges
 * it understands but cannot meet. Offsets are clamped to the file during parsing, so the copying
 * code needs no bounds checks.
 */
#include "ByteRange.h"

#include <optional>

namespace fakeprovider {

namespace {

// Both ends are inclusive; the values count only when the parser returns Partial.
struct Slice {
    qsizetype first = 0;
    qsizetype last = 0;
};

enum class RangeResult { Whole, Partial, Unsatisfiable };

// One range of "bytes=first-last", "bytes=first-" or "bytes=-suffix"; several ranges are served whole.
RangeResult parseRange(const QByteArray& header, qsizetype size, Slice& slice)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(','))
        return RangeResult::Whole;
    const QByteArray range = value.mid(6).trimmed();
    const qsizetype dash = range.indexOf('-');
    if (dash < 0)
        return RangeResult::Whole;
    bool firstOk = false;
    bool lastOk = false;
    const QByteArray firstText = range.left(dash).trimmed();
    const QByteArray lastText = range.mid(dash + 1).trimmed();
    const qint64 first = firstText.toLongLong(&firstOk);
    const qint64 last = lastText.toLongLong(&lastOk);
    // A suffix counts back from the end: "-200" of 1000 bytes gives 800 to 999, and "-5000" gives
    // the whole file as a 206. A bare "-" or "-0" is unsatisfiable.
    if (firstText.isEmpty()) {
        if (!lastOk || last <= 0)
            return RangeResult::Unsatisfiable;
        slice = {std::max<qsizetype>(size - last, 0), size - 1};
        return size > 0 ? RangeResult::Partial : RangeResult::Unsatisfiable;
    }
    // Malformed or reversed ranges are ignored. This precedes the size check, so "2000-1500" of
    // 1000 bytes yields the whole file, not 416.
    if (!firstOk || first < 0 || (!lastText.isEmpty() && (!lastOk || last < first)))
        return RangeResult::Whole;
    // Also catches an empty file, so size - 1 below is never negative.
    if (first >= size)
        return RangeResult::Unsatisfiable;
    // An end past the file is cut: "900-5000" of 1000 bytes becomes 900 to 999.
    slice = {first, lastText.isEmpty() ? size - 1 : std::min<qsizetype>(last, size - 1)};
    return RangeResult::Partial;
}

} // namespace

HttpResponse fileResponse(const HttpRequest& request, const QByteArray& bytes, const QByteArray& contentType)
{
    HttpResponse response;
    response.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    response.headers.append({QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes")});
    const QByteArray range = request.header("Range");
    Slice slice;
    switch (range.isEmpty() ? RangeResult::Whole : parseRange(range, bytes.size(), slice)) {
    case RangeResult::Whole:
        response.body = bytes;
        return response;
    case RangeResult::Unsatisfiable:
        response.status = 416;
        response.headers.append(
            {QByteArrayLiteral("Content-Range"), "bytes */" + QByteArray::number(bytes.size())});
        return response;
    case RangeResult::Partial:
        break;
    }
    response.status = 206;
    // The +1 is for the inclusive end: 900 to 999 is 100 bytes.
    response.body = bytes.mid(slice.first, slice.last - slice.first + 1);
    response.headers.append({QByteArrayLiteral("Content-Range"), "bytes " + QByteArray::number(slice.first) +
                                                                     '-' + QByteArray::number(slice.last) +
                                                                     '/' + QByteArray::number(bytes.size())});
    return response;
}

} // namespace fakeprovider
