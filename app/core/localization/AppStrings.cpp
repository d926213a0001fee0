#include "core/localization/AppStrings.h"

#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/StringTable.h"

AppStrings::AppStrings(QString languageCode)
    : m_languageCode(std::move(languageCode))
{
}

AppStrings AppStrings::of()
{
    return AppStrings(appLanguageNotifier().code());
}

AppStrings AppStrings::of(const QString& languageCode)
{
    return AppStrings(languageCode);
}

QString AppStrings::_text(const QString& key) const
{
    return appStringsTable().lookup(m_languageCode, key);
}

QString AppStrings::localizedBool(bool value) const
{
    return value ? trueValue() : falseValue();
}

QString AppStrings::localizedQualityValue(const QString& value) const
{
    return value.toLower() == QLatin1String("auto") ? autoText() : value;
}

QString AppStrings::localizedAccountValue(const QString& value) const
{
    const QString lower = value.toLower();
    if (lower == QLatin1String("unknown"))
        return unknown();
    if (lower == QLatin1String("yes"))
        return yes();
    if (lower == QLatin1String("no"))
        return no();
    if (lower == QLatin1String("active"))
        return active();
    return value;
}

QString AppStrings::replacePlaceholder(const QString& text, QStringView marker, const QString& value)
{
    if (marker.isEmpty())
        return text;
    QString result;
    result.reserve(text.size() + value.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, from)) {
        result.append(QStringView(text).mid(from, at - from));
        result.append(value);
        from = at + marker.size();
    }
    result.append(QStringView(text).mid(from));
    return result;
}
