/*
 * Turns a metadata details document into the texts, cards and chips a QML page shows. setDetails
 * parses the argument once into m_details, and the getters compute their results from it on each
 * call, with labels looked up for m_languageCode. Without details the content getters return empty
 * values, while the three label getters still work. The setters report through the one signal
 * changed.
 */
#include "MetadataDetailsView.h"

#include "MetadataDetailsArgument.h"
#include "MetadataLabels.h"
#include "core/json/JsonText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Json = MetadataDetails::Json;
using MetadataLabels::Label;

QString textOf(const Json& entry, const char* key)
{
    return JsonText::asString(JsonText::member(entry, key));
}

// The entry's "id" cut to an integer when it is a number.
std::optional<qint64> numericId(const Json& entry)
{
    // The number test comes first, so an id given as text counts as missing and the entry is not
    // tappable.
    const Json* id = JsonText::member(entry, "id");
    if (!id || !id->is_number())
        return std::nullopt;
    return static_cast<qint64>(id->get<double>());
}

QVariantMap mapOf(const Json& entry)
{
    // Goes through JSON text to reach Qt types; an entry that is not an object ends as an empty
    // map.
    return QJsonDocument::fromJson(QByteArray::fromStdString(entry.dump())).object().toVariantMap();
}

} // namespace

void MetadataDetailsView::setDetails(const QVariant& details)
{
    // The argument is kept as it was given beside the parsed form. There is no comparison here, so
    // setting the same details again still emits changed.
    m_detailsArgument = details;
    m_details = MetadataDetailsArgument::from(details);
    emit changed();
}

void MetadataDetailsView::setFallbackDirector(const QString& text)
{
    if (text == m_fallbackDirector)
        return;
    m_fallbackDirector = text;
    emit changed();
}

void MetadataDetailsView::setFallbackCast(const QString& text)
{
    if (text == m_fallbackCast)
        return;
    m_fallbackCast = text;
    emit changed();
}

void MetadataDetailsView::setLanguageCode(const QString& code)
{
    // Every label depends on the language, so a new code has to emit changed even when the details
    // stay the same.
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    emit changed();
}

QString MetadataDetailsView::title() const
{
    return m_details ? m_details->title() : QString();
}

QString MetadataDetailsView::overview() const
{
    return m_details ? m_details->overview() : QString();
}

QString MetadataDetailsView::backdrop() const
{
    return m_details ? m_details->backdrop().value_or(QString()) : QString();
}

QString MetadataDetailsView::logo() const
{
    return m_details ? m_details->logo().value_or(QString()) : QString();
}

QString MetadataDetailsView::sheetFactsLine() const
{
    if (!m_details)
        return {};
    QStringList parts{m_details->releaseDate(), m_details->genres()};
    if (const std::optional<int> runtime = m_details->runtime())
        parts << QString::number(*runtime) + QStringLiteral(" min");
    // An empty string equals a null one in Qt, so this drops missing parts and leaves no stray
    // bullet: a date, no genres and 95 minutes give the date, one bullet and "95 min".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u2022 "));
}

QString MetadataDetailsView::factsText() const
{
    // The fallback director also waits for details; on its own it produces no line.
    if (!m_details)
        return {};
    QStringList lines;
    // The order of the add calls below is the order of the lines on screen.
    const auto add = [&](Label label, const QString& value) {
        lines << MetadataLabels::text(label, m_languageCode) + QStringLiteral(": ") + value;
    };
    const QString original = m_details->originalTitle();
    // The original title is worth a line only when it differs from the shown title.
    if (!original.isEmpty() && original != m_details->title())
        add(Label::OriginalTitle, original);
    // The document's director wins; the fallback fills in only when that is empty.
    const QString director = m_details->director().isEmpty() ? m_fallbackDirector : m_details->director();
    if (!director.isEmpty())
        add(Label::Director, director);
    if (const QString countries = m_details->countries(); !countries.isEmpty())
        add(Label::Country, countries);
    if (const QString status = m_details->status(); !status.isEmpty())
        add(Label::Status, status);
    // The counts are optional, so a present zero is still printed while a missing count adds no
    // line.
    if (const std::optional<int> seasons = m_details->seasonCount())
        add(Label::Seasons, QString::number(*seasons));
    if (const std::optional<int> episodes = m_details->episodeCount())
        add(Label::Episodes, QString::number(*episodes));
    return lines.join(QLatin1Char('\n'));
}

QString MetadataDetailsView::providerCastLine() const
{
    // Stands in for the cast cards: it appears only once details exist, their cast is empty and a
    // fallback text was set. castCards has no entries in that case, so the two never show
    // together.
    if (!m_details || !m_details->cast().empty() || m_fallbackCast.isEmpty())
        return {};
    return castLabel() + QStringLiteral(": ") + m_fallbackCast;
}

QVariantList MetadataDetailsView::castCards() const
{
    QVariantList cards;
    if (!m_details)
        return cards;
    for (const Json& entry : m_details->cast()) {
        const std::optional<qint64> id = numericId(entry);
        QVariantMap person = mapOf(entry);
        // Overwrites the copied id with the cut integer, so that an id of 12.0 or 12.7 reaches QML
        // as 12. Without a numeric id the map stays as it came.
        if (id)
            person.insert(QStringLiteral("id"), *id);
        const Json* profile = JsonText::member(entry, "profile_path");
        // A missing or unusable profile path leaves no photo, and the card then carries an empty
        // string.
        const std::optional<QString> photo =
            profile ? MetadataDetails::image(*profile, QStringLiteral("w185")) : std::nullopt;
        // The card holds the whole entry as "person" beside the few fields it displays, so a tap
        // can pass on the full data.
        cards << QVariantMap{{QStringLiteral("name"), textOf(entry, "name")},
                             {QStringLiteral("character"), textOf(entry, "character")},
                             {QStringLiteral("photo"), photo.value_or(QString())},
                             {QStringLiteral("tappable"), id.has_value()},
                             {QStringLiteral("person"), person}};
    }
    return cards;
}

QStringList MetadataDetailsView::gallery() const
{
    return m_details ? m_details->gallery() : QStringList();
}

QVariantList MetadataDetailsView::genreChips() const
{
    QVariantList chips;
    if (!m_details)
        return chips;
    for (const Json& entry : m_details->genreEntries()) {
        const std::optional<qint64> id = numericId(entry);
        // A genre without a numeric id still gets a chip, but it is not tappable and its genreId
        // is an invalid variant rather than 0, which could be mistaken for an id.
        chips << QVariantMap{{QStringLiteral("name"), textOf(entry, "name")},
                             {QStringLiteral("tappable"), id.has_value()},
                             {QStringLiteral("genreId"), id ? QVariant(int(*id)) : QVariant()}};
    }
    return chips;
}

QString MetadataDetailsView::castLabel() const
{
    // Also used by providerCastLine, so the heading and the fallback line carry the same word.
    return MetadataLabels::text(Label::Cast, m_languageCode);
}

QString MetadataDetailsView::photosLabel() const
{
    return MetadataLabels::text(Label::Photos, m_languageCode);
}

QString MetadataDetailsView::moreInformationLabel() const
{
    return MetadataLabels::text(Label::MoreInformation, m_languageCode);
}
