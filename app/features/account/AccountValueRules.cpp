#include "AccountValueRules.h"

#include "core/json/JsonText.h"
#include "core/localization/AppStrings.h"
#include "core/localization/DateText.h"
#include "core/theme/ThemeColours.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The widest instant a date can hold: 100,000,000 days either side of the epoch.
constexpr qint64 kMaxDateSeconds = 8'640'000'000'000LL;

} // namespace

namespace AccountValueRules {

QString _formatUnixDate(const QString& value)
{
    const auto seconds = JsonText::parseInteger(value);
    // A time no date can hold is shown as sent, like any other text that is no date.
    if (!seconds || *seconds <= 0 || *seconds > kMaxDateSeconds)
        return value.isEmpty() ? QStringLiteral("Unknown") : value;
    return dayMonthYearText(QDateTime::fromSecsSinceEpoch(*seconds).date());
}

QString _formatTrial(const QString& value)
{
    const QString lower = value.toLower();
    if (lower == QLatin1String("1") || lower == QLatin1String("true"))
        return QStringLiteral("yes");
    if (lower == QLatin1String("0") || lower == QLatin1String("false"))
        return QStringLiteral("no");
    return value.isEmpty() ? QStringLiteral("unknown") : value;
}

std::optional<QRgb> parseColor(const QString& text)
{
    return ThemeColours::parseColourText(text);
}

QString displayValue(const AppStrings& strings, const QString& value)
{
    return value.isEmpty() ? strings.unknown() : strings.localizedAccountValue(value);
}

bool isActiveStatus(const QString& status)
{
    return status.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0;
}

} // namespace AccountValueRules
