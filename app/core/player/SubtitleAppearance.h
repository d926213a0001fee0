#pragma once

#include "core/settings/PreferenceTable.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The subtitle look a user chooses in the players.
struct SubtitleAppearanceSettings {
    double fontSize = Settings::playerSubtitleFontSize.defaultValue;
    quint32 colorValue = quint32(Settings::playerSubtitleColor.defaultValue); // ARGB of the text
    // Of the black box behind the text.
    double backgroundOpacity = Settings::playerSubtitleBackgroundOpacity.defaultValue;
    // Positive shows subtitles later.
    int delayMilliseconds = int(Settings::playerSubtitleDelayMs.defaultValue);

    struct Changes {
        std::optional<double> fontSize;
        std::optional<quint32> colorValue;
        std::optional<double> backgroundOpacity;
        std::optional<int> delayMilliseconds;
    };
    // A copy with the given fields replaced: settings.copyWith({.fontSize = 40}).
    SubtitleAppearanceSettings copyWith(const Changes& changes) const;

    bool operator==(const SubtitleAppearanceSettings&) const = default;
};

// How a video view draws subtitles.
class SubtitleViewConfiguration {
    Q_GADGET
    QML_VALUE_TYPE(subtitleViewConfiguration)
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(double fontSize MEMBER fontSize)
    Q_PROPERTY(int fontWeight MEMBER fontWeight)
    Q_PROPERTY(double lineHeight MEMBER lineHeight)
    Q_PROPERTY(double paddingLeft MEMBER paddingLeft)
    Q_PROPERTY(double paddingTop MEMBER paddingTop)
    Q_PROPERTY(double paddingRight MEMBER paddingRight)
    Q_PROPERTY(double paddingBottom MEMBER paddingBottom)

public:
    bool visible = true;
    QColor textColor = QColor(255, 255, 255);
    QColor backgroundColor = QColor(0, 0, 0, 0);
    double fontSize = 32.0;
    int fontWeight = 700;
    double lineHeight = 1.35; // times the font size
    // Text is centred; the padding keeps it off the view's edges.
    double paddingLeft = 18.0;
    double paddingTop = 0.0;
    double paddingRight = 18.0;
    double paddingBottom = 34.0;

    bool operator==(const SubtitleViewConfiguration&) const = default;
};

SubtitleViewConfiguration toViewConfiguration(const SubtitleAppearanceSettings& settings);
