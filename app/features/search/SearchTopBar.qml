import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Search

// Back, the title and the results count; below it the search field and the four filter chips, on one
// line from 760 wide, else the chips under the field in a scrolling line.
ColumnLayout {
    id: root

    property int totalResults: 0
    property string searchText: ""
    property string filter: "all"
    property color accentColor: "white"
    property real fieldHeight: 48
    property real titleSize: 28
    readonly property bool oneLine: SearchLayout.chipsBesideField(width)

    signal back()
    signal textEdited(string text)
    signal filterChosen(string value)

    function focusField() {
        field.forceActiveFocus()
    }

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        ToolButton {
            objectName: "searchBack"
            contentItem: AppIcon { icon: root.LayoutMirroring.enabled ? "arrow-right" : "arrow-left"; color: "white" }
            font.pixelSize: 24
            onClicked: root.back()
        }
        Text {
            Layout.fillWidth: true
            text: Strings.current.searchUpper
            color: "white"
            font.pixelSize: root.titleSize
            font.bold: true
            font.italic: true
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "searchResultsCount"
            visible: root.totalResults !== 0
            text: Strings.current.resultsCount(root.totalResults)
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 15
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.oneLine ? 2 : 1
        columnSpacing: 12
        rowSpacing: 10

        TextField {
            id: field

            objectName: "searchField"
            Layout.fillWidth: true
            Layout.preferredHeight: root.fieldHeight
            text: root.searchText
            placeholderText: Strings.current.searchLibraryHint
            leftPadding: 40
            rightPadding: clearButton.visible ? 44 : 12
            color: "white"
            Material.accent: root.accentColor
            onTextEdited: root.textEdited(text)
            background: Rectangle {
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? root.accentColor : Qt.rgba(1, 1, 1, 0.12)
            }

            AppIcon {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "magnify"
                color: Qt.rgba(1, 1, 1, 0.7)
                size: 20
            }
            ToolButton {
                id: clearButton

                objectName: "searchClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text !== ""
                contentItem: AppIcon { icon: "close"; color: "white" }
                onClicked: {
                    root.textEdited("")
                    field.forceActiveFocus()
                }
            }
        }

        Loader {
            Layout.fillWidth: !root.oneLine
            sourceComponent: root.oneLine ? chipRow : scrollingChips
        }
    }

    Component {
        id: chipRow

        Row {
            spacing: 8
            Repeater {
                model: filterModel
                delegate: chip
            }
        }
    }

    Component {
        id: scrollingChips

        HorizontalScrollArrows {
            list: Component {
                ListView {
                    orientation: ListView.Horizontal
                    height: root.fieldHeight * 0.82
                    spacing: 8
                    clip: true
                    model: filterModel
                    delegate: chip
                }
            }
        }
    }

    Component {
        id: chip

        SearchFilterChip {
            required property var modelData
            objectName: "searchChip_" + modelData.value
            chipHeight: root.fieldHeight * 0.82
            label: modelData.label
            selected: root.filter === modelData.value
            accentColor: root.accentColor
            onPressed: root.filterChosen(modelData.value)
        }
    }

    readonly property var filterModel: [
        {"value": "all", "label": Strings.current.all},
        {"value": "live", "label": Strings.current.live},
        {"value": "movies", "label": Strings.current.movies},
        {"value": "series", "label": Strings.current.series}
    ]
}
