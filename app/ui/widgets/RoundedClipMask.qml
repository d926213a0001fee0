import QtQuick
import Qt5Compat.GraphicalEffects

// RoundedClip's effect, in a file of its own so that its module loads only when a mask is drawn. The
// layer makes it a child of the RoundedClip, whose shape it takes.
OpacityMask {
    maskSource: parent ? parent.clipMask : null
}
