import QtQuick
import QtQuick.Controls

// Below the grid: the progress indicator while loading, else the message and Retry or Load more.
Column {
    id: root

    property bool loading
    property color accent
    property string message
    property string buttonText
    signal pressed()

    topPadding: 16
    bottomPadding: 24
    spacing: 12

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.loading
        running: root.loading
        palette.dark: root.accent
    }
    Label {
        objectName: "collectionFooterText"
        width: parent.width
        visible: !root.loading && root.message !== ""
        text: root.message
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.8)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Button {
        objectName: "collectionFooterButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.loading && root.buttonText !== ""
        text: root.buttonText
        onClicked: root.pressed()
    }
}
