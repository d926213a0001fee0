import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.LiveTv

// The live TV browser: categories, the preview of the selected channel with its card, and the channel
// list with its programme strips.
ScreenPage {
    id: page

    LiveBrowserController {
        id: controller
    }

    Component.onCompleted: if (pageId > 0) controller.start()

    // Leaving the foreground on a desktop: the window hidden or minimised.
    readonly property bool foreground: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    onForegroundChanged: controller.setForeground(foreground)

    CatalogBackground {
        anchors.fill: parent
        brandColor: controller.backgroundColor
        logoUrl: controller.serverIcon

        Item {
            id: frame

            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            anchors.topMargin: 14

            ChannelSearchTopBar {
                id: topBar

                namePrefix: "live"
                title: Strings.current.liveTv
                titleItalic: true
                placeholder: Strings.current.searchChannel
                anchors.left: parent.left
                anchors.right: parent.right
                accentColor: controller.accentColor
                fieldWidth: LiveGeometry.searchFieldWidth(page.width)
                onBack: Navigator.popPage(page.pageId)
                onSearch: text => controller.searchQuery = text
            }

            Item {
                id: content

                anchors.top: topBar.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                CategoryPanel {
                    id: categoryPanel

                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: LiveGeometry.categoryWidth(content.width)
                    categories: controller.categories
                    selectedCategoryId: controller.selectedCategoryId
                    showingFavourites: controller.showingFavourites
                    accentColor: controller.accentColor
                    onAllChannelsPressed: controller.selectAllChannels()
                    onFavouritesPressed: controller.selectFavourites()
                    onCategoryPressed: row => controller.selectCategoryAt(row)
                }

                Item {
                    anchors.left: categoryPanel.right
                    anchors.leftMargin: 14
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom

                    PreviewPanel {
                        id: previewPanel

                        anchors.left: parent.left
                        anchors.right: parent.right
                        height: LiveGeometry.previewHeight(content.height)
                        hasSelection: controller.hasSelection
                        channelName: controller.selectedName
                        categoryName: controller.selectedCategoryName
                        favourite: controller.selectedChannelIsFavourite
                        accentColor: controller.accentColor
                        player: controller.previewPlayer
                        onOpenPressed: controller.openSelected()
                        onFavouritePressed: controller.toggleFavourite()
                    }

                    Item {
                        anchors.top: previewPanel.bottom
                        anchors.topMargin: 14
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom

                        ChannelEpgList {
                            anchors.fill: parent
                            visible: !controller.loading && !controller.loadFailed
                            channels: controller.channels
                            showingFavourites: controller.showingFavourites
                            accentColor: controller.accentColor
                            now: controller.now
                            onChannelPressed: row => controller.pressChannel(row)
                            infoWidth: LiveGeometry.channelInfoWidth(content.width)
                            rowHeight: LiveGeometry.rowHeight(content.height)
                        }

                        BusyIndicator {
                            objectName: "liveLoading"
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
                                objectName: "liveRetry"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: Strings.current.retry
                                onClicked: controller.retry()
                            }
                        }
                    }
                }
            }
        }
    }
}
