import QtQuick

// The status pill: theme colour and a check for an active subscription, a red accent otherwise.
Rectangle {
    id: root

    property string text: ""
    property bool active: false
    property color themeColor: "white"
    property real badgeHeight: 34

    readonly property color accent: active ? themeColor : "#FFE5484D"

    implicitHeight: badgeHeight
    implicitWidth: row.implicitWidth + badgeHeight
    radius: badgeHeight / 2
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.16)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.6)

    Row {
        id: row

        anchors.centerIn: parent
        spacing: root.badgeHeight * 0.22

        AccountSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: root.badgeHeight * 0.5
            height: width
            kind: root.active ? "check" : "error"
            color: root.accent
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: root.accent
            font.pixelSize: root.badgeHeight * 0.4
            font.bold: true
        }
    }
}
