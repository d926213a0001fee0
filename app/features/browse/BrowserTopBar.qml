import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core

// A browser's top bar: back, title, the search field and the sort menu with its six orders.
Item {
    id: root

    property color accent
    property string title
    property string searchHint
    property int sortOrder: 0
    property real windowWidth: 1280

    readonly property var sortKeys: ["newest_first", "oldest_first", "a_to_z", "z_to_a", "rating_high", "rating_low"]

    signal back()
    signal searchEdited(string text)
    signal sortChosen(int sort)

    implicitHeight: 70

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        spacing: 12

        ToolButton {
            objectName: "browserBack"
            text: Qt.application.layoutDirection === Qt.RightToLeft ? "\u2192" : "\u2190"
            font.pixelSize: 22
            onClicked: root.back()
        }

        Label {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 26
            font.weight: Font.Black
            font.italic: true
            elide: Text.ElideRight
        }

        TextField {
            id: searchField
            objectName: "browserSearch"
            Layout.preferredWidth: Math.max(180, Math.min(420, root.windowWidth >= 900 ? 360 : 260))
            Layout.preferredHeight: 46
            placeholderText: "\u2315  " + root.searchHint
            selectByMouse: true
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
            cursorDelegate: Rectangle { width: 2; color: root.accent; visible: searchField.cursorVisible }
            background: Rectangle {
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: searchField.activeFocus ? 2 : 1
                border.color: searchField.activeFocus ? root.accent : Qt.rgba(1, 1, 1, 0.12)
            }
            onTextEdited: root.searchEdited(text)
        }

        ToolButton {
            id: sortButton
            objectName: "browserSort"
            Layout.maximumWidth: 190
            contentItem: Label {
                text: "\u21C5  " + Strings.current._text(root.sortKeys[root.sortOrder])
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ToolTip.visible: hovered
            ToolTip.text: Strings.current.sort
            onClicked: sortMenu.open()

            Menu {
                id: sortMenu
                y: sortButton.height

                Repeater {
                    model: root.sortKeys
                    MenuItem {
                        required property int index
                        required property string modelData
                        objectName: "sortOption_" + index
                        height: 48
                        text: (index === root.sortOrder ? "\u2713  " : "\u21C5  ") + Strings.current._text(modelData)
                        onTriggered: root.sortChosen(index)
                    }
                }
            }
        }
    }
}
