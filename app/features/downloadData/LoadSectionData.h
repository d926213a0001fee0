#pragma once

#include "core/catalogue/LoadSectionType.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One progress card's state; the screen replaces a section as a whole on every change.
class LoadSectionData {
    Q_GADGET
    QML_VALUE_TYPE(loadSection)
    Q_PROPERTY(int progress MEMBER progress)
    Q_PROPERTY(bool done MEMBER done)

public:
    LoadSectionType type = LoadSectionType::movies;
    int progress = 0; // 0..100
    bool done = false;

    bool operator==(const LoadSectionData&) const = default;
};
