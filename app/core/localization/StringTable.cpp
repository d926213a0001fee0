#include "StringTable.h"

namespace {
const QString kFallbackLanguage = QStringLiteral("en");

QString sharedString(std::u16string_view text)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}
} // namespace

StringTable::StringTable(QStringList keys, QList<Language> languages)
    : m_keys(std::move(keys))
    , m_languages(std::move(languages))
{
}

StringTable StringTable::fromConstants(std::span<const std::u16string_view> languages,
                                       std::span<const std::u16string_view> keys,
                                       const std::u16string_view* texts)
{
    QStringList keyList;
    keyList.reserve(qsizetype(keys.size()));
    for (std::u16string_view key : keys)
        keyList.append(sharedString(key));

    QList<Language> languageList;
    languageList.reserve(qsizetype(languages.size()));
    for (std::size_t row = 0; row < languages.size(); ++row) {
        Language language{sharedString(languages[row]), {}};
        language.texts.reserve(keyList.size());
        for (std::size_t column = 0; column < keys.size(); ++column)
            language.texts.insert(keyList[qsizetype(column)],
                                  sharedString(texts[row * keys.size() + column]));
        languageList.append(std::move(language));
    }
    return StringTable(std::move(keyList), std::move(languageList));
}

QStringList StringTable::languageCodes() const
{
    QStringList codes;
    codes.reserve(m_languages.size());
    for (const Language& language : m_languages)
        codes.append(language.code);
    return codes;
}

const QHash<QString, QString>* StringTable::language(const QString& code) const
{
    for (const Language& language : m_languages) {
        if (language.code == code)
            return &language.texts;
    }
    return nullptr;
}

QString StringTable::lookup(const QString& language, const QString& key) const
{
    for (const QString& code : {language, kFallbackLanguage}) {
        if (const QHash<QString, QString>* texts = this->language(code)) {
            const auto found = texts->constFind(key);
            if (found != texts->constEnd())
                return *found;
        }
    }
    return key;
}
