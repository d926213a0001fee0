import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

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
            contentItem: AppIcon { icon: Qt.application.layoutDirection === Qt.RightToLeft ? "arrow-right" : "arrow-left"; color: "white" }
            font.pixelSize: 22
            onClicked: root.back()
        }

        Label {
            Layout.fillWidth: true
            text: root.title
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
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
            placeholderText: root.searchHint
            // Room for the search icon at the start of the line, on the right in right-to-left layouts.
            leftPadding: root.LayoutMirroring.enabled ? 12 : 40
            rightPadding: root.LayoutMirroring.enabled ? 40 : 12
            selectByMouse: true
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
            cursorDelegate: Rectangle { width: 2; color: root.accent; visible: searchField.cursorVisible }
            background: Rectangle {
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: searchField.activeFocus ? 2 : 1
                border.color: searchField.activeFocus ? root.accent : Qt.rgba(1, 1, 1, 0.12)

                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "magnify"
                    size: 20
                    color: Qt.rgba(1, 1, 1, 0.45)
                }
            }
            onTextEdited: root.searchEdited(text)
        }

        ToolButton {
            id: sortButton
            objectName: "browserSort"
            Layout.maximumWidth: 190
            contentItem: RowLayout {
                spacing: 8
                AppIcon { icon: "sort"; size: 20; color: "white" }
                Label {
                    Layout.fillWidth: true
                    text: Strings.current._text(root.sortKeys[root.sortOrder])
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            ToolTip.visible: hovered
            ToolTip.text: Strings.current.sort
            onClicked: sortMenu.open()

            Menu {
                id: sortMenu
                objectName: "browserSortMenu"
                y: sortButton.height
                // Flat and opaque: the theme's menu background is a shader effect the software scene
                // graph does not draw, which left the items over the posters.
                background: Rectangle {
                    implicitWidth: 240
                    color: "#FF1C1C1E"
                    radius: 12
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.1)
                }

                Repeater {
                    model: root.sortKeys
                    MenuItem {
                        required property int index
                        required property string modelData
                        objectName: "sortOption_" + index
                        height: 48
                        text: Strings.current._text(modelData)
                        checkable: true
                        checked: index === root.sortOrder
                        onTriggered: root.sortChosen(index)
                    }
                }
            }
        }
    }
}
