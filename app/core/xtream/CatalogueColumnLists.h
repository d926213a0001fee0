#pragma once

// The catalogue's columns, one list per table and the only place they are written: the schema, the row
// types, the companions, the provider models with their JSON reading and the insert conversion are all
// expanded from these lists.
//
// Each entry is X(column, field, type, sqlType, sqlDefault, constraint, source):
//   column      column name in snake case; also the provider's JSON key of the value
//   field       row, companion and model field in lower camel case
//   type        C++ type of the row field: qint64, QString or bool (stored as 0 or 1)
//   sqlType     SQL type
//   sqlDefault  SQL literal of the default; empty when the column has none
//   constraint  further constraint; may be empty
//   source      where a downloaded row's value comes from:
//                 key         the row id, given by the database
//                 mark        the user's marks, left to their defaults by the download
//                 answer      the provider's value under the column's name; a missing one gives the default
//                 categories  the first of the item's category ids
//                 kind        the category list the answer came from (a CategoryType in the model)

#define CATALOGUE_MOVIES_COLUMNS(X)                                                                          \
    X(id, id, qint64, INTEGER, "", "PRIMARY KEY AUTOINCREMENT", key)                                         \
    X(name, name, QString, TEXT, "''", "", answer)                                                           \
    X(stream_id, streamId, QString, TEXT, "''", "", answer)                                                  \
    X(stream_icon, streamIcon, QString, TEXT, "''", "", answer)                                              \
    X(rating, rating, QString, TEXT, "''", "", answer)                                                       \
    X(category_id, categoryId, QString, TEXT, "''", "", categories)                                          \
    X(added, added, QString, TEXT, "''", "", answer)                                                         \
    X(is_favourite, isFavourite, bool, INTEGER, "0", "CHECK (\"is_favourite\" IN (0, 1))", mark)             \
    X(is_watched, isWatched, bool, INTEGER, "0", "CHECK (\"is_watched\" IN (0, 1))", mark)                   \
    X(watch_progress, watchProgress, qint64, INTEGER, "0", "", mark)                                         \
    X(watch_duration, watchDuration, qint64, INTEGER, "0", "", mark)                                         \
    X(last_watched_at, lastWatchedAt, qint64, INTEGER, "0", "", mark)

#define CATALOGUE_SERIES_COLUMNS(X)                                                                          \
    X(id, id, qint64, INTEGER, "", "PRIMARY KEY AUTOINCREMENT", key)                                         \
    X(series_id, seriesId, QString, TEXT, "''", "", answer)                                                  \
    X(name, name, QString, TEXT, "''", "", answer)                                                           \
    X(cover, cover, QString, TEXT, "''", "", answer)                                                         \
    X(rating, rating, QString, TEXT, "''", "", answer)                                                       \
    X(last_modified, lastModified, QString, TEXT, "''", "", answer)                                          \
    X(category_id, categoryId, QString, TEXT, "''", "", categories)                                          \
    X(is_favourite, isFavourite, bool, INTEGER, "0", "CHECK (\"is_favourite\" IN (0, 1))", mark)             \
    X(is_watched, isWatched, bool, INTEGER, "0", "CHECK (\"is_watched\" IN (0, 1))", mark)

#define CATALOGUE_CHANNELS_COLUMNS(X)                                                                        \
    X(id, id, qint64, INTEGER, "", "PRIMARY KEY AUTOINCREMENT", key)                                         \
    X(stream_id, streamId, QString, TEXT, "''", "", answer)                                                  \
    X(name, name, QString, TEXT, "''", "", answer)                                                           \
    X(stream_icon, streamIcon, QString, TEXT, "''", "", answer)                                              \
    X(category_id, categoryId, QString, TEXT, "''", "", answer)                                              \
    X(category_name, categoryName, QString, TEXT, "''", "", answer)                                          \
    X(direct_source, directSource, QString, TEXT, "''", "", answer)                                          \
    X(tv_archive, tvArchive, qint64, INTEGER, "0", "", answer)                                               \
    X(epg_channel_id, epgChannelId, qint64, INTEGER, "0", "", answer)                                        \
    X(is_favourite, isFavourite, bool, INTEGER, "0", "CHECK (\"is_favourite\" IN (0, 1))", mark)

#define CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(X)                                                              \
    X(id, id, qint64, INTEGER, "", "PRIMARY KEY AUTOINCREMENT", key)                                         \
    X(category_id, categoryId, QString, TEXT, "''", "", answer)                                              \
    X(category_name, categoryName, QString, TEXT, "''", "", answer)                                          \
    X(parent_id, parentId, QString, TEXT, "'0'", "", answer)                                                 \
    X(type, type, QString, TEXT, "'live'", "", kind)                                                         \
    X(is_hidden, isHidden, bool, INTEGER, "0", "CHECK (\"is_hidden\" IN (0, 1))", mark)

// Expansions shared by the types built from the lists.

// The description of one column for the table's column array.
#define CATALOGUE_COLUMN_DEFINITION(column, field, type, sqlType, sqlDefault, constraint, source)            \
    ColumnDefinition{#column, #field, #sqlType, sqlDefault, constraint},

// A field of a full row.
#define CATALOGUE_ROW_FIELD(column, field, type, sqlType, sqlDefault, constraint, source) type field{};

// A slot of a companion.
#define CATALOGUE_COMPANION_SLOT(column, field, type, sqlType, sqlDefault, constraint, source)               \
    std::optional<type> field;

// Hands each field of `row` to `visit` with its column's index.
#define CATALOGUE_VISIT_FIELD(column, field, type, sqlType, sqlDefault, constraint, source)                  \
    visit(index++, row.field);
#define CATALOGUE_VISIT_FIELDS(COLUMNS)                                                                      \
    template<class Self, class Visitor> static void visitFields(Self& row, Visitor&& visit)                  \
    {                                                                                                        \
        std::size_t index = 0;                                                                               \
        COLUMNS(CATALOGUE_VISIT_FIELD)                                                                       \
    }

// The arguments only for the columns a download fills (every source but key and mark).
#define CATALOGUE_IF_DOWNLOADED(source, ...) CATALOGUE_IF_DOWNLOADED_##source(__VA_ARGS__)
#define CATALOGUE_IF_DOWNLOADED_key(...)
#define CATALOGUE_IF_DOWNLOADED_mark(...)
#define CATALOGUE_IF_DOWNLOADED_answer(...) __VA_ARGS__
#define CATALOGUE_IF_DOWNLOADED_categories(...) __VA_ARGS__
#define CATALOGUE_IF_DOWNLOADED_kind(...) __VA_ARGS__

// The arguments only for the columns read from the provider's object under their own name.
#define CATALOGUE_IF_ANSWER(source, ...) CATALOGUE_IF_ANSWER_##source(__VA_ARGS__)
#define CATALOGUE_IF_ANSWER_key(...)
#define CATALOGUE_IF_ANSWER_mark(...)
#define CATALOGUE_IF_ANSWER_answer(...) __VA_ARGS__
#define CATALOGUE_IF_ANSWER_categories(...)
#define CATALOGUE_IF_ANSWER_kind(...)

// A parameter of a companion's insert form, each followed by a comma (the form ends with a tag).
#define CATALOGUE_INSERT_PARAMETER(column, field, type, sqlType, sqlDefault, constraint, source)             \
    CATALOGUE_IF_DOWNLOADED(source, type field, )
#define CATALOGUE_INSERT_ASSIGNMENT(column, field, type, sqlType, sqlDefault, constraint, source)            \
    CATALOGUE_IF_DOWNLOADED(source, companion.field = std::move(field);)

// A field of a provider model; it starts at the column's default.
#define CATALOGUE_MODEL_FIELD(column, field, type, sqlType, sqlDefault, constraint, source)                  \
    CATALOGUE_IF_DOWNLOADED(                                                                                 \
        source, CatalogueModelValue<CatalogueSource::source, type> field =                                   \
                    columnDefault<CatalogueModelValue<CatalogueSource::source, type>>(sqlDefault);)

// Reads a model field from the provider's object under the column's name.
#define CATALOGUE_MODEL_READ(column, field, type, sqlType, sqlDefault, constraint, source)                   \
    CATALOGUE_IF_ANSWER(source, model.field = answerValue(object, #column, model.field);)

// Copies a model field into the insert form.
#define CATALOGUE_MODEL_STORE(column, field, type, sqlType, sqlDefault, constraint, source)                  \
    CATALOGUE_IF_DOWNLOADED(source, companion.field = storedValue(model.field);)
