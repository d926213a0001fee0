import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Details

// The page of one series: poster column with Continue Watching and the favourite toggle, the
// information panel and the episodes panel in one row from 980 wide, one scrolling column below.
// Page property `series` (TitlePages::seriesDetailsProperties).
ScreenPage {
    id: root

    property var series

    function clamp(value, low, high) { return Math.max(low, Math.min(high, value)) }

    readonly property real w: width
    readonly property real h: height
    readonly property real sidePadding: clamp(0.018 * w, 14, 28)
    readonly property real posterWidth: clamp(0.2 * w, 180, clamp(0.32 * h, 210, 320))
    readonly property real gap: clamp(0.018 * w, 14, 28)
    readonly property real panelPadding: clamp(0.016 * w, 16, clamp(0.024 * h, 18, 26))
    readonly property real titleSize: clamp(0.028 * w, 24, clamp(0.052 * h, 28, 42))
    readonly property real plotSize: clamp(0.012 * w, 13, clamp(0.022 * h, 14, 17))
    readonly property real buttonHeight: clamp(0.07 * h, 46, 56)
    readonly property real episodesTitleSize: clamp(0.018 * w, 20, 26)
    readonly property real episodeRowPadding: clamp(0.01 * w, 10, 14)
    readonly property real compactPanelHeight: clamp(h - posterWidth / 0.67 - 2.2 * gap, 360, 620)
    readonly property real topBarTitleSize: clamp(0.022 * w, 22, 30)
    readonly property bool wide: w >= 980
    // One of the nine shares the two panels split the row's width into, 5 to 4.
    readonly property real panelShare: Math.max(0, (w - 2 * sidePadding - posterWidth - 1.75 * gap) / 9)

    Component.onCompleted: if (pageId > 0) controller.start()

    SeriesDetailsController {
        id: controller
        series: root.series ?? null
        languageTag: Strings.current.languageCode
    }

    Component {
        id: infoPanel
        SeriesInfoPanel {
            accent: controller.accentColor
            title: controller.title
            titleLogo: controller.titleLogo
            rating: controller.rating
            releaseDate: controller.releaseDate
            genre: controller.genre
            metadataGenres: controller.metadataGenres
            watched: controller.watched
            loading: controller.loading
            hasMetadata: controller.hasMetadata
            metadata: controller.metadata
            plot: controller.plot
            director: controller.director
            cast: controller.cast
            panelPadding: root.panelPadding
            titleSize: root.titleSize
            plotSize: root.plotSize
        }
    }

    Component {
        id: episodesPanel
        SeriesEpisodesPanel {
            accent: controller.accentColor
            seasons: controller.seasons
            episodes: controller.episodes
            selectedSeason: controller.selectedSeason
            loading: controller.loading
            panelPadding: root.panelPadding
            titleSize: root.episodesTitleSize
            rowPadding: root.episodeRowPadding
            onSeasonSelected: number => controller.selectSeason(number)
            onEpisodePressed: row => controller.playEpisodeAt(row)
        }
    }

    Component {
        id: posterColumn
        Column {
            objectName: "details-poster-actions"
            width: root.posterWidth
            spacing: 0
            DetailsPosterView {
                width: parent.width
                imageUrl: controller.coverUrl
                accent: controller.accentColor
            }
            Item { width: 1; height: 16 }
            DetailsPlayButton {
                objectName: "seriesContinueWatching"
                visible: controller.showContinueWatching
                width: parent.width
                height: root.buttonHeight
                accent: controller.accentColor
                label: Strings.current.continueWatching
                onActivated: controller.playContinueWatching()
            }
            Item { width: 1; height: 12; visible: controller.showContinueWatching }
            DetailsRoundButton {
                objectName: "detailsFavourite"
                width: parent.width
                height: root.buttonHeight
                accent: controller.accentColor
                selected: controller.favourite
                icon: controller.favourite ? "heart" : "heart-outline"
                label: controller.favourite ? Strings.current.favourite : Strings.current.addFavourite
                onActivated: controller.toggleFavourite()
            }
        }
    }

    DetailsPageFrame {
        objectName: "detailsFrame"
        anchors.fill: parent
        background: controller.backgroundColor
        tinted: false
        shadeOpacities: [0.22, 0.78, 0.98]
        imageUrl: controller.backdropUrl !== "" ? controller.backdropUrl : controller.coverUrl
        iconUrl: controller.providerIcon

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: root.sidePadding
            anchors.rightMargin: root.sidePadding
            anchors.topMargin: root.clamp(0.02 * root.h, 12, 20)
            anchors.bottomMargin: root.clamp(0.026 * root.h, 14, 26)
            spacing: 0.75 * root.gap

            DetailsTopBar {
                Layout.fillWidth: true
                title: Strings.current.seriesDetails
                titleSize: root.topBarTitleSize
                onBack: Navigator.popPage(root.pageId)
            }

            Flickable {
                id: page
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: root.wide ? height : narrowColumn.implicitHeight
                interactive: !root.wide
                boundsBehavior: Flickable.StopAtBounds

                RowLayout {
                    visible: root.wide
                    width: page.width
                    height: page.height
                    spacing: 0

                    Flickable {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: root.posterWidth
                        Layout.fillHeight: true
                        contentHeight: widePoster.item ? widePoster.item.implicitHeight : 0
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        Loader {
                            id: widePoster
                            active: root.wide
                            sourceComponent: posterColumn
                        }
                    }
                    Item { Layout.preferredWidth: root.gap }
                    Loader {
                        Layout.fillHeight: true
                        Layout.preferredWidth: 5 * root.panelShare
                        active: root.wide
                        sourceComponent: infoPanel
                    }
                    Item { Layout.preferredWidth: 0.75 * root.gap }
                    Loader {
                        Layout.fillHeight: true
                        Layout.preferredWidth: 4 * root.panelShare
                        active: root.wide
                        sourceComponent: episodesPanel
                    }
                }

                Column {
                    id: narrowColumn
                    visible: !root.wide
                    width: page.width
                    spacing: root.gap
                    Loader {
                        anchors.horizontalCenter: parent.horizontalCenter
                        active: !root.wide
                        sourceComponent: posterColumn
                    }
                    Loader {
                        width: parent.width
                        height: root.compactPanelHeight
                        active: !root.wide
                        sourceComponent: infoPanel
                    }
                    Loader {
                        width: parent.width
                        height: 0.72 * root.h
                        active: !root.wide
                        sourceComponent: episodesPanel
                    }
                }
            }
        }
    }
}
