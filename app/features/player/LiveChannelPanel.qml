import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// The channel list beside the live picture: logos through the image cache, the playing row highlighted.
Rectangle {
    id: panel

    property string title
    property var rows: []
    property int selectedIndex: -1
    signal chosen(int index)

    radius: 18
    color: Qt.rgba(0, 0, 0, 0.8)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8
        Text {
            text: Strings.current._text("channels")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
        }
        Text {
            Layout.fillWidth: true
            text: panel.title !== "" ? panel.title : Strings.current._text("all_channels")
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        ListView {
            objectName: "liveChannelList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: panel.rows
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                readonly property bool selected: index === panel.selectedIndex
                objectName: "liveChannelRow_" + index
                width: ListView.view.width
                height: 50
                radius: 10
                color: selected ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 10
                    Rectangle {
                        implicitWidth: 38
                        implicitHeight: 38
                        radius: 8
                        color: row.selected ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.08)
                        NetworkImage {
                            anchors.fill: parent
                            anchors.margins: 4
                            visible: row.modelData.logo !== ""
                            url: row.modelData.logo
                            fallback: Component {
                                AppIcon { icon: "television"; color: "white"; size: 20 }
                            }
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: row.modelData.logo === ""
                            icon: "television"
                            color: row.selected ? "white" : Qt.rgba(1, 1, 1, 0.6)
                            size: 20
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: row.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
                        font.weight: row.selected ? Font.Bold : Font.Normal
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    AppIcon {
                        visible: row.selected
                        icon: "play"
                        color: "white"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: panel.chosen(row.index)
                }
            }
        }
    }
}
