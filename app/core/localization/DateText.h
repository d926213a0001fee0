#pragma once

#include <QDate>
#include <QString>

// A calendar date as the screens show it: "dd/MM/yyyy", Western digits in every language, the year
// with at least four digits.
inline QString dayMonthYearText(const QDate& date)
{
    return date.toString(u"dd/MM/yyyy");
}
