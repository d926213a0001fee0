import QtQuick
import QtQuick.Controls

// The scrolling part of a details page's information panel. A wheel stops it at its ends, as it does
// every list of the app: its own flick would carry the column past its end and back.
ScrollView {
    contentWidth: availableWidth

    Component.onCompleted: contentItem.boundsBehavior = Flickable.StopAtBounds
}
