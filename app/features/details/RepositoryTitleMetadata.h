#pragma once

#include "TitleMetadata.h"

#include <memory>

class MetadataDetails;
class MetadataRepository;

// The details screens' metadata from the app's metadata repository.
class RepositoryTitleMetadata : public TitleMetadataSource {
public:
    explicit RepositoryTitleMetadata(std::shared_ptr<MetadataRepository> repository);

    QCoro::Task<std::optional<TitleMetadata>> cached(Kind kind, QString name, QString languageTag) override;
    QCoro::Task<std::optional<TitleMetadata>> resolve(Kind kind, QString name, QString languageTag) override;

    // What a screen takes of a details document.
    static TitleMetadata fromDetails(const MetadataDetails& details);

private:
    std::shared_ptr<MetadataRepository> m_repository;
};
