#pragma once

#include <QString>

// The labels of the metadata components. They exist in English and Arabic only: Arabic when the
// language code is "ar", English for every other language.
namespace MetadataLabels {

enum class Label {
    OriginalTitle,
    Director,
    Country,
    Status,
    Seasons,
    Episodes,
    Cast,
    Photos,
    MoreInformation
};

QString text(Label label, const QString& languageCode);

} // namespace MetadataLabels
