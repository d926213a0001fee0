#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How the picture fills a video view; stored by its name, offered in this order by the aspect sheet.
enum class PlayerAspectMode { fit, fill, ratio16x9, ratio4x3, zoom };

QString playerAspectModeName(PlayerAspectMode mode);
// The mode whose name equals `name` exactly.
std::optional<PlayerAspectMode> playerAspectModeNamed(const QString& name);

namespace VideoFit {
Q_NAMESPACE
QML_ELEMENT

// How a video view places the picture: whole inside the view, stretched to it, or covering it.
enum Fit { Contain, Fill, Cover };
Q_ENUM_NS(Fit)
} // namespace VideoFit

// What a video view does for an aspect mode: the fit and a forced picture aspect ratio (none: the
// picture's own).
struct VideoLayout {
    VideoFit::Fit fit = VideoFit::Contain;
    std::optional<double> aspectRatio;

    bool operator==(const VideoLayout&) const = default;
};

VideoLayout videoLayoutFor(PlayerAspectMode mode);
