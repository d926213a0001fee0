import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Widgets
import Corvane.Features.Splash

// The first screen: the background picture and, once a validation runs, the status panel.
ScreenPage {
    id: root

    // Set when the navigator created the page; the check starts after the first frame is drawn.
    property bool awaitingFirstFrame: false

    Component.onCompleted: {
        if (pageId > 0) {
            awaitingFirstFrame = true
            controller.prepare()
        }
    }

    SplashController {
        id: controller
    }

    Connections {
        target: root.awaitingFirstFrame ? root.Window.window : null

        function onFrameSwapped() {
            root.awaitingFirstFrame = false
            controller.start()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Image {
        anchors.fill: parent
        source: "qrc:/assets/images/bg_splash.png"
        fillMode: Image.PreserveAspectCrop
        // Decoded off the UI thread: the first frame shows the black ground instead of waiting for it.
        asynchronous: true
        visible: status === Image.Ready
    }

    GlassSurface {
        id: panel

        visible: controller.panelShown
        width: Math.min(520, root.width - 48)
        height: panelContent.implicitHeight + 40
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48

        Column {
            id: panelContent

            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 12

            BusyIndicator {
                visible: controller.loading
                running: visible
                width: 32
                height: 32
                anchors.horizontalCenter: parent.horizontalCenter
                Material.accent: "white"
            }

            Label {
                width: parent.width
                text: controller.message
                textFormat: Text.PlainText
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Button {
                visible: controller.retryOffered
                flat: true
                text: controller.retryText
                anchors.horizontalCenter: parent.horizontalCenter
                Material.foreground: "white"
                onClicked: controller.retry()
            }
        }
    }
}
