#pragma once

#include "core/async/RequestGuard.h"
#include "core/services/AppServices.h"
#include "core/theme/ProviderLook.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;
class CancelToken;

// What the movie and the series details pages share: the start (the page's database, the provider's
// look, then the page's own provider request; the metadata once the page has a language), the loading
// flag, the favourite and watched marks with the favourite toggle, and the host check before a player
// opens. Each page adds its title, its provider answer and how it plays.
class TitleDetailsController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The page's language; a new tag loads the metadata in it.
    Q_PROPERTY(QString languageTag READ languageTag WRITE setLanguageTag NOTIFY languageTagChanged)
    Q_PROPERTY(bool favourite READ favourite NOTIFY marksChanged)
    Q_PROPERTY(bool watched READ watched NOTIFY marksChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY lookChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY lookChanged)

public:
    QString languageTag() const { return m_languageTag; }
    void setLanguageTag(const QString& tag);
    bool favourite() const { return m_favourite; }
    bool watched() const { return m_watched; }
    bool loading() const { return m_loading; }
    QColor backgroundColor() const { return m_look.background; }
    QColor accentColor() const { return m_look.accent; }
    QString providerIcon() const { return m_look.icon; }

    // Opens the page's database once and starts the provider load, and the metadata load when the
    // page already has a language.
    Q_INVOKABLE void start();
    Q_INVOKABLE void toggleFavourite();

    QCoro::Task<void> loadThemeAndDetails();
    virtual QCoro::Task<void> loadMetadata(QString languageTag) = 0;
    QCoro::Task<void> toggleFavouriteMark();

signals:
    void languageTagChanged();
    void marksChanged();
    void loadingChanged();
    void lookChanged();

protected:
    explicit TitleDetailsController(QObject* parent);

    // The page's own provider request, once the look is read.
    virtual QCoro::Task<void> loadDetails() = 0;
    // Stores the title's favourite mark in the page's database.
    virtual QCoro::Task<void> writeFavourite(AppDatabase& database, bool favourite) = 0;

    void endLoading();
    // The host the player page gets; none when the page closed, or when the host, the user name or
    // the password is missing: then the notice says so and nothing plays.
    QCoro::Task<std::optional<QString>> hostToPlay();

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<CancelToken> m_cancel;
    RequestCounter m_metadataLoads;
    bool m_favourite = false;
    bool m_watched = false;
    QString m_languageTag;

private:
    bool m_loading = true;
    bool m_started = false;
    ProviderLook m_look;
};
