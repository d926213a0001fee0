import QtQuick
import Corvane.Widgets

// One group's progress card: its symbol, its title, a progress bar and the percentage.
GlassSurface {
    id: card

    property string kind: "live" // "live", "movies" or "series"
    property string title: ""
    property int progress: 0
    property bool done: false
    property color accentColor: "#FF6D0B07"
    property real scaleFactor: 1

    readonly property int shownProgress: Math.max(0, Math.min(100, progress))
    property real barFraction: shownProgress / 100

    Behavior on barFraction {
        NumberAnimation { duration: 400; easing.type: Easing.OutCubic }
    }

    implicitHeight: 84 * scaleFactor
    cornerRadius: 14 * scaleFactor

    LoadCardIcon {
        id: icon

        anchors.left: parent.left
        anchors.leftMargin: 18 * card.scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 32 * card.scaleFactor
        height: 32 * card.scaleFactor
        kind: card.kind
        color: card.done ? card.accentColor : "#FF8E8E8E"
    }

    Text {
        id: titleText

        anchors.left: icon.right
        anchors.leftMargin: 14 * card.scaleFactor
        anchors.right: percent.left
        anchors.rightMargin: 12 * card.scaleFactor
        anchors.top: parent.top
        anchors.topMargin: 18 * card.scaleFactor
        text: card.title
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 16 * card.scaleFactor
        font.weight: Font.DemiBold
    }

    Text {
        id: percent

        anchors.right: parent.right
        anchors.rightMargin: 18 * card.scaleFactor
        anchors.verticalCenter: titleText.verticalCenter
        text: card.shownProgress + "%"
        textFormat: Text.PlainText
        color: "#FFBDBDBD"
        font.pixelSize: 14 * card.scaleFactor
    }

    Rectangle {
        id: track

        anchors.left: titleText.left
        anchors.right: percent.right
        anchors.top: titleText.bottom
        anchors.topMargin: 12 * card.scaleFactor
        height: 6 * card.scaleFactor
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.10)

        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * card.barFraction
            radius: parent.radius
            color: card.accentColor
        }
    }
}
