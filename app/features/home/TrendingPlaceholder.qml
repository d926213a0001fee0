import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Widgets

// Stands where the trending series would be when only the movies came: a progress bar while the
// preparation runs, else the failure text and a forced Retry.
Column {
    id: placeholder

    property string title: ""
    property string failureText: ""
    property string retryText: ""
    property bool loading: false
    property real scale: 1
    property color accentColor: "#FF6D0B07"

    signal retry()

    spacing: 12

    Label {
        text: placeholder.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 21 * placeholder.scale
        font.bold: true
    }

    GlassSurface {
        width: placeholder.width
        height: 96
        cornerRadius: 16

        ProgressBar {
            anchors.centerIn: parent
            width: parent.width - 48
            visible: placeholder.loading
            indeterminate: true
            Material.accent: placeholder.accentColor
        }

        RowLayout {
            anchors.centerIn: parent
            visible: !placeholder.loading
            spacing: 16

            Label {
                text: placeholder.failureText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Button {
                objectName: "trendingRetry"
                flat: true
                text: placeholder.retryText
                onClicked: placeholder.retry()
            }
        }
    }
}
