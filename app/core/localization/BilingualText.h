#pragma once

#include "AppLanguageNotifier.h"

#include <QString>

// A few texts exist only in English and Arabic; they follow the interface language alone.
inline QString englishOrArabic(const QString& english, const QString& arabic)
{
    return appLanguageNotifier().code() == QLatin1String("ar") ? arabic : english;
}

// The Retry label of the screens on the sign-in road.
inline QString retryText()
{
    return englishOrArabic(QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة"));
}
