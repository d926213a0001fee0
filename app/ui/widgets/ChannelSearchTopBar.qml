import QtQuick
import QtQuick.Controls
import Corvane.Core

// The channel browsers' top bar: back, the screen's title and the channel search field. Its items are
// named after `namePrefix` ("liveSearchField", "replayBackButton", ...).
Item {
    id: root

    property string namePrefix: ""
    property string title: ""
    property bool titleItalic: false
    property string placeholder: ""
    property color accentColor: "white"
    property real fieldWidth: 360
    property real fieldHeight: 46

    signal back()
    signal search(string text)

    implicitHeight: 46

    ToolButton {
        id: backButton

        objectName: root.namePrefix + "BackButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        contentItem: AppIcon { icon: root.LayoutMirroring.enabled ? "arrow-right" : "arrow-left"; color: "white" }
        font.pixelSize: 24
        palette.buttonText: "white"
        onClicked: root.back()
    }

    Label {
        anchors.left: backButton.right
        anchors.right: field.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 30
        font.weight: Font.Black
        font.italic: root.titleItalic
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    TextField {
        id: field

        objectName: root.namePrefix + "SearchField"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.fieldWidth
        height: root.fieldHeight
        // The icon sits at the start side, so the text keeps clear of it there.
        leftPadding: root.LayoutMirroring.enabled ? 14 : 40
        rightPadding: root.LayoutMirroring.enabled ? 40 : 14
        color: "white"
        placeholderText: root.placeholder
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.54)
        onTextEdited: root.search(text)
        background: Rectangle {
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.10)
            border.width: field.activeFocus ? 1.3 : 0
            border.color: root.accentColor
        }

        AppIcon {
            objectName: root.namePrefix + "SearchIcon"
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: "magnify"
            color: Qt.rgba(1, 1, 1, 0.54)
            size: 18
        }
    }
}
