#pragma once

#include "MetadataDetails.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

Q_DECLARE_METATYPE(MetadataDetails)

// A title's metadata as a QML property value: a MetadataDetails, or an invalid value for none. The type
// has no empty state, so it is read back by its type rather than through QVariant::value.
inline QVariant metadataDetailsVariant(const std::optional<MetadataDetails>& details)
{
    return details ? QVariant::fromValue(*details) : QVariant();
}

inline std::optional<MetadataDetails> metadataDetailsFrom(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<MetadataDetails>())
        return std::nullopt;
    return *static_cast<const MetadataDetails*>(value.constData());
}
