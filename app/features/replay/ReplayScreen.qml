import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Replay

// The replay browser: archived channels, the selected one's preview and its archived programmes.
ScreenPage {
    id: page

    ReplayController {
        id: controller
    }

    Component.onCompleted: if (pageId > 0) controller.start()

    // Leaving the foreground on a desktop: the window hidden or minimised.
    readonly property bool foreground: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    onForegroundChanged: controller.setForeground(foreground)

    // Painted once: the list scrolls over it without blending a window-tall gradient on every frame.
    BackdropPainter {
        objectName: "replayBackdrop"
        anchors.fill: parent
        baseColor: controller.backgroundColor
        stops: [
            { position: 0.0, color: Qt.rgba(controller.accentColor.r, controller.accentColor.g, controller.accentColor.b, 0.18) },
            { position: 0.35, color: Qt.rgba(controller.backgroundColor.r, controller.backgroundColor.g, controller.backgroundColor.b, 0.78) },
            { position: 1.0, color: controller.backgroundColor }
        ]
    }

    Item {
        id: frame

        anchors.fill: parent
        anchors.margins: 16

        ChannelSearchTopBar {
            id: topBar

            namePrefix: "replay"
            title: Strings.current.replay
            placeholder: Strings.current.searchChannels
            anchors.left: parent.left
            anchors.right: parent.right
            accentColor: controller.accentColor
            fieldWidth: Math.max(180, Math.min(420, ReplayGeometry.searchFieldWidth(page.width)))
            fieldHeight: 42
            onBack: Navigator.popPage(page.pageId)
            onSearch: text => controller.searchQuery = text
        }

        Item {
            id: content

            anchors.top: topBar.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            readonly property bool showingList: !controller.loading && !controller.loadFailed
                                                && channelList.count > 0

            BusyIndicator {
                objectName: "replayLoading"
                anchors.centerIn: parent
                visible: controller.loading
                running: visible
                Material.accent: controller.accentColor
            }

            Column {
                anchors.centerIn: parent
                visible: controller.loadFailed
                spacing: 12

                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Strings.current.failedToLoadData
                    color: "white"
                    font.pixelSize: 16
                }
                Button {
                    objectName: "replayRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Strings.current.retry
                    onClicked: controller.retry()
                }
            }

            EmptyReplayView {
                anchors.centerIn: parent
                visible: !controller.loading && !controller.loadFailed && channelList.count === 0
                accentColor: controller.accentColor
            }

            ReplayPreviewHeader {
                id: previewHeader

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: ReplayGeometry.previewHeight(content.height)
                videoWidth: ReplayGeometry.previewWidth(content.width)
                visible: content.showingList
                accentColor: controller.accentColor
                player: controller.previewPlayer
                channelName: controller.selectedName
                categoryName: controller.selectedCategoryName
                programmeTitle: controller.selectedProgrammeTitle
                programmeTimeRange: controller.selectedProgrammeTimeRange
                onOpenPressed: controller.openSelected()
            }

            ReplayTimelineHeader {
                id: timelineHeader

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: previewHeader.bottom
                anchors.topMargin: 12
                visible: content.showingList
                accentColor: controller.accentColor
                now: controller.now
                fraction: controller.currentTimeFraction
                channelColumnWidth: ReplayGeometry.channelColumnWidth(content.width)
            }

            ListView {
                id: channelList

                objectName: "replayChannelList"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: timelineHeader.bottom
                anchors.bottom: parent.bottom
                visible: content.showingList
                clip: true
                // Rows scrolled out are bound to the rows scrolling in rather than built again, and
                // move by whole pixels: without a GPU a row at a fraction of a pixel paints far slower.
                reuseItems: true
                pixelAligned: true
                model: controller.channels
                boundsBehavior: Flickable.StopAtBounds

                RepaintArea {}

                delegate: ReplayEpgRow {
                    required property int index
                    required property string name
                    required streamId
                    required property string streamIcon
                    required property bool selected
                    required property bool loading
                    required property var programmes

                    objectName: "replayRow" + index
                    width: ListView.view.width
                    height: ReplayGeometry.rowHeight(content.height)
                    channelName: name
                    iconUrl: streamIcon
                    isSelected: selected
                    isLoading: loading
                    shownProgrammes: programmes
                    accentColor: controller.accentColor
                    fraction: controller.currentTimeFraction
                    channelColumnWidth: ReplayGeometry.channelColumnWidth(content.width)
                    onPressed: controller.pressChannel(index)
                }
            }
        }
    }
}
