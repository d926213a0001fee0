/*
 * Turns the schema's constant names and column definitions into SQL text.
 */
#include "CatalogueSchema.h"

QString schemaText(std::string_view text)
{
    // The size is passed because a string_view need not end in a null.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString quoted(std::string_view identifier)
{
    return QLatin1Char('"') + schemaText(identifier) + QLatin1Char('"');
}

QString ColumnDefinition::definitionSql() const
{
    QString sql = quoted(name) + QLatin1Char(' ') + schemaText(sqlType) + QStringLiteral(" NOT NULL");
    // SQLite refuses to add a NOT NULL column without a default to a table that has rows.
    if (!defaultValue.empty())
        sql += QStringLiteral(" DEFAULT ") + schemaText(defaultValue);
    if (!constraint.empty())
        sql += QLatin1Char(' ') + schemaText(constraint);
    return sql;
}
