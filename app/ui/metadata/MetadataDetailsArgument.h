#pragma once

#include "core/metadata/MetadataDetails.h"

#include <QVariant>

#include <optional>

namespace MetadataDetailsArgument {

// The details a page hands a metadata component in QML: a MetadataDetails value, or the details
// document itself as a map (a JSON object). None for anything else, so no details shows nothing.
std::optional<MetadataDetails> from(const QVariant& value);

// A MetadataDetails value as a QML property value.
QVariant toVariant(const MetadataDetails& details);

} // namespace MetadataDetailsArgument
