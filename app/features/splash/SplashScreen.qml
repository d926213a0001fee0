import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// First screen of the app while the sign-in road is being built.
ScreenPage {
    Label {
        anchors.centerIn: parent
        text: "Corvane"
        font.pixelSize: 48
        font.weight: Font.DemiBold
    }
}
