/*
 * Holds reduced metadata answers in a list ordered by use, with a hash from key to list position,
 * and persists them as one JSON text. load() decodes the stored text in the background and fills
 * both structures; store() changes them at once and then waits for a write that includes the
 * change. One coroutine at a time runs the write loop, and numbered stores tell the others when
 * theirs is covered. The list and the hash must change together, as the hash holds iterators into
 * the list.
 */
#include "MetadataCache.h"
#include "core/logging/StartupMarks.h"

#include "JsonObjectMembers.h"
#include "core/async/BackgroundWorker.h"
#include "core/async/RequestGuard.h"
#include "core/platform/PreferencesStore.h"
#include "core/settings/PreferenceTable.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

QByteArray dumped(const Json& json)
{
    // Invalid UTF-8 is replaced rather than thrown on, so a bad string in an answer cannot make a
    // store fail.
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QByteArray encodedMember(const std::string& key, QByteArrayView valueText)
{
    // The key is dumped as a JSON string to get its quotes and escapes; key a with value
    // {"data":{}} gives "a":{"data":{}}.
    QByteArray member = dumped(Json(key));
    member.reserve(member.size() + 1 + valueText.size());
    member += ':';
    member += valueText;
    return member;
}

// The key written between quotes, or none when it is not a valid JSON string.
std::optional<std::string> decodedKey(std::string_view quoted)
{
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    // Most keys need no unescaping and skip the parser. Control characters are illegal inside JSON
    // strings, so a key with one goes to the parser and is rejected.
    const bool plain = std::none_of(inner.begin(), inner.end(),
                                    [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    if (plain)
        return std::string(inner);
    const Json key = Json::parse(quoted.begin(), quoted.end(), nullptr, false);
    return key.is_string() ? std::optional(key.get<std::string>()) : std::nullopt;
}

bool isValid(std::string_view value)
{
    return Json::accept(value.begin(), value.end());
}

} // namespace

MetadataCache::MetadataCache(PreferencesStore* store, std::function<qint64()> nowMs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_now(std::move(nowMs))
    , m_loadWaiters(this)
    , m_writeWaiters(this)
{
}

std::vector<MetadataCache::Entry> MetadataCache::decode(const QString& text)
{
    std::vector<Entry> entries;
    const QByteArray bytes = text.toUtf8();
    // One pass finds the members; only the kept ones are parsed, the others only checked, and each kept
    // one keeps its stored text instead of being encoded again. Any fault anywhere empties the cache.
    const auto slices = jsonObjectMembers(std::string_view(bytes.constData(), bytes.size()));
    if (!slices)
        return entries;
    // A repeated key keeps its first place and takes the last value, as a full parse would.
    std::vector<std::pair<std::string, std::string_view>> members;
    // Values that will not be kept but must still be valid JSON. In {"a":1,"b":{},"a":{}} the
    // member a stays first with the value {}, and the 1 lands here.
    std::vector<std::string_view> replaced;
    std::unordered_map<std::string, std::size_t> positions;
    for (const JsonMemberSlice& member : *slices) {
        std::optional<std::string> key = decodedKey(member.key);
        if (!key)
            return entries;
        const auto [found, added] = positions.try_emplace(*key, members.size());
        if (added) {
            members.emplace_back(std::move(*key), member.value);
        } else {
            replaced.push_back(members[found->second].second);
            members[found->second].second = member.value;
        }
    }
    // Counted before non-objects are dropped, so those use up places too. Of 600 members the first
    // 512 are looked at and the last 88 only checked.
    const std::size_t kept = std::min(members.size(), static_cast<std::size_t>(kCapacity));
    for (std::size_t i = kept; i < members.size(); ++i)
        replaced.push_back(members[i].second);
    if (!std::all_of(replaced.begin(), replaced.end(), isValid))
        return entries;
    // Collected apart from entries, so a fault found halfway still returns an empty list.
    std::vector<Entry> decoded;
    for (std::size_t i = 0; i < kept; ++i) {
        const auto& [key, value] = members[i];
        if (value.front() != '{') {
            if (!isValid(value))
                return entries;
            continue;
        }
        Json parsed = Json::parse(value.cbegin(), value.cend(), nullptr, false);
        if (parsed.is_discarded())
            return entries;
        QByteArray encoded = encodedMember(key, QByteArrayView(value.data(), qsizetype(value.size())));
        decoded.push_back({QString::fromStdString(key), std::move(parsed), std::move(encoded)});
    }
    entries = std::move(decoded);
    return entries;
}

QCoro::Task<void> MetadataCache::load()
{
    if (m_loadState == LoadState::Loaded)
        co_return;
    const RequestGuard guard(this);
    if (m_loadState == LoadState::Loading) {
        // The state is tested again after each wake, and the guard first, because this object may
        // be gone by then.
        while (guard && m_loadState != LoadState::Loaded)
            co_await m_loadWaiters.wait();
        co_return;
    }
    m_loadState = LoadState::Loading;
    markStartup("metadata-cache-load");
    std::optional<QString> text;
    try {
        text = m_store ? m_store->getString(MetadataPreferenceKeys::kMetadataCache) : std::nullopt;
    } catch (...) {
    }
    // A failed read or decode leaves this empty and the state still becomes Loaded, so the load is
    // not tried again and waiting callers are released.
    std::vector<Entry> entries;
    if (text && !text->isEmpty()) {
        try {
            // Named before the co_await: GCC 12 destroys a temporary lambda there twice.
            auto decoding = [text = *text] { return decode(text); };
            entries = co_await runInBackground(std::move(decoding));
        } catch (...) {
        }
        if (!guard)
            co_return;
    }
    for (Entry& entry : entries) {
        // A key already present was stored while the text was being decoded; it is newer than the
        // persisted one and wins.
        if (!m_index.contains(entry.key))
            insertLast(std::move(entry));
    }
    m_loadState = LoadState::Loaded;
    m_loadWaiters.wakeAll();
}

const MetadataCache::Json* MetadataCache::entry(const QString& key) const
{
    const auto found = m_index.constFind(key);
    // The pointer leads into the list node and stays valid until that entry is replaced or
    // evicted.
    return found == m_index.constEnd() ? nullptr : &(*found)->value;
}

void MetadataCache::touch(const QString& key)
{
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    // Splicing relinks the node without copying, so the iterator in m_index stays valid. Nothing
    // is written here; the new order is persisted with the next store.
    m_order.splice(m_order.end(), m_order, *found);
}

void MetadataCache::insertLast(Entry entry)
{
    const QString key = entry.key;
    m_order.push_back(std::move(entry));
    m_index.insert(key, std::prev(m_order.end()));
}

QCoro::Task<void> MetadataCache::store(QString key, Json data, std::chrono::seconds lifetime)
{
    if (const auto found = m_index.find(key); found != m_index.end()) {
        // The list node goes first, because its iterator is read from the hash entry erased next.
        m_order.erase(*found);
        m_index.erase(found);
    }
    Json value = Json::object();
    value["data"] = std::move(data);
    // In milliseconds like m_now: at 1000 with a lifetime of 60 s the entry expires at 61000.
    value["expires"] = m_now() + std::chrono::duration_cast<std::chrono::milliseconds>(lifetime).count();
    QByteArray encoded = encodedMember(key.toStdString(), dumped(value));
    insertLast({key, std::move(value), std::move(encoded)});
    while (m_order.size() > static_cast<std::size_t>(kCapacity)) {
        // The key is read from the front node, so the hash entry has to go before the node does.
        m_index.remove(m_order.front().key);
        m_order.pop_front();
    }

    // The number orders this store among the writes. If stores 2 and 3 arrive while store 1 is
    // being written, the loop's next round carries both, and each waits until m_writtenNumber
    // reaches its own number.
    const quint64 mine = ++m_storeNumber;
    if (!m_writing) {
        co_await writeLatest();
        co_return;
    }
    const RequestGuard guard(this);
    while (guard && m_writtenNumber < mine)
        co_await m_writeWaiters.wait();
}

QCoro::Task<void> MetadataCache::writeLatest()
{
    const RequestGuard guard(this);
    m_writing = true;
    while (m_writtenNumber < m_storeNumber) {
        // Taken with no suspension before encode(), so the text holds every store up to this
        // number. A store made during the write gets a higher one and causes another round.
        const quint64 carried = m_storeNumber;
        try {
            if (m_store) {
                QString text = encode();
                co_await m_store->setString(MetadataPreferenceKeys::kMetadataCache, std::move(text));
            }
        } catch (...) {
            // A failed write leaves the previous text; the next store writes the whole cache again.
        }
        if (!guard)
            co_return;
        // Advanced after a failed write as well; otherwise the loop would repeat it and the
        // waiting stores would not complete.
        m_writtenNumber = carried;
        m_writeWaiters.wakeAll();
    }
    m_writing = false;
}

QString MetadataCache::encode() const
{
    // Two braces plus one separator for each entry, enough to build the text without reallocating.
    qsizetype size = 2;
    for (const Entry& entry : m_order)
        size += entry.encoded.size() + 1;
    QByteArray text;
    text.reserve(size);
    text += '{';
    for (const Entry& entry : m_order) {
        if (text.size() > 1)
            text += ',';
        text += entry.encoded;
    }
    text += '}';
    return QString::fromUtf8(text);
}

const MetadataCache::Json* MetadataCache::dataMap(const Json* entry)
{
    if (!entry || !entry->is_object())
        return nullptr;
    const auto found = entry->find("data");
    return found != entry->end() && found->is_object() ? &*found : nullptr;
}

bool MetadataCache::isFresh(const Json* entry, qint64 nowMs)
{
    if (!entry || !entry->is_object())
        return false;
    const auto expires = entry->find("expires");
    // Read as a double so that integer and fractional numbers both work; an entry whose expiry
    // equals now is no longer fresh.
    return expires != entry->end() && expires->is_number() && nowMs < expires->get<double>();
}
