import QtQuick
import QtQuick.Controls

// A short white text on a dark rounded box.
Label {
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    color: "white"
    font.pixelSize: 12
    font.weight: Font.Black
    background: Rectangle {
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.58)
    }
}
