/*
 * Picks a label's wording in one switch, where each case holds the Arabic and the English text
 * side by side.
 */
#include "MetadataLabels.h"

namespace MetadataLabels {

QString text(Label label, const QString& languageCode)
{
    // The match is exact and case-sensitive, so a code such as "ar-EG" or "AR" gets the English
    // text.
    const bool arabic = languageCode == QLatin1String("ar");
    switch (label) {
    case Label::OriginalTitle:
        return arabic ? QStringLiteral("العنوان الأصلي") : QStringLiteral("Original title");
    case Label::Director:
        return arabic ? QStringLiteral("الإخراج") : QStringLiteral("Director");
    case Label::Country:
        return arabic ? QStringLiteral("بلد الإنتاج") : QStringLiteral("Country");
    case Label::Status:
        return arabic ? QStringLiteral("الحالة") : QStringLiteral("Status");
    case Label::Seasons:
        return arabic ? QStringLiteral("المواسم") : QStringLiteral("Seasons");
    case Label::Episodes:
        return arabic ? QStringLiteral("الحلقات") : QStringLiteral("Episodes");
    case Label::Cast:
        return arabic ? QStringLiteral("طاقم التمثيل") : QStringLiteral("Cast");
    case Label::Photos:
        return arabic ? QStringLiteral("الصور") : QStringLiteral("Photos");
    case Label::MoreInformation:
        return arabic ? QStringLiteral("معلومات إضافية") : QStringLiteral("More information");
    }
    // Reached only with a value that is none of the enumerators. As the switch has no default,
    // compilers can warn when a new label lacks its case.
    return {};
}

} // namespace MetadataLabels
