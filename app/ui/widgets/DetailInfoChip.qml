import QtQuick
import Corvane.Widgets

// A pill with an icon and a label (at most two lines). With a tap action the whole pill is its target;
// without one it does not react to taps. `icon` names an icon of the icon set, drawn in `iconColor`.
Rectangle {
    id: root

    property string label: ""
    property string icon: ""
    property color iconColor: "white"
    property bool compact: false
    property var tapAction: null

    readonly property bool tappable: typeof tapAction === "function"
    readonly property int horizontalPadding: compact ? 10 : 12
    readonly property int verticalPadding: compact ? 7 : 9
    readonly property int iconSize: compact ? 16 : 18
    readonly property int gap: 6

    implicitWidth: 2 * horizontalPadding + iconSize + gap + labelText.implicitWidth
    implicitHeight: 2 * verticalPadding + Math.max(iconSize, labelText.height)
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.10)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: label

    Row {
        anchors.left: parent.left
        anchors.leftMargin: root.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.gap

        AppIcon {
            width: root.iconSize
            height: root.iconSize
            anchors.verticalCenter: parent.verticalCenter
            icon: root.icon
            color: root.iconColor
            size: root.iconSize
            Accessible.ignored: true
        }

        Text {
            id: labelText

            // Takes the width it needs, and wraps or cuts only when the pill is given less.
            width: Math.min(implicitWidth,
                            Math.max(0, root.width - 2 * root.horizontalPadding - root.iconSize - root.gap))
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: root.compact ? 12 : 13
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapAction()
    }
}
