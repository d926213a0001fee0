import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core

// Back, the screen's title and hint, and the Add button in the provider's colour.
RowLayout {
    id: root

    property color accentColor: "#FF6D0B07"
    property color accentTextColor: "white"
    property bool addEnabled: true

    signal backClicked()
    signal addClicked()

    spacing: 12

    ToolButton {
        objectName: "usersBack"
        onClicked: root.backClicked()
        contentItem: UserListSymbol {
            implicitWidth: 24
            implicitHeight: 24
            kind: "back"
            color: "white"
            transform: Scale {
                origin.x: 12
                xScale: root.LayoutMirroring.enabled ? -1 : 1
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            Layout.fillWidth: true
            text: Strings.current.changePlaylist
            color: "white"
            font.pixelSize: 24
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Label {
            Layout.fillWidth: true
            text: Strings.current.choosePlaylistToContinue
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Button {
        id: addButton

        objectName: "usersAdd"
        enabled: root.addEnabled
        opacity: enabled ? 1 : 0.5
        onClicked: root.addClicked()

        background: Rectangle {
            implicitHeight: 44
            radius: 12
            color: root.accentColor

            Behavior on color {
                ColorAnimation { duration: 180 }
            }
        }

        contentItem: RowLayout {
            spacing: 6

            UserListSymbol {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                kind: "plus"
                color: root.accentTextColor
            }

            Label {
                text: Strings.current.add
                color: root.accentTextColor
                font.pixelSize: 15
                font.bold: true
            }
        }
    }
}
