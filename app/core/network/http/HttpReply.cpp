/*
 * Reads an answer already held in memory: header lookup is a linear scan, and text and JSON are
 * decoded anew on each call.
 */
#include "HttpReply.h"

QByteArray HttpReply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpReply::text() const
{
    return QString::fromUtf8(body);
}

nlohmann::ordered_json HttpReply::json() const
{
    return nlohmann::ordered_json::parse(body.cbegin(), body.cend());
}
