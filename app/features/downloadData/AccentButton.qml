import QtQuick
import QtQuick.Controls

// A filled button in the provider's accent colour with the text colour chosen for it.
Button {
    id: button

    property color accentColor: "#FF6D0B07"
    property color textColor: "white"
    property real scaleFactor: 1

    background: Rectangle {
        radius: 12 * button.scaleFactor
        color: button.down ? Qt.darker(button.accentColor, 1.2) : button.accentColor
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.textColor
        font.pixelSize: 16 * button.scaleFactor
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
