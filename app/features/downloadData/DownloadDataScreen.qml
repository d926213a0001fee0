import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.DownloadData

// The catalogue download: three progress cards, the failure text with Retry, and the exit button.
ScreenPage {
    id: root

    // The mode, as the opener passes it.
    property bool hideExit: false
    property bool keepAccount: false
    property bool captureUnowned: false
    property bool resetToHome: false

    readonly property real s: Math.min(1.5, Math.max(1.0, width / 1440))
    readonly property string productLogo: "qrc:/assets/images/login_logo.png"

    backAction: () => controller.navigateBack()

    Component.onCompleted: if (pageId > 0) controller.start()

    DownloadDataController {
        id: controller

        pageId: root.pageId
        hideExit: root.hideExit
        keepAccount: root.keepAccount
        captureUnowned: root.captureUnowned
        resetToHome: root.resetToHome
    }

    Rectangle {
        anchors.fill: parent
        color: "#FF0C0C0C"
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(controller.accentColor.r, controller.accentColor.g, controller.accentColor.b, 0.16)
            }
            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.height + 32 * root.s + root.noticeSpace)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            width: Math.min(flick.width - 48 * root.s, 640 * root.s)
            x: (flick.width - width) / 2
            // Centred above the notice band: "Login successful" shows while the download starts.
            y: Math.max(32 * root.s, (flick.height - root.noticeSpace - height) / 2)
            spacing: 20 * root.s

            Column {
                width: parent.width
                spacing: 12 * root.s
                visible: controller.failed

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Strings.current.failedToLoadData
                    color: "#FFFF6B6B"
                    font.pixelSize: 15 * root.s
                    font.weight: Font.DemiBold
                }

                AccentButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 180 * root.s
                    height: 44 * root.s
                    text: controller.retryText
                    accentColor: controller.accentColor
                    textColor: controller.accentTextColor
                    scaleFactor: root.s
                    onClicked: controller.retry()
                }
            }

            NetworkImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 132 * root.s
                height: 88 * root.s
                url: controller.providerLogoUrl
                fallback: Component {
                    Image {
                        source: root.productLogo
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                }
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Strings.current.loadingData
                color: "white"
                font.pixelSize: 24 * root.s
                font.weight: Font.Bold
                font.letterSpacing: 2 * root.s
            }

            LoadCard {
                width: parent.width
                kind: "live"
                title: Strings.current.live
                progress: controller.liveSection.progress
                done: controller.liveSection.done
                accentColor: controller.accentColor
                scaleFactor: root.s
            }

            LoadCard {
                width: parent.width
                kind: "movies"
                title: Strings.current.movies
                progress: controller.moviesSection.progress
                done: controller.moviesSection.done
                accentColor: controller.accentColor
                scaleFactor: root.s
            }

            LoadCard {
                width: parent.width
                kind: "series"
                title: Strings.current.series
                progress: controller.seriesSection.progress
                done: controller.seriesSection.done
                accentColor: controller.accentColor
                scaleFactor: root.s
            }

            AccentButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !controller.hideExit
                width: 180 * root.s
                height: 48 * root.s
                text: controller.keepAccount ? Strings.current.back : Strings.current.cancel
                accentColor: controller.accentColor
                textColor: controller.accentTextColor
                scaleFactor: root.s
                onClicked: controller.onCancelPressed()
            }
        }
    }
}
