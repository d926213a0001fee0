import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Widgets
import Corvane.Features.Home

// The saved account's home: one home view for the screen's whole life, with a banner above it while the
// account is blocked or offline.
ScreenPage {
    id: root

    // Given by the splash.
    property var user
    property var validator
    property bool allowConfigRefresh: false
    property bool checkOnOpen: true

    // Set when the navigator created the page; the validation starts after the first frame is drawn.
    property bool awaitingFirstFrame: false

    building: home.building

    Component.onCompleted: if (pageId > 0) awaitingFirstFrame = true

    SavedHomeController {
        id: controller

        user: root.user
        validator: root.validator
        allowConfigRefresh: root.allowConfigRefresh
        checkOnOpen: root.checkOnOpen
    }

    Connections {
        target: root.awaitingFirstFrame ? root.Window.window : null

        function onFrameSwapped() {
            root.awaitingFirstFrame = false
            controller.start()
        }
    }

    Rectangle {
        id: banner

        objectName: "banner"
        visible: controller.bannerShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: visible ? bannerRow.implicitHeight + 16 : 0
        color: "#ff291a19"

        RowLayout {
            id: bannerRow

            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            BannerIcon {
                blocked: controller.bannerBlocked
                color: "white"
            }

            Label {
                Layout.fillWidth: true
                text: controller.bannerText
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.WordWrap
            }

            Button {
                flat: true
                text: controller.retryText
                enabled: controller.retryEnabled
                Material.foreground: "white"
                onClicked: controller.retry()
            }
        }
    }

    // The same instance whether the banner shows or not, so it keeps its content and scroll positions.
    HomeScreen {
        id: home

        objectName: "home"
        pageId: root.pageId
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: banner.bottom
        anchors.bottom: parent.bottom
    }
}
