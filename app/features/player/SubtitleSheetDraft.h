#pragma once

#include "core/player/SubtitleAppearance.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The working copy of the subtitle sheet: each control replaces one field, the preview and the value
// texts follow at once, and only Confirm hands the copy back; the settings it started from never change.
class SubtitleSheetDraft : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY changed)
    Q_PROPERTY(quint32 colorValue READ colorValue WRITE setColorValue NOTIFY changed)
    Q_PROPERTY(double backgroundOpacity READ backgroundOpacity WRITE setBackgroundOpacity NOTIFY changed)
    Q_PROPERTY(int delayMilliseconds READ delayMilliseconds NOTIFY changed)
    // The timing slider's value in seconds; setting it stores the milliseconds rounded.
    Q_PROPERTY(double delaySeconds READ delaySeconds WRITE setDelaySeconds NOTIFY changed)
    Q_PROPERTY(QString fontSizeText READ fontSizeText NOTIFY changed)
    Q_PROPERTY(QString backgroundText READ backgroundText NOTIFY changed)
    Q_PROPERTY(QString delayText READ delayText NOTIFY changed)
    Q_PROPERTY(SubtitleViewConfiguration previewStyle READ previewStyle NOTIFY changed)
    // The four swatches in order (white, yellow, cyan, green) as ARGB numbers.
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)

public:
    using QObject::QObject;

    static const QList<quint32>& swatchColours();

    // Starts over from the screen's settings ({fontSize, colorValue, backgroundOpacity, delayMilliseconds}).
    Q_INVOKABLE void reset(const QVariantMap& settings);
    void reset(const SubtitleAppearanceSettings& settings);
    // The edited copy, as the controls take it.
    Q_INVOKABLE QVariantMap confirmed() const;
    Q_INVOKABLE bool isSwatchMarked(quint32 colour) const { return m_copy.colorValue == colour; }

    const SubtitleAppearanceSettings& copy() const { return m_copy; }
    double fontSize() const { return m_copy.fontSize; }
    void setFontSize(double size);
    quint32 colorValue() const { return m_copy.colorValue; }
    void setColorValue(quint32 colour);
    double backgroundOpacity() const { return m_copy.backgroundOpacity; }
    void setBackgroundOpacity(double opacity);
    int delayMilliseconds() const { return m_copy.delayMilliseconds; }
    double delaySeconds() const { return m_copy.delayMilliseconds / 1000.0; }
    void setDelaySeconds(double seconds);
    QString fontSizeText() const;
    QString backgroundText() const;
    QString delayText() const;
    SubtitleViewConfiguration previewStyle() const { return toViewConfiguration(m_copy); }
    QVariantList swatches() const;

signals:
    void changed();

private:
    void replace(const SubtitleAppearanceSettings::Changes& changes);

    SubtitleAppearanceSettings m_copy;
};

// The settings map the controls and the sheet pass around, and back.
QVariantMap subtitleSettingsToMap(const SubtitleAppearanceSettings& settings);
SubtitleAppearanceSettings subtitleSettingsFromMap(const QVariantMap& map);
