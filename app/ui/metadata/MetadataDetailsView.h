#pragma once

#include "core/metadata/MetadataDetails.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the metadata components show of one details document: the information sheet's texts, the fact
// lines, the provider cast line, the cast cards, the gallery, the genre chips and the labels in the
// current language. It holds nothing but its inputs; every value is read from them when asked.
class MetadataDetailsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A MetadataDetails value or the details document as a map (MetadataDetailsArgument).
    Q_PROPERTY(QVariant details READ details WRITE setDetails NOTIFY changed)
    Q_PROPERTY(QString fallbackDirector READ fallbackDirector WRITE setFallbackDirector NOTIFY changed)
    Q_PROPERTY(QString fallbackCast READ fallbackCast WRITE setFallbackCast NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)

    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString overview READ overview NOTIFY changed)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY changed)
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    // Release date, genres and "<runtime> min", the empty ones left out, joined with " • ".
    Q_PROPERTY(QString sheetFactsLine READ sheetFactsLine NOTIFY changed)
    // "Label: value" lines joined with line breaks; empty when there is none.
    Q_PROPERTY(QString factsText READ factsText NOTIFY changed)
    // "Cast: <provider cast>" when the metadata has no cast; else empty.
    Q_PROPERTY(QString providerCastLine READ providerCastLine NOTIFY changed)
    // Maps: name, character, photo (URL or ""), tappable, person (the entry with an integer "id").
    Q_PROPERTY(QVariantList castCards READ castCards NOTIFY changed)
    Q_PROPERTY(QStringList gallery READ gallery NOTIFY changed)
    // Maps: name, tappable, genreId (an integer when tappable).
    Q_PROPERTY(QVariantList genreChips READ genreChips NOTIFY changed)
    Q_PROPERTY(QString castLabel READ castLabel NOTIFY changed)
    Q_PROPERTY(QString photosLabel READ photosLabel NOTIFY changed)
    Q_PROPERTY(QString moreInformationLabel READ moreInformationLabel NOTIFY changed)

public:
    using QObject::QObject;

    QVariant details() const { return m_detailsArgument; }
    void setDetails(const QVariant& details);
    QString fallbackDirector() const { return m_fallbackDirector; }
    void setFallbackDirector(const QString& text);
    QString fallbackCast() const { return m_fallbackCast; }
    void setFallbackCast(const QString& text);
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& code);

    bool available() const { return m_details.has_value(); }
    QString title() const;
    QString overview() const;
    QString backdrop() const;
    QString logo() const;
    QString sheetFactsLine() const;
    QString factsText() const;
    QString providerCastLine() const;
    QVariantList castCards() const;
    QStringList gallery() const;
    QVariantList genreChips() const;
    QString castLabel() const;
    QString photosLabel() const;
    QString moreInformationLabel() const;

signals:
    void changed();

private:
    QVariant m_detailsArgument;
    std::optional<MetadataDetails> m_details;
    QString m_fallbackDirector;
    QString m_fallbackCast;
    QString m_languageCode;
};
