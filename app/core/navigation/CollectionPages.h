#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// The one way into the collection screen, for the genre chips and the cast entries of the details pages.
// `genreMediaType` is "movie" or "series": the list the genre id belongs to. `person` is the cast entry
// as the details page knows it ("id", "name", "profile_path"). An invalid accent keeps the screen's own.
namespace CollectionPages {

QVariantMap genreProperties(int genreId, const QString& genreName, const QString& genreMediaType,
                            const QColor& accent = {});
QVariantMap personProperties(const QVariantMap& person, const QColor& accent = {});

// Push the collection page and complete when it closes.
QCoro::Task<void> openGenre(int genreId, QString genreName, QString genreMediaType, QColor accent = {});
QCoro::Task<void> openPerson(QVariantMap person, QColor accent = {});

} // namespace CollectionPages

// QML's way in: `CollectionPages.openGenre(28, "Action", "movie")`, `CollectionPages.openPerson(cast)`.
class CollectionPagesBinding : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CollectionPages)
    QML_SINGLETON

public:
    static CollectionPagesBinding& instance();
    static CollectionPagesBinding* create(class QQmlEngine*, class QJSEngine*);

    Q_INVOKABLE void openGenre(int genreId, const QString& genreName, const QString& genreMediaType,
                               const QColor& accent = QColor());
    Q_INVOKABLE void openPerson(const QVariantMap& person, const QColor& accent = QColor());

private:
    CollectionPagesBinding() = default;
};
