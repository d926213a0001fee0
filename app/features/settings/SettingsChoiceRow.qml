import QtQuick
import Corvane.Widgets

// A scrolling line of choice chips; the chip of the selected value is filled with the accent and
// checked. A tap reports the chip's value.
HorizontalScrollArrows {
    id: root

    property string name: ""
    property var options: []
    property string selectedValue: ""
    property color accentColor: "white"
    property real optionHeight: 42

    signal chosen(string value)

    list: Component {
        ListView {
            orientation: ListView.Horizontal
            height: root.optionHeight
            spacing: 10
            clip: true
            model: root.options
            delegate: Rectangle {
                id: chip

                required property var modelData
                readonly property bool selected: modelData.value === root.selectedValue

                objectName: "choice_" + root.name + "_" + modelData.value
                height: root.optionHeight
                width: chipRow.implicitWidth + root.optionHeight * 0.8
                radius: height / 2
                color: selected ? root.accentColor : Qt.rgba(1, 1, 1, 0.10)
                border.width: 1
                border.color: selected ? root.accentColor : Qt.rgba(1, 1, 1, 0.12)

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        visible: chip.selected
                        icon: "check"
                        color: "black"
                        size: root.optionHeight * 0.42
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: chip.modelData.label
                        textFormat: Text.PlainText
                        color: chip.selected ? "black" : "white"
                        font.weight: Font.Black
                        font.pixelSize: root.optionHeight * 0.31
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.chosen(chip.modelData.value)
                }
            }
        }
    }
}
