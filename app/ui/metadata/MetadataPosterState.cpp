/*
 * Turns property edits into lookups and lookups into what the poster draws. Edits before
 * componentComplete() only notify; later ones are gathered by a zero timer into one load(). When
 * the key has changed, load() voids earlier lookups, drops the old details and starts the lookUp()
 * coroutine, which hands the cached and then the resolved answer to take(). The getters work out
 * image, fallback and badge from the details held at that moment.
 */
#include "MetadataPosterState.h"

#include "core/metadata/MetadataRating.h"
#include "core/services/AppServices.h"

#include <QTimer>

MetadataPosterState::MetadataPosterState(QObject* parent)
    : QObject(parent)
    , m_lookups(MetadataPosterLookups::over(AppServices::current().metadata))
{
}

void MetadataPosterState::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    parametersEdited();
}

void MetadataPosterState::setFallbackImageUrl(const QString& url)
{
    if (url == m_fallbackImageUrl)
        return;
    m_fallbackImageUrl = url;
    parametersEdited();
}

void MetadataPosterState::setMediaType(const QString& type)
{
    if (type == m_mediaType)
        return;
    m_mediaType = type;
    parametersEdited();
}

void MetadataPosterState::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    parametersEdited();
}

void MetadataPosterState::setLanguageTag(const QString& tag)
{
    if (tag == m_languageTag)
        return;
    m_languageTag = tag;
    parametersEdited();
}

void MetadataPosterState::componentComplete()
{
    m_placed = true;
    load();
}

void MetadataPosterState::parametersEdited()
{
    emit parametersChanged();
    emit shownChanged();
    // componentComplete() does the first load itself. A load already queued also covers this edit,
    // because load() reads the members only when it runs.
    if (!m_placed || m_loadQueued)
        return;
    m_loadQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_loadQueued = false;
        load();
    });
}

void MetadataPosterState::load()
{
    const MetadataType type =
        m_mediaType == QLatin1String("series") ? MetadataType::Series : MetadataType::Movie;
    // The fallback image is not part of the key, so changing it alone updates what is shown
    // without a new lookup.
    const QString key = QStringList{MetadataTypes::name(type), m_title, m_languageTag,
                                    m_live ? QStringLiteral("true") : QStringLiteral("false")}
                            .join(QLatin1Char('|'));
    // m_key starts without a value, so even the first key of an untitled poster counts as new.
    if (m_key == key)
        return;
    m_key = key;
    // Every earlier lookup is void from here; the new title shows its fallback until its answer.
    m_keys.next();
    if (m_details) {
        m_details.reset();
        emit shownChanged();
    }
    // The key is stored even when no lookup follows; turning live off later changes it and so
    // starts one.
    if (m_live || !m_lookups.cached || !m_lookups.resolve)
        return;
    lookUp(type, m_title, m_languageTag);
}

// The arguments are taken by value because the coroutine outlives the call in load(), and the
// members may change while it waits.
QCoro::Task<void> MetadataPosterState::lookUp(MetadataType type, QString title, QString language)
{
    // Taken before the first wait, so it stands for the key that started this lookup. It has to be
    // tested after each co_await, before any member is touched.
    const auto guard = RequestGuard::current(this, m_keys);
    std::optional<MetadataDetails> stored = co_await m_lookups.cached(type, title, language);
    if (!guard)
        co_return;
    take(std::move(stored));
    // Asked even when the cache answered: the cached answer may be old.
    std::optional<MetadataDetails> resolved = co_await m_lookups.resolve(type, title, language);
    if (!guard)
        co_return;
    take(std::move(resolved));
}

void MetadataPosterState::take(std::optional<MetadataDetails> details)
{
    // No answer leaves what is shown.
    if (!details)
        return;
    m_details = std::move(details);
    emit shownChanged();
}

QString MetadataPosterState::imageUrl() const
{
    if (m_details) {
        if (const std::optional<QString> poster = m_details->poster(); poster && !poster->isEmpty())
            return *poster;
    }
    return m_fallbackImageUrl;
}

QString MetadataPosterState::fallbackUrl() const
{
    return m_fallbackImageUrl == imageUrl() ? QString() : m_fallbackImageUrl;
}

QString MetadataPosterState::badgeText() const
{
    if (!m_details)
        return {};
    const std::optional<double> rating = m_details->rating();
    if (!rating || *rating <= 0)
        return {};
    return QStringLiteral("\u2605 ") + MetadataRating::oneDecimal(*rating);
}
