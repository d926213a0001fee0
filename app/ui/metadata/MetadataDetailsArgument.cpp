/*
 * Converts metadata details between QML values and MetadataDetails, accepting the type itself, a
 * script object or a map.
 */
#include "MetadataDetailsArgument.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>

namespace MetadataDetailsArgument {

std::optional<MetadataDetails> from(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<MetadataDetails>())
        return *static_cast<const MetadataDetails*>(value.constData());
    QVariant plain = value;
    // A script object is unwrapped first, so that it can pass the map check below.
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    QJsonObject object;
    if (plain.metaType() == QMetaType::fromType<QJsonObject>())
        object = plain.toJsonObject();
    else if (plain.metaType() == QMetaType::fromType<QVariantMap>())
        object = QJsonObject::fromVariantMap(plain.toMap());
    else
        return std::nullopt;
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The text form bridges the two JSON libraries; with exceptions off, a parse failure yields a
    // discarded value instead of throwing.
    return MetadataDetails::over(MetadataDetails::Json::parse(text.constData(), nullptr, false));
}

QVariant toVariant(const MetadataDetails& details)
{
    return QVariant(QMetaType::fromType<MetadataDetails>(), &details);
}

} // namespace MetadataDetailsArgument
