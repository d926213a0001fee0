#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <string_view>

// A table of interface texts: for each language a map from text key to text, with the keys in the
// order the table was written in. The built-in table is `appStringsTable()`; tests build small ones.
class StringTable {
public:
    struct Language {
        QString code;
        QHash<QString, QString> texts;
    };

    StringTable(QStringList keys, QList<Language> languages);
    // A table over constant data that lives as long as the program: `texts` holds one row per language
    // with one text per key. The strings share that storage instead of copying it.
    static StringTable fromConstants(std::span<const std::u16string_view> languages,
                                     std::span<const std::u16string_view> keys,
                                     const std::u16string_view* texts);

    const QStringList& keys() const { return m_keys; }
    QStringList languageCodes() const;
    // The texts of one language, or null when the table does not have that language.
    const QHash<QString, QString>* language(const QString& code) const;

    // The text of the key in the language, else in "en", else the key itself.
    QString lookup(const QString& language, const QString& key) const;

private:
    QStringList m_keys;
    QList<Language> m_languages;
};

// The program's own table of every interface text in its eight languages.
const StringTable& appStringsTable();
