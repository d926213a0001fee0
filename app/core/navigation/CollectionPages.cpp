/*
 * Builds the property maps for the collection page and pushes that page for a genre or a person.
 * Both open functions ask TitlePageRegistry for the address, which also adds the title, and hand
 * it to the Navigator through push(), whose task ends when the page leaves the stack. The binding
 * offers the same two calls to QML.
 */
#include "CollectionPages.h"

#include "Navigator.h"
#include "TitlePageRegistry.h"

#include <QQmlEngine>

namespace {

void addAccent(QVariantMap& properties, const QColor& accent)
{
    // The key is left out rather than set to an invalid colour, so the page's own accent is not
    // overwritten.
    if (accent.isValid())
        properties.insert(QStringLiteral("accent"), accent);
}

// Takes the address by value so that it lives in the coroutine's frame while the page is open. The
// result the page was popped with is dropped.
QCoro::Task<void> push(PageAddress page)
{
    co_await Navigator::instance().push(page.url, page.properties);
}

} // namespace

QVariantMap CollectionPages::genreProperties(int genreId, const QString& genreName,
                                             const QString& genreMediaType, const QColor& accent)
{
    QVariantMap properties{{QStringLiteral("genreId"), genreId},
                           {QStringLiteral("genreName"), genreName},
                           {QStringLiteral("genreMediaType"), genreMediaType}};
    addAccent(properties, accent);
    return properties;
}

QVariantMap CollectionPages::personProperties(const QVariantMap& person, const QColor& accent)
{
    QVariantMap properties{{QStringLiteral("person"), person}};
    addAccent(properties, accent);
    return properties;
}

QCoro::Task<void> CollectionPages::openGenre(int genreId, QString genreName, QString genreMediaType,
                                             QColor accent)
{
    return push(TitlePageRegistry::page(TitlePageRegistry::Kind::Collection, genreName,
                                        genreProperties(genreId, genreName, genreMediaType, accent)));
}

QCoro::Task<void> CollectionPages::openPerson(QVariantMap person, QColor accent)
{
    // A cast entry without a name gives an empty title, not an error.
    const QString name = person.value(QStringLiteral("name")).toString();
    return push(
        TitlePageRegistry::page(TitlePageRegistry::Kind::Collection, name, personProperties(person, accent)));
}

CollectionPagesBinding& CollectionPagesBinding::instance()
{
    static CollectionPagesBinding* binding = new CollectionPagesBinding;
    return *binding;
}

CollectionPagesBinding* CollectionPagesBinding::create(QQmlEngine*, QJSEngine*)
{
    CollectionPagesBinding* binding = &instance();
    // The singleton is a C++ static that is never deleted, so the QML engine must not take
    // ownership and destroy it.
    QQmlEngine::setObjectOwnership(binding, QQmlEngine::CppOwnership);
    return binding;
}

void CollectionPagesBinding::openGenre(int genreId, const QString& genreName, const QString& genreMediaType,
                                       const QColor& accent)
{
    // The returned task is dropped: QCoro starts a task at once and lets it run on detached, so
    // the page still opens.
    CollectionPages::openGenre(genreId, genreName, genreMediaType, accent);
}

void CollectionPagesBinding::openPerson(const QVariantMap& person, const QColor& accent)
{
    CollectionPages::openPerson(person, accent);
}
