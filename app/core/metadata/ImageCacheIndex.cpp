/*
 * Keeps the last-use time of each cached image in memory, decides which ones are due for deletion
 * and converts the table to and from JSON. Times are held as milliseconds since the epoch, so the
 * staleness tests are plain integer comparisons against one cutoff. The queries change nothing: a
 * caller that deletes what expired() lists also has to remove() those keys.
 */
#include "ImageCacheIndex.h"

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <vector>

QString ImageCacheIndex::keyFor(const QUrl& url)
{
    const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
    return QString::fromLatin1(QCryptographicHash::hash(encoded, QCryptographicHash::Sha256).toHex());
}

bool ImageCacheIndex::isKey(const QString& text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

void ImageCacheIndex::touch(const QString& key, const QDateTime& when)
{
    m_lastUsed.insert(key, when.toMSecsSinceEpoch());
}

void ImageCacheIndex::remove(const QString& key)
{
    m_lastUsed.remove(key);
}

namespace {

qint64 oldestKeptMs(const QDateTime& now, std::chrono::seconds stalePeriod)
{
    // With now at 100000 ms and a period of 60 s the cutoff is 40000; an entry used exactly then
    // is still kept, since callers compare with a strict less-than.
    return now.toMSecsSinceEpoch() - std::chrono::milliseconds(stalePeriod).count();
}

} // namespace

bool ImageCacheIndex::isStale(const QString& key, const QDateTime& now,
                              std::chrono::seconds stalePeriod) const
{
    const auto it = m_lastUsed.constFind(key);
    return it != m_lastUsed.cend() && it.value() < oldestKeptMs(now, stalePeriod);
}

QStringList ImageCacheIndex::expired(const QDateTime& now, std::chrono::seconds stalePeriod,
                                     int maxFiles) const
{
    const qint64 oldestKept = oldestKeptMs(now, stalePeriod);
    QStringList result;
    std::vector<std::pair<qint64, QString>> fresh;
    for (auto it = m_lastUsed.cbegin(); it != m_lastUsed.cend(); ++it) {
        if (it.value() < oldestKept)
            result.append(it.key());
        else
            fresh.emplace_back(it.value(), it.key());
    }
    // A negative maxFiles counts as 0, which expires every fresh entry too. With 5 fresh entries
    // and maxFiles 3 the excess is 2.
    const auto excess = qsizetype(fresh.size()) - std::max(maxFiles, 0);
    if (excess > 0) {
        // Pairs sort by time first and by key on a tie, so the oldest come first and the result
        // does not depend on the hash's order.
        std::sort(fresh.begin(), fresh.end());
        for (qsizetype i = 0; i < excess; ++i)
            result.append(fresh[size_t(i)].second);
    }
    return result;
}

QByteArray ImageCacheIndex::toJson() const
{
    nlohmann::json entries = nlohmann::json::object();
    for (auto it = m_lastUsed.cbegin(); it != m_lastUsed.cend(); ++it)
        entries[it.key().toStdString()] = it.value();
    const nlohmann::json root = {{"version", 1}, {"lastUsed", entries}};
    return QByteArray::fromStdString(root.dump());
}

ImageCacheIndex ImageCacheIndex::fromJson(const QByteArray& json)
{
    ImageCacheIndex index;
    // With exceptions off, a syntax error gives a discarded value, which fails the is_object test
    // below.
    const auto root = nlohmann::json::parse(json.toStdString(), nullptr, false);
    if (!root.is_object() || !root.contains("lastUsed") || !root["lastUsed"].is_object())
        return index;
    for (const auto& [key, value] : root["lastUsed"].items()) {
        const QString name = QString::fromStdString(key);
        if (isKey(name) && value.is_number_integer())
            index.m_lastUsed.insert(name, value.get<qint64>());
    }
    return index;
}
