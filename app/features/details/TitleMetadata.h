#pragma once

#include "core/metadata/MetadataDetails.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// What the details screens take of a title's metadata, and where they ask for it. The metadata
// repository answers through this seam (see MovieDetailsController::setMetadataSource); until one is
// given a screen shows the provider's values alone.
struct TitleMetadata {
    QString title;
    std::optional<QString> poster;   // w500 address
    std::optional<QString> backdrop; // w1280 address
    QString overview;
    QString releaseDate;
    QString genres; // the genres as one text
    QStringList genreEntries;
    std::optional<int> runtimeMinutes;
    double rating = 0;
    QString logo;
    // The whole document, for the metadata components; none where a source has no document.
    std::optional<MetadataDetails> details;
};

class TitleMetadataSource {
public:
    enum class Kind { movie, series };

    virtual ~TitleMetadataSource() = default;
    // The stored answer for the catalogue name in a language; none when nothing is stored.
    virtual QCoro::Task<std::optional<TitleMetadata>> cached(Kind kind, QString name,
                                                             QString languageTag) = 0;
    // The answer after asking the service; none when the title is not found. Never fails.
    virtual QCoro::Task<std::optional<TitleMetadata>> resolve(Kind kind, QString name,
                                                              QString languageTag) = 0;
};
