/*
 * Chooses the collection page's fixed wording from a language tag, by its primary language code
 * alone, and returns a filled struct that the caller owns.
 */
#include "CollectionTexts.h"

namespace {

bool isArabic(const QString& languageTag)
{
    // Cuts at the first "-", then at the first "_": "ar-EG" and "AR_sa" both leave "ar", while
    // "arz" stays whole and gets English.
    return languageTag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower() ==
           QLatin1String("ar");
}

} // namespace

CollectionTexts CollectionTexts::forLanguage(const QString& languageTag)
{
    if (isArabic(languageTag)) {
        // Values bind by position, so their order must match the members' declaration order;
        // swapping two would still compile.
        return {QStringLiteral("الأعمال الموجودة في اشتراكك"),
                QStringLiteral("الكل"),
                QStringLiteral("أفلام"),
                QStringLiteral("مسلسلات"),
                QStringLiteral("تعذّر تحميل البيانات"),
                QStringLiteral("لا توجد مطابقات في الصفحات الحالية؛ حمّل المزيد"),
                QStringLiteral("لا توجد أعمال مطابقة في اشتراكك"),
                QStringLiteral("إعادة المحاولة"),
                QStringLiteral("تحميل المزيد")};
    }
    return {QStringLiteral("Available in your subscription"),
            QStringLiteral("All"),
            QStringLiteral("Movies"),
            QStringLiteral("Series"),
            QStringLiteral("Unable to load data"),
            QStringLiteral("No matches in the pages checked yet; load more"),
            QStringLiteral("No matching titles in your subscription"),
            QStringLiteral("Retry"),
            QStringLiteral("Load more")};
}
