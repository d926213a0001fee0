import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Position text, a slider over the progress fraction and the duration text; moving the slider reports
// the new fraction.
RowLayout {
    id: bar

    property real fraction: 0
    property string positionText
    property string durationText
    signal moved(real fraction)

    spacing: 8

    Text {
        Layout.preferredWidth: 70
        text: bar.positionText
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
    }
    Slider {
        objectName: "playerProgressSlider"
        Layout.fillWidth: true
        from: 0
        to: 1
        focusPolicy: Qt.NoFocus
        value: Math.max(0, Math.min(1, bar.fraction))
        onMoved: bar.moved(value)
    }
    Text {
        Layout.preferredWidth: 70
        horizontalAlignment: Text.AlignRight
        text: bar.durationText
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
    }
}
