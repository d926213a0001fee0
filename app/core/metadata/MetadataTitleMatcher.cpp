#include "MetadataTitleMatcher.h"

#include "core/json/JsonText.h"

#include <QRegularExpression>

namespace {

using Json = nlohmann::ordered_json;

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

const QRegularExpression& languageMark()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\s*(?:[|:. -]\s*)?(?:مترجم|مدبلج|ترجمة|دبلجة|subbed|dubbed)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& trailingYear()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\s*(?:\((19\d{2}|20\d{2}|21\d{2})\)|\s(19\d{2}|20\d{2}|21\d{2}))$)"));
    return pattern;
}

bool isRemovedMark(char32_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x0300 && c <= 0x036F);
}

// The year of a date text: its first four characters as an integer.
std::optional<int> yearOf(const QString& date)
{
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
    text.replace(qualityTags(), QStringLiteral(" "));
    text.replace(separators(), QStringLiteral(" "));
    text.replace(whiteSpace(), QStringLiteral(" "));
    text = text.trimmed();
    for (auto mark = languageMark().match(text); mark.hasMatch(); mark = languageMark().match(text))
        text = text.left(mark.capturedStart()).trimmed();

    const auto year = trailingYear().match(text);
    if (year.hasMatch()) {
        const QString before = text.left(year.capturedStart()).trimmed();
        if (!before.isEmpty()) {
            const QString digits = year.hasCaptured(1) ? year.captured(1) : year.captured(2);
            return {before, digits.toInt()};
        }
    }
    return {text.isEmpty() ? title.trimmed() : text, std::nullopt};
}

QString normalize(const QString& text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size() + 8);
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

std::optional<Json> select(const QString& title, const std::vector<Json>& candidates)
{
    const ParsedMetadataTitle parsed = parse(title);
    const QString wanted = normalize(parsed.query);
    if (wanted.isEmpty())
        return std::nullopt;

    struct Candidate {
        const Json* json;
        QString date;
        std::vector<QString> names;
    };
    std::vector<Candidate> window;
    for (const Json& candidate : candidates) {
        QString date = dateOf(candidate);
        const auto year = yearOf(date);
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
    if (exact.size() > 1 && parsed.year) {
        std::vector<const Json*> dated;
        for (const Candidate* candidate : exact) {
            if (candidate->date.startsWith(QString::number(*parsed.year)))
                dated.push_back(candidate->json);
        }
        if (dated.size() == 1)
            return *dated.front();
    }

    std::vector<const Json*> loose;
    for (const Candidate& candidate : window) {
        const bool overlaps =
            std::any_of(candidate.names.begin(), candidate.names.end(), [&](const QString& name) {
                return name.size() > 3 && wanted.size() > 3 &&
                       (name.contains(wanted) || wanted.contains(name));
            });
        if (overlaps)
            loose.push_back(candidate.json);
    }
    return single(loose);
}

} // namespace MetadataTitleMatcher
