/*
 * Gives the four row types their text, JSON, column and hash forms by passing each row to a shared
 * RowFields function, so a column added to a table's list needs no edit here. With the bodies
 * here, the row header need not include RowFields.h.
 */
#include "CatalogueRows.h"

#include "RowFields.h"

QString Movy::toString() const
{
    // The type name is a literal, so renaming the struct leaves this text as it was.
    return RowFields::rowText(*this, "Movy");
}
nlohmann::ordered_json Movy::toJson() const
{
    return RowFields::rowJson(*this);
}
ColumnValues Movy::toColumns() const
{
    return RowFields::rowColumns(*this);
}

QString Sery::toString() const
{
    return RowFields::rowText(*this, "Sery");
}
nlohmann::ordered_json Sery::toJson() const
{
    return RowFields::rowJson(*this);
}
ColumnValues Sery::toColumns() const
{
    return RowFields::rowColumns(*this);
}

QString Channel::toString() const
{
    return RowFields::rowText(*this, "Channel");
}
nlohmann::ordered_json Channel::toJson() const
{
    return RowFields::rowJson(*this);
}
ColumnValues Channel::toColumns() const
{
    return RowFields::rowColumns(*this);
}

QString ChannelCategory::toString() const
{
    return RowFields::rowText(*this, "ChannelCategory");
}
nlohmann::ordered_json ChannelCategory::toJson() const
{
    return RowFields::rowJson(*this);
}
ColumnValues ChannelCategory::toColumns() const
{
    return RowFields::rowColumns(*this);
}

// Qt's hashed containers need equal rows to hash alike, and operator== compares every field.
size_t qHash(const Movy& row, size_t seed)
{
    return RowFields::rowHash(row, seed);
}
size_t qHash(const Sery& row, size_t seed)
{
    return RowFields::rowHash(row, seed);
}
size_t qHash(const Channel& row, size_t seed)
{
    return RowFields::rowHash(row, seed);
}
size_t qHash(const ChannelCategory& row, size_t seed)
{
    return RowFields::rowHash(row, seed);
}
