/*
 * Turns a raw provider title into a search query with an optional year, and picks the one
 * candidate document that fits it. Parsing strips quality tags, separators, language marks and a
 * trailing year in that order, each step relying on the text the previous one left. Selection
 * parses the title, normalizes the query and the candidates' names alike, then tries exact
 * equality before containment. An ambiguous result gives no value rather than a guess. The
 * patterns are function-local statics, built on first use and then shared.
 */
#include "MetadataTitleMatcher.h"

#include "core/json/JsonText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// A tag added to this pattern also needs a pair or triple in mayHoldQualityTag, or titles holding
// only that tag skip the replacement.
const QRegularExpression& qualityTags()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(\b(2160p|1080p|720p|4k|uhd|fhd|hd|sd|hevc|x26[45]|web[ ._-]?dl|blu[ ._-]?ray|hdr)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& separators()
{
    static const QRegularExpression pattern(QStringLiteral("[._-]+"));
    return pattern;
}

const QRegularExpression& whiteSpace()
{
    // Unicode white space, as the service's titles may carry no-break and wide spaces.
    static const QRegularExpression pattern(QStringLiteral(R"(\s+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Anchored to the end, so a mark inside a title stays. The optional bar or colon before the mark
// goes with it: "Film | dubbed" leaves "Film".
const QRegularExpression& languageMark()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\s*(?:[|:. -]\s*)?(?:مترجم|مدبلج|ترجمة|دبلجة|subbed|dubbed)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Accepts 1900 to 2199, bracketed in group 1 or bare in group 2. The bare form needs white space
// before it, so the title "1917" is not taken for a year.
const QRegularExpression& trailingYear()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\s*(?:\((19\d{2}|20\d{2}|21\d{2})\)|\s(19\d{2}|20\d{2}|21\d{2}))$)"));
    return pattern;
}

// The checks below are cheap scans that answer false only where their pattern cannot match, so the
// patterns run on the few titles that need them: the catalogue parses every row it holds.

char16_t asciiFolded(char16_t c)
{
    // Kelvin sign and long s match "k" and "s" when a pattern ignores case.
    if (c == 0x212A)
        return u'k';
    if (c == 0x017F)
        return u's';
    return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c;
}

// Each quality tag holds one of these pairs or triples.
bool mayHoldQualityTag(const QString& text)
{
    // The two previous characters, folded; "720p" is recognised when c is "p" and first is "0".
    char16_t second = 0;
    char16_t first = 0;
    for (const QChar ch : text) {
        const char16_t c = asciiFolded(ch.unicode());
        const bool pair = (first == u'0' && c == u'p') || (first == u'4' && c == u'k') ||
                          (first == u'h' && c == u'd') || (first == u's' && c == u'd');
        const bool triple = (second == u'h' && first == u'e' && c == u'v') ||
                            (second == u'x' && first == u'2' && c == u'6') ||
                            (second == u'w' && first == u'e' && c == u'b') ||
                            (second == u'b' && first == u'l' && c == u'u');
        if (pair || triple)
            return true;
        second = first;
        first = c;
    }
    return false;
}

bool mayHoldSeparator(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'.' || c == u'_' || c == u'-'; });
}

// Every Unicode white space character, and a few more.
bool mayBeWhiteSpace(char16_t c)
{
    return c < 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x205F) ||
           c == 0x3000;
}

// Folding white space changes only a run of two or a space other than U+0020.
bool mayFoldWhiteSpace(const QString& text)
{
    bool afterSpace = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (mayBeWhiteSpace(c) || (c == u' ' && afterSpace))
            return true;
        afterSpace = c == u' ';
    }
    return false;
}

// On trimmed text a language mark ends the text with "d", "م", "ج" or "ة".
bool mayEndInLanguageMark(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t last = text.back().unicode();
    return last == u'd' || last == u'D' || last == 0x0645 || last == 0x062C || last == 0x0629;
}

// On trimmed text a year ends the text with a digit or a closing bracket.
bool mayEndInYear(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t last = text.back().unicode();
    return last == u')' || (last >= u'0' && last <= u'9');
}

// Arabic vowel signs and combining diacritics, which normalize drops without splitting the word.
bool isRemovedMark(char32_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x0300 && c <= 0x036F);
}

// The year of a date text: its first four characters as an integer.
std::optional<int> yearOf(const QString& date)
{
    // "2012-07-16" gives 2012; a shorter or non-numeric text gives no year, which select treats as
    // unknown rather than as a mismatch.
    if (date.size() < 4)
        return std::nullopt;
    bool ok = false;
    const int year = date.left(4).toInt(&ok, 10);
    return ok ? std::optional(year) : std::nullopt;
}

QString dateOf(const Json& candidate)
{
    return JsonText::asString(JsonText::preferredMember(candidate, "release_date", "first_air_date"));
}

// Localized and original names both count, so a provider title in either language can match. Names
// are normalized here because select compares them with a normalized query.
std::vector<QString> namesOf(const Json& candidate)
{
    std::vector<QString> names;
    for (const char* key : {"title", "name", "original_title", "original_name"}) {
        const Json* value = JsonText::member(candidate, key);
        if (!value || !value->is_string())
            continue;
        QString name = MetadataTitleMatcher::normalize(QString::fromStdString(value->get<std::string>()));
        if (!name.isEmpty())
            names.push_back(std::move(name));
    }
    return names;
}

std::optional<Json> single(const std::vector<const Json*>& found)
{
    return found.size() == 1 ? std::optional(*found.front()) : std::nullopt;
}

} // namespace

namespace MetadataTitleMatcher {

ParsedMetadataTitle parse(const QString& title)
{
    QString text = title;
    // A space replaces the tag so that the words on either side don't join.
    // "Heat.1995.1080p.BluRay" ends up as query "Heat" with year 1995.
    if (mayHoldQualityTag(text))
        text.replace(qualityTags(), QStringLiteral(" "));
    if (mayHoldSeparator(text))
        text.replace(separators(), QStringLiteral(" "));
    // Runs after the two replacements because they leave runs of spaces behind.
    if (mayFoldWhiteSpace(text))
        text.replace(whiteSpace(), QStringLiteral(" "));
    // The two end checks below look only at the last character, so the text has to be trimmed
    // first and after each cut.
    text = text.trimmed();
    // Several marks may follow each other, as in "Film subbed dubbed". Each match removes at least
    // the mark's word, so the loop ends.
    while (mayEndInLanguageMark(text)) {
        const auto mark = languageMark().match(text);
        if (!mark.hasMatch())
            break;
        text = text.left(mark.capturedStart()).trimmed();
    }

    const auto year = mayEndInYear(text) ? trailingYear().match(text) : QRegularExpressionMatch();
    if (year.hasMatch()) {
        // A title that is nothing but a bracketed year, such as "(2012)", keeps it as the query
        // and reports no year.
        const QString before = text.left(year.capturedStart()).trimmed();
        if (!before.isEmpty()) {
            const QString digits = year.hasCaptured(1) ? year.captured(1) : year.captured(2);
            return {before, digits.toInt()};
        }
    }
    // When stripping consumed everything, as with the title "Dubbed", the trimmed original serves
    // as the query.
    return {text.isEmpty() ? title.trimmed() : text, std::nullopt};
}

// Lower-cases, drops combining marks and reduces everything that is neither letter nor number to
// single spaces: "Tom&Jerry!" and "Tom & Jerry" both become "tom and jerry".
QString normalize(const QString& text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size() + 8);
    // A space is only noted here and written before the next kept character, so runs collapse and
    // none leads or trails.
    bool pendingSpace = false;
    const auto append = [&](char32_t c) {
        if (pendingSpace && !out.isEmpty())
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += QChar::fromUcs4(c);
    };
    for (qsizetype i = 0; i < lower.size(); ++i) {
        char32_t c = lower.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(lower.at(i).unicode(), lower.at(++i).unicode());
        if (c == U'&') {
            // " and " with its spaces folded like any other separator run.
            pendingSpace = true;
            append(U'a');
            out += QStringLiteral("nd");
            pendingSpace = true;
        } else if (isRemovedMark(c)) {
            continue;
        } else if (QChar::isLetterOrNumber(c)) {
            append(c);
        } else {
            pendingSpace = true;
        }
    }
    return out;
}

// Returns a copy of the chosen candidate, or nothing when none or several fit equally well.
std::optional<Json> select(const QString& title, const std::vector<Json>& candidates)
{
    const ParsedMetadataTitle parsed = parse(title);
    const QString wanted = normalize(parsed.query);
    if (wanted.isEmpty())
        return std::nullopt;

    // Points into candidates, and exact below points into window, so neither vector may change
    // while these are in use.
    struct Candidate {
        const Json* json;
        QString date;
        std::vector<QString> names;
    };
    std::vector<Candidate> window;
    for (const Json& candidate : candidates) {
        QString date = dateOf(candidate);
        const auto year = yearOf(date);
        // One year of tolerance: a title from 2012 keeps 2011 to 2013 and drops 2014. Candidates
        // without a readable year stay in.
        if (parsed.year && year && std::abs(*parsed.year - *year) > 1)
            continue;
        window.push_back({&candidate, std::move(date), namesOf(candidate)});
    }

    std::vector<const Candidate*> exact;
    for (const Candidate& candidate : window) {
        if (std::find(candidate.names.begin(), candidate.names.end(), wanted) != candidate.names.end())
            exact.push_back(&candidate);
    }
    if (exact.size() == 1)
        return *exact.front()->json;
    // Among equal names the exact year decides, without the tolerance applied above.
    if (exact.size() > 1 && parsed.year) {
        std::vector<const Json*> dated;
        for (const Candidate* candidate : exact) {
            if (candidate->date.startsWith(QString::number(*parsed.year)))
                dated.push_back(candidate->json);
        }
        if (dated.size() == 1)
            return *dated.front();
    }

    // Unresolved exact ties also end without a result here: equal names longer than three
    // characters contain each other, giving several hits, and shorter ones are not considered.
    std::vector<const Json*> loose;
    for (const Candidate& candidate : window) {
        const bool overlaps =
            std::any_of(candidate.names.begin(), candidate.names.end(), [&](const QString& name) {
                // Short names would be found inside too many others. "dune" has four characters
                // and so matches "dune part two", provided no other candidate overlaps.
                return name.size() > 3 && wanted.size() > 3 &&
                       (name.contains(wanted) || wanted.contains(name));
            });
        if (overlaps)
            loose.push_back(candidate.json);
    }
    return single(loose);
}

} // namespace MetadataTitleMatcher
