#pragma once

#include "BrowseLists.h"
#include "BrowseTitlesModel.h"

#include "core/async/RequestGuard.h"
#include "core/services/AppServices.h"
#include "core/theme/ProviderLook.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;

// The movies and the series browser: the category column, the sort order, the name filter and the
// grid's titles, read from the screen's own catalogue database. Every list read (category, sort,
// refresh) is numbered: only the newest one is applied, and only while the screen lives.
class BrowseController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "movies" or "series"; set once by the view before start().
    Q_PROPERTY(QString kind READ kindName WRITE setKindName NOTIFY kindChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int systemCategory READ systemCategory NOTIFY selectionChanged)
    Q_PROPERTY(QString heldCategoryId READ heldCategoryId NOTIFY selectionChanged)
    Q_PROPERTY(QString heldCategoryName READ heldCategoryName NOTIFY selectionChanged)
    Q_PROPERTY(int sortOrder READ sortOrder NOTIFY selectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY lookChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY lookChanged)
    // Each entry: {categoryId, categoryName}.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(BrowseTitlesModel* titles READ titles CONSTANT)

public:
    enum Category { All, Newest, Favourite, Watched, Api };
    Q_ENUM(Category)

    explicit BrowseController(QObject* parent = nullptr);
    // Closes the screen's database; reads under way are dropped.
    ~BrowseController() override;

    QString kindName() const;
    void setKindName(const QString& kind);
    BrowseKind kind() const { return m_kind; }
    bool loading() const { return m_loading; }
    int systemCategory() const { return int(m_selection.category); }
    QString heldCategoryId() const { return m_selection.heldCategoryId.value_or(QString()); }
    QString heldCategoryName() const { return m_heldCategoryName; }
    int sortOrder() const { return int(m_selection.sort); }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int count() const { return m_titles->rowCount(); }
    QColor backgroundColor() const { return m_look.background; }
    QColor accentColor() const { return m_look.accent; }
    QString providerIcon() const { return m_look.icon; }
    QVariantList categories() const { return m_categories; }
    BrowseTitlesModel* titles() const { return m_titles; }

    // Opens the database and runs the first load (look, categories, every title).
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectSystemCategory(int category);
    Q_INVOKABLE void selectApiCategory(const QString& categoryId, const QString& categoryName);
    Q_INVOKABLE void changeSort(int sort);
    // The card at a row of the grid (as filtered).
    Q_INVOKABLE void toggleFavourite(int row);
    Q_INVOKABLE void openDetails(int row);

    QCoro::Task<void> loadInitialData();
    // Reads the current selection; with `showLoading` the grid shows the indicator until it arrives.
    QCoro::Task<void> reloadList(bool showLoading);
    QCoro::Task<void> refreshCurrentList() { return reloadList(false); }
    QCoro::Task<void> toggleFavouriteOf(BrowseTitle title);
    QCoro::Task<void> openDetailsOf(BrowseTitle title);

signals:
    void kindChanged();
    void loadingChanged();
    void selectionChanged();
    void searchTextChanged();
    void countChanged();
    void lookChanged();
    void categoriesChanged();

private:
    void setLoading(bool loading);
    void select(SystemCategory category, std::optional<QString> heldId, QString heldName);
    // A refresh keeps the grid's place; a new category starts it again.
    void showTitles(BrowseList titles, bool keepPlace = false);

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    RequestCounter m_listReads;
    BrowseTitlesModel* m_titles;

    BrowseKind m_kind = BrowseKind::movies;
    BrowseSelection m_selection;
    BrowseList m_list; // the category's titles as read, in every order
    QString m_heldCategoryName;
    bool m_loading = true;
    QString m_searchText;
    ProviderLook m_look;
    QVariantList m_categories;
};
