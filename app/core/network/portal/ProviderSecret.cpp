/*
 * Resolves the secret anew on each call, preferring the configured value over a JSON asset; a
 * failed load or parse is logged by error type and ends as an empty string, not an exception.
 */
#include "ProviderSecret.h"

#include "core/errors/ErrorTypeName.h"
#include "core/json/JsonText.h"
#include "core/logging/Logging.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <stdexcept>

QByteArray ProviderSecret::readAsset()
{
    QFile file(QString::fromLatin1(kAssetPath));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the asset is missing");
    return file.readAll();
}

QString ProviderSecret::resolve() const
{
    if (!configured.trimmed().isEmpty())
        return configured.trimmed();
    try {
        // With no loader set, the empty input fails to parse and lands in the catch below, just
        // like a malformed asset.
        const QByteArray bytes = loadAsset ? loadAsset() : QByteArray();
        const auto document = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend());
        if (!document.is_object())
            return {};
        const auto value = document.find(kAssetKey);
        if (value == document.end() || value->is_null())
            return {};
        return JsonText::text(*value).trimmed();
    } catch (...) {
        qCDebug(lcNetwork).noquote() << "Provider API secret asset could not be loaded:"
                                     << errorTypeName(std::current_exception());
    }
    return {};
}
