#pragma once

#include "MetadataPosterLookups.h"

#include "core/async/RequestGuard.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state behind MetadataPoster: the title's metadata looked up once per key (type, title, language,
// live flag), first from the cache and then from the service, and what the poster draws from it. A
// lookup whose key is no longer current when it answers changes nothing. Changes made in one turn of
// the event loop (a reused card gets all its values at once) start one lookup.
class MetadataPosterState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY parametersChanged)
    Q_PROPERTY(
        QString fallbackImageUrl READ fallbackImageUrl WRITE setFallbackImageUrl NOTIFY parametersChanged)
    // "movie" or "series"; anything else counts as movie.
    Q_PROPERTY(QString mediaType READ mediaType WRITE setMediaType NOTIFY parametersChanged)
    Q_PROPERTY(bool isLive READ isLive WRITE setLive NOTIFY parametersChanged)
    Q_PROPERTY(QString languageTag READ languageTag WRITE setLanguageTag NOTIFY parametersChanged)
    // The metadata poster when known, else the provider's image.
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY shownChanged)
    // The provider's image shown while or when the image above fails; empty when it is that same
    // address (so one failing address is not tried twice) or when there is none.
    Q_PROPERTY(QString fallbackUrl READ fallbackUrl NOTIFY shownChanged)
    // "★ 7.3" when the metadata has a rating above 0, else empty (no badge).
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY shownChanged)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY shownChanged)

public:
    explicit MetadataPosterState(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString fallbackImageUrl() const { return m_fallbackImageUrl; }
    void setFallbackImageUrl(const QString& url);
    QString mediaType() const { return m_mediaType; }
    void setMediaType(const QString& type);
    bool isLive() const { return m_live; }
    void setLive(bool live);
    QString languageTag() const { return m_languageTag; }
    void setLanguageTag(const QString& tag);

    QString imageUrl() const;
    QString fallbackUrl() const;
    QString badgeText() const;
    bool hasDetails() const { return m_details.has_value(); }
    QString lookupKey() const { return m_key.value_or(QString()); }

    // The lookups of the shared repository unless a test gives its own. Set before the first lookup.
    void setLookups(MetadataPosterLookups lookups) { m_lookups = std::move(lookups); }

    void classBegin() override {}
    // The poster is placed: from now on the current parameters are looked up.
    void componentComplete() override;

signals:
    void parametersChanged();
    void shownChanged();

private:
    void parametersEdited();
    void load();
    QCoro::Task<void> lookUp(MetadataType type, QString title, QString language);
    void take(std::optional<MetadataDetails> details);

    MetadataPosterLookups m_lookups;
    RequestCounter m_keys;
    QString m_title;
    QString m_fallbackImageUrl;
    QString m_mediaType = QStringLiteral("movie");
    bool m_live = false;
    QString m_languageTag;
    bool m_placed = false;
    bool m_loadQueued = false;
    std::optional<QString> m_key;
    std::optional<MetadataDetails> m_details;
};
