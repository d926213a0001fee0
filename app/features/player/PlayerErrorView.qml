import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets

// The error panel: a symbol, the screen's error text and Retry.
Rectangle {
    id: view

    property string text
    signal retry()

    objectName: "playerErrorView"
    width: 460
    height: column.implicitHeight + 48
    radius: 18
    color: "#C7000000" // black at 78 %
    border.color: "#1FFFFFFF" // white at 12 %
    border.width: 1

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 16
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "alert"
            color: "#FF6B6B"
            size: 56
        }
        Text {
            width: 400
            horizontalAlignment: Text.AlignHCenter
            text: view.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Black
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "playerRetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            focusPolicy: Qt.NoFocus
            text: Strings.current._text("retry")
            contentItem: Row {
                spacing: 8
                AppIcon { icon: "refresh"; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Label { text: Strings.current._text("retry"); color: "white"; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: view.retry()
        }
    }
}
