/*
 * Gives channels, movies, series and trending entries one common card face and serves a rail's
 * cards to QML as list rows. A card works out its texts from the variant it holds each time it is
 * asked, and the model's roles pass those answers on. New cards come in through `setCards`, which
 * matches them to the held ones by key and compares what they draw.
 */
#include "HomeRailModel.h"

#include "TrendingRailRules.h"

#include "core/models/ListRows.h"

namespace {

// Joins several lambdas into one visitor, so `std::visit` picks the lambda by the type the variant
// holds.
template<class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

QString HomeCard::title() const
{
    // The generic lambda also fits a trending entry, but overload resolution prefers the exact
    // non-template one. That matters because trending entries are read through `title`, the other
    // kinds through `name`.
    return std::visit(Overloaded{[](const HomeTrendingEntry& entry) { return entry.title; },
                                 [](const auto& row) { return row.name; }},
                      item);
}

QString HomeCard::imageUrl() const
{
    // There is no generic fallback here, so a new kind added to `Item` won't compile until its
    // image is chosen.
    return std::visit(Overloaded{[](const Channel& channel) { return channel.streamIcon; },
                                 [](const Movy& movie) { return movie.streamIcon; },
                                 [](const Sery& series) { return series.cover; },
                                 [](const HomeTrendingEntry& entry) { return entry.imageUrl; }},
                      item);
}

QString HomeCard::mediaType() const
{
    // The kind test must stay ahead of `std::get`, which throws when the variant holds another
    // type.
    const bool series = std::holds_alternative<Sery>(item) ||
                        (std::holds_alternative<HomeTrendingEntry>(item) &&
                         std::get<HomeTrendingEntry>(item).kind == HomeTrendingEntry::Kind::Series);
    return series ? QStringLiteral("series") : QStringLiteral("movie");
}

QString HomeCard::ratingText() const
{
    const auto* entry = std::get_if<HomeTrendingEntry>(&item);
    return entry ? TrendingRailRules::ratingText(entry->rating) : QString();
}

QString HomeCard::key() const
{
    // The prefix keeps equal ids of different kinds apart: movie 12 is "m:12", series 12 is "s:12"
    // and a trending movie 12 is "tm:12".
    return std::visit(
        Overloaded{[](const Channel& channel) { return QLatin1String("c:") + channel.streamId; },
                   [](const Movy& movie) { return QLatin1String("m:") + movie.streamId; },
                   [](const Sery& series) { return QLatin1String("s:") + series.seriesId; },
                   [](const HomeTrendingEntry& entry) {
                       return (entry.kind == HomeTrendingEntry::Kind::Series ? QLatin1String("ts:")
                                                                             : QLatin1String("tm:")) +
                              entry.id;
                   }},
        item);
}

bool HomeCard::showsTheSameAs(const HomeCard& other) const
{
    // Compares exactly the values the roles expose, not the key, so two different titles can count
    // as drawing the same. A new role needs its value added here, or a change in it alone goes
    // unnoticed.
    return title() == other.title() && imageUrl() == other.imageUrl() && live() == other.live() &&
           mediaType() == other.mediaType() && ratingText() == other.ratingText();
}

HomeRailModel::HomeRailModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int HomeRailModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows only under the invalid root index; a valid parent is a card, which has
    // no children.
    return parent.isValid() ? 0 : count();
}

QVariant HomeRailModel::data(const QModelIndex& index, int role) const
{
    const HomeCard* shown = card(index.row());
    if (!shown || !index.isValid())
        return {};
    switch (role) {
    case TitleRole:
        return shown->title();
    case ImageUrlRole:
        return shown->imageUrl();
    case LiveRole:
        return shown->live();
    case MediaTypeRole:
        return shown->mediaType();
    case RatingTextRole:
        return shown->ratingText();
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeRailModel::roleNames() const
{
    return {{TitleRole, "title"},
            {ImageUrlRole, "imageUrl"},
            {LiveRole, "live"},
            {MediaTypeRole, "mediaType"},
            {RatingTextRole, "ratingText"}};
}

const HomeCard* HomeRailModel::card(int row) const
{
    // The pointer leads into `m_cards`, so use it before the next `setCards`. Rows outside the
    // list, such as the -1 of an invalid index, give null.
    return row >= 0 && row < m_cards.size() ? &m_cards.at(row) : nullptr;
}

void HomeRailModel::setCards(QList<HomeCard> cards)
{
    // Taken before the rows change, so `countChanged` fires only when the size differs: swapping
    // five cards for five others doesn't emit it.
    const int before = count();
    ListRows::apply(
        *this, m_cards, std::move(cards), [](const HomeCard& card) { return card.key(); },
        [](const HomeCard& held, const HomeCard& next) { return held.showsTheSameAs(next); });
    if (before != count())
        emit countChanged();
}
