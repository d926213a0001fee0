/*
 * Converts preference values to a type tag plus a storable value, and back. Encoding picks its
 * branch by the type the variant holds; decoding accepts a tag only together with the storage type
 * that encoding pairs with it. Booleans are stored as integers and text lists as JSON text, so the
 * tag alone tells them from plain integers and text.
 */
#include "PreferenceEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// These tags are written to the file: after renaming one, rows stored under the old tag no longer
// decode.
const QString kText = QStringLiteral("text");
const QString kInteger = QStringLiteral("integer");
const QString kReal = QStringLiteral("real");
const QString kBoolean = QStringLiteral("boolean");
const QString kTextList = QStringLiteral("text_list");

// Joins several lambdas into one overload set, so std::visit picks the lambda by the type held.
template<class... Visitors> struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

// A JSON array of strings: every text survives, separators, quotes, line breaks and empty items included.
QString encodeTextList(const QStringList& list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

std::optional<QStringList> decodeTextList(const QString& stored)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    // Valid JSON that is not an array is refused as well; "[]" passes and gives an empty list, not
    // none.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : document.array()) {
        // One wrong item rejects the whole list: ["a",1] gives none, not a shortened ["a"].
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

} // namespace

EncodedPreference encodePreference(const PreferenceValue& value)
{
    return std::visit(Overloaded{
                          [](const QString& text) {
                              return EncodedPreference{kText, text};
                          },
                          [](qint64 number) {
                              return EncodedPreference{kInteger, number};
                          },
                          [](double real) {
                              // SQLite turns NaN into NULL.
                              if (std::isnan(real))
                                  throw PreferencesError("a real preference must be a number");
                              return EncodedPreference{kReal, real};
                          },
                          [](bool flag) {
                              // StoredValue has no boolean alternative, so the flag is stored as
                              // the integer 1 or 0.
                              return EncodedPreference{kBoolean, qint64(flag ? 1 : 0)};
                          },
                          [](const QStringList& list) {
                              return EncodedPreference{kTextList, encodeTextList(list)};
                          },
                      },
                      value);
}

std::optional<PreferenceValue> decodePreference(const QString& type, const StoredValue& value)
{
    // At most one of these pointers is set, so a tag beside the wrong storage type falls through
    // to none, such as "integer" with the real 3.0.
    const auto* text = std::get_if<QString>(&value);
    const auto* integer = std::get_if<qint64>(&value);
    const auto* real = std::get_if<double>(&value);
    if (type == kText && text)
        return PreferenceValue(*text);
    if (type == kInteger && integer)
        return PreferenceValue(*integer);
    if (type == kReal && real)
        return PreferenceValue(*real);
    // An integer other than 0 or 1, such as 2, is refused rather than read as true.
    if (type == kBoolean && integer && (*integer == 0 || *integer == 1))
        return PreferenceValue(*integer == 1);
    if (type == kTextList && text) {
        if (auto list = decodeTextList(*text))
            return PreferenceValue(std::move(*list));
    }
    return std::nullopt;
}
