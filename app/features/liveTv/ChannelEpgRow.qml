import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Features.LiveTv

// One channel: the stripe, logo, name and category, then its programme strip over the hour window.
Rectangle {
    id: root

    property int rowIndex: -1
    property string channelName: ""
    property string channelCategory: ""
    property string iconUrl: ""
    property bool isSelected: false
    property var guide: []
    property color accentColor: "white"
    property var now: new Date()
    property real infoWidth: 280
    property bool rightToLeft: false

    signal pressed()

    objectName: "liveChannelRow_" + rowIndex
    color: isSelected ? Qt.rgba(root.accentColor.r, root.accentColor.g,
                              root.accentColor.b, 0.25) : "transparent"

    Rectangle {
        id: stripe

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 4
        color: root.isSelected ? root.accentColor : "transparent"
    }

    Item {
        id: info

        anchors.left: stripe.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.infoWidth - 4

        ChannelLogo {
            id: logo

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            url: root.iconUrl
            accentColor: root.accentColor
        }
        Column {
            anchors.left: logo.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter

            Label {
                width: parent.width
                text: root.channelName
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Label {
                width: parent.width
                text: root.channelCategory !== "" ? root.channelCategory : Strings.current.live
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.54)
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
    }

    Item {
        id: timeline

        readonly property var blocks: LiveGeometry.blocks(root.guide, root.now, width,
                                                          root.rightToLeft)

        anchors.left: info.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true

        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: Qt.rgba(1, 1, 1, 0.05)
        }

        Label {
            objectName: "liveNoGuide"
            anchors.centerIn: parent
            visible: timeline.blocks.length === 0
            text: Strings.current.noEpg
            font.pixelSize: 13
            font.bold: true
            color: Qt.rgba(1, 1, 1, 0.38)
        }

        // By count: a reused row with as many programmes keeps its blocks and only re-reads them.
        Repeater {
            model: timeline.blocks.length

            Rectangle {
                required property int index
                readonly property var modelData: timeline.blocks[index] ?? ({ x: 0, width: 0, title: "" })

                x: modelData.x
                y: 6
                width: modelData.width
                height: timeline.height - 12
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.06)
                LayoutMirroring.enabled: false

                Label {
                    objectName: "liveProgrammeTitle"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: root.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    text: modelData.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.bold: true
                    color: Qt.rgba(1, 1, 1, 0.70)
                    elide: Text.ElideRight
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.pressed()
    }
}
