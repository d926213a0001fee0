/*
 * Adapts the metadata repository to the source interface of the details screens. Both look-ups
 * follow one path: the kind is translated, the repository is awaited, and a found document is
 * flattened into plain values by fromDetails. No result stays no result.
 */
#include "RepositoryTitleMetadata.h"

#include "core/json/JsonText.h"
#include "core/metadata/MetadataRepository.h"

namespace {

MetadataType typeOf(TitleMetadataSource::Kind kind)
{
    return kind == TitleMetadataSource::Kind::movie ? MetadataType::Movie : MetadataType::Series;
}

std::optional<TitleMetadata> titleMetadataOf(const std::optional<MetadataDetails>& details)
{
    if (!details)
        return std::nullopt;
    return RepositoryTitleMetadata::fromDetails(*details);
}

} // namespace

RepositoryTitleMetadata::RepositoryTitleMetadata(std::shared_ptr<MetadataRepository> repository)
    : m_repository(std::move(repository))
{
}

// The name and language tag are taken by value, so the coroutine owns them for as long as the
// repository works.
QCoro::Task<std::optional<TitleMetadata>> RepositoryTitleMetadata::cached(Kind kind, QString name,
                                                                          QString languageTag)
{
    // The repository is shared and outlives a screen; holding it keeps it for the await.
    const std::shared_ptr<MetadataRepository> repository = m_repository;
    co_return titleMetadataOf(co_await repository->cached(typeOf(kind), name, languageTag));
}

QCoro::Task<std::optional<TitleMetadata>> RepositoryTitleMetadata::resolve(Kind kind, QString name,
                                                                           QString languageTag)
{
    // Held for the await for the same reason as in cached().
    const std::shared_ptr<MetadataRepository> repository = m_repository;
    co_return titleMetadataOf(co_await repository->resolve(typeOf(kind), name, languageTag));
}

TitleMetadata RepositoryTitleMetadata::fromDetails(const MetadataDetails& details)
{
    TitleMetadata metadata;
    metadata.title = details.title();
    metadata.poster = details.poster();
    metadata.backdrop = details.backdrop();
    metadata.overview = details.overview();
    metadata.releaseDate = details.releaseDate();
    metadata.genres = details.genres();
    // Entries without a usable name are dropped, so the list has no blank genres; the order is
    // kept.
    for (const nlohmann::ordered_json& genre : details.genreEntries()) {
        const QString name = JsonText::asString(JsonText::member(genre, "name")).trimmed();
        if (!name.isEmpty())
            metadata.genreEntries << name;
    }
    metadata.runtimeMinutes = details.runtime();
    // A missing rating becomes 0, which ratingChipText treats as none.
    metadata.rating = details.rating().value_or(0);
    metadata.logo = details.logo().value_or(QString());
    // The whole document goes along too, because the page's metadata components take it rather
    // than these flattened values.
    metadata.details = details;
    return metadata;
}
