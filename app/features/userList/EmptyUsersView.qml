import QtQuick
import QtQuick.Controls
import Corvane.Core

// Shown when no playlist is saved yet.
Column {
    id: root

    property color accentColor: "#FF6D0B07"

    spacing: 12

    UserListSymbol {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        kind: "people"
        color: root.accentColor
    }

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.current.noSavedPlaylists
        color: "white"
        font.pixelSize: 20
        font.bold: true
    }

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.current.addPlaylistToStart
        color: Qt.rgba(1, 1, 1, 0.65)
        font.pixelSize: 14
    }
}
