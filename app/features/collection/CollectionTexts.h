#pragma once

#include <QString>

// The collection page's texts, which exist in English and Arabic only: Arabic for a language tag whose
// language code is "ar", English for every other.
struct CollectionTexts {
    QString heading;
    QString all;
    QString movies;
    QString series;
    QString unableToLoad;
    QString noMatchesYet;
    QString noMatchingTitles;
    QString retry;
    QString loadMore;

    static CollectionTexts forLanguage(const QString& languageTag);
};
