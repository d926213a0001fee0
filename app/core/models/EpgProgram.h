#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

// One entry of a live channel's short programme guide (an element of get_short_epg's `epg_listings`).
class EpgProgram {
    Q_GADGET
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)

public:
    EpgProgram();
    EpgProgram(QString title, QDateTime start, QDateTime end);

    // Never fails: the title is decoded from base64 when that gives UTF-8 text, else kept as received;
    // times are epoch seconds (up to 10 characters) or ISO 8601 texts, anything else the epoch.
    static EpgProgram fromJson(const nlohmann::ordered_json& listing);

    QString title() const { return m_title; }
    // Local date-times.
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }

    bool operator==(const EpgProgram&) const = default;

private:
    QString m_title;
    QDateTime m_start;
    QDateTime m_end;
};

Q_DECLARE_METATYPE(EpgProgram)
