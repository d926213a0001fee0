#pragma once

#include "PlayerAspectMode.h"
#include "SubtitleAppearance.h"

#include <QList>
#include <QPair>
#include <QString>

// The libmpv properties that make the engine draw a view's layout and subtitle style. The engine draws
// both into the view's surface, so sizes given in view pixels are turned into its units (scaled pixels of
// a 720-line view) with the view's height.
using MpvPropertyList = QList<QPair<QString, QString>>;

MpvPropertyList mpvLayoutProperties(VideoFit::Fit fit, double aspectRatio);
MpvPropertyList mpvSubtitleProperties(const SubtitleViewConfiguration& style, double viewHeight);
