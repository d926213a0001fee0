import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Details

// The page of one movie: poster column with Play and the favourite toggle beside the information panel
// (one scrolling column below 820 wide). Page property `movie` (TitlePages::movieDetailsProperties).
ScreenPage {
    id: root

    property var movie

    function clamp(value, low, high) { return Math.max(low, Math.min(high, value)) }

    readonly property real w: width
    readonly property real h: height
    readonly property real sidePadding: clamp(0.018 * w, 14, 28)
    readonly property real posterWidth: clamp(0.22 * w, 190, clamp(0.34 * h, 220, 330))
    readonly property real gap: clamp(0.022 * w, 16, 34)
    readonly property real panelPadding: clamp(0.018 * w, 16, clamp(0.026 * h, 18, 28))
    readonly property real titleSize: clamp(0.032 * w, 26, clamp(0.058 * h, 30, 46))
    readonly property real plotSize: clamp(0.012 * w, 13, clamp(0.022 * h, 14, 17))
    readonly property real buttonHeight: clamp(0.07 * h, 46, 56)
    readonly property real narrowPanelHeight: clamp(h - posterWidth / 0.67 - 2.2 * gap, 360, 620)
    readonly property real topBarTitleSize: clamp(0.022 * w, 22, 30)
    readonly property bool wide: w >= 820

    // The information panel bound to the page's values, placed by the wide or the narrow layout.
    Component {
        id: infoPanel
        MovieInfoPanel {
            accent: controller.accentColor
            title: controller.title
            movieName: controller.movieName
            titleLogo: controller.titleLogo
            ratingText: controller.ratingText
            releaseDate: controller.releaseDate
            duration: controller.duration
            genre: controller.genre
            metadataGenres: controller.metadataGenres
            watched: controller.watched
            loading: controller.loading
            hasMetadata: controller.hasMetadata
            metadata: controller.metadata
            plot: controller.plot
            watchStateKey: controller.watchStateKey
            director: controller.director
            cast: controller.cast
            panelPadding: root.panelPadding
            titleSize: root.titleSize
            plotSize: root.plotSize
        }
    }

    Component.onCompleted: if (pageId > 0) controller.start()

    MovieDetailsController {
        id: controller
        movie: root.movie ?? null
        languageTag: Strings.current.languageCode
        onResumeQuestionOpenChanged: if (resumeQuestionOpen) resumeQuestion.open()
    }

    ResumeQuestionDialog {
        id: resumeQuestion
        movieName: controller.movieName
        accent: controller.accentColor
        continueTextColour: controller.accentTextColor
        onAnswered: answer => controller.answerResumeQuestion(answer)
    }

    DetailsPageFrame {
        anchors.fill: parent
        background: controller.backgroundColor
        imageUrl: controller.backdropUrl !== "" ? controller.backdropUrl : controller.posterUrl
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
                title: Strings.current.movieDetails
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

                Component {
                    id: posterColumn
                    Column {
                        objectName: "details-poster-actions"
                        width: root.posterWidth
                        spacing: 0
                        DetailsPosterView {
                            width: parent.width
                            imageUrl: controller.posterUrl
                            accent: controller.accentColor
                        }
                        Item { width: 1; height: 16 }
                        DetailsPlayButton {
                            objectName: "detailsPlay"
                            width: parent.width
                            height: root.buttonHeight
                            accent: controller.accentColor
                            label: Strings.current.play
                            onActivated: controller.playMovie()
                        }
                        Item { width: 1; height: 12 }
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

                RowLayout {
                    visible: root.wide
                    width: page.width
                    height: page.height
                    spacing: root.gap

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
                    Loader {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        active: root.wide
                        sourceComponent: infoPanel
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
                        height: root.narrowPanelHeight
                        active: !root.wide
                        sourceComponent: infoPanel
                    }
                }
            }
        }
    }
}
