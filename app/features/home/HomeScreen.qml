import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Home

// The hub after sign-in: the provider's dress, the navigation, a greeting, five quick actions and the
// rails of the catalogue and of this week's trending titles. The controller decides which sections show.
ScreenPage {
    id: root

    readonly property real scale: Math.min(1.35, Math.max(1.0, width / 1440))
    readonly property bool arabic: AppLanguage.code === "ar"
    // Set when the navigator made the page; the refresh reminder waits for the first frame.
    property bool awaitingFirstFrame: false

    // A shown rail still builds its cards between frames: its place is held, but its cards are not there.
    building: [liveLoader, favouritesLoader, continueWatchingLoader, newSeriesLoader, newMoviesLoader,
               trendingMoviesLoader, trendingSeriesLoader]
              .some(loader => loader.item !== null && loader.item.listBuilding)

    function bilingual(english, arabicText) {
        return root.arabic ? arabicText : english
    }
    function shown(section) {
        return controller.sections.indexOf(section) >= 0
    }

    Component.onCompleted: {
        if (pageId > 0) {
            controller.start()
            awaitingFirstFrame = true
        }
    }

    HomeController {
        id: controller

        localeTag: AppLanguage.code
        railsBuilding: root.building
    }

    Connections {
        target: root.awaitingFirstFrame ? root.Window.window : null

        function onFrameSwapped() {
            root.awaitingFirstFrame = false
            controller.checkAutoRefreshPrompt()
        }
    }

    CatalogBackground {
        anchors.fill: parent
        brandColor: controller.backgroundColor
        logoUrl: controller.logoUrl

        HomeTopBar {
            id: topBar
            objectName: "homeTopBar"

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
            scale: root.scale
            logoUrl: controller.logoUrl
            accentColor: controller.accentColor
            homeText: root.bilingual("Home", "الرئيسية")
            onNavigate: destination => controller.open(destination)
        }

        Flickable {
            id: content

            objectName: "homeList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: topBar.bottom
            anchors.bottom: parent.bottom
            anchors.topMargin: 16
            contentHeight: sections.implicitHeight + 48
            clip: true
            // Whole-pixel steps: without a GPU a card at a fraction of a pixel paints far slower.
            pixelAligned: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {}

            RepaintArea {}

            Column {
                id: sections

                x: 24
                width: content.width - 48
                spacing: 28

                // Each line keeps its text's width and stands at the start side, right in Arabic whatever
                // script the provider's name is in.
                Column {
                    width: parent.width
                    spacing: 6

                    Label {
                        objectName: "homeGreeting"
                        anchors.left: parent.left
                        width: Math.min(implicitWidth, parent.width)
                        text: root.bilingual("Hi, ", "أهلاً، ") + controller.greetingName
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#FF8E8E8E"
                        font.pixelSize: 14
                    }
                    Label {
                        objectName: "homeTitle"
                        anchors.left: parent.left
                        width: Math.min(implicitWidth, parent.width)
                        text: controller.title
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 30 * root.scale
                        font.bold: true
                    }
                }

                Flow {
                    width: parent.width
                    spacing: 16

                    QuickAction {
                        objectName: "quickSearch"
                        symbol: "magnify"
                        text: Strings.current.search
                        scale: root.scale
                        accentColor: controller.accentColor
                        onClicked: controller.open("search")
                    }
                    QuickAction {
                        objectName: "quickRefresh"
                        symbol: "sync"
                        text: Strings.current.refresh
                        scale: root.scale
                        accentColor: controller.accentColor
                        onClicked: controller.refresh()
                    }
                    QuickAction {
                        objectName: "quickReplay"
                        symbol: "replay"
                        text: Strings.current.replay
                        scale: root.scale
                        accentColor: controller.accentColor
                        onClicked: controller.open("replay")
                    }
                    QuickAction {
                        objectName: "quickAccount"
                        symbol: "account"
                        text: Strings.current.account
                        scale: root.scale
                        accentColor: controller.accentColor
                        onClicked: controller.open("account")
                    }
                    QuickAction {
                        objectName: "quickSettings"
                        symbol: "settings"
                        text: Strings.current.settings
                        scale: root.scale
                        accentColor: controller.accentColor
                        onClicked: controller.open("settings")
                    }
                }

                BusyIndicator {
                    visible: root.shown("loading")
                    running: visible
                    Material.accent: controller.accentColor
                }

                Button {
                    objectName: "homeRetry"
                    visible: root.shown("error")
                    flat: true
                    text: root.bilingual("Unable to load content. Retry", "تعذّر تحميل المحتوى. إعادة المحاولة")
                    onClicked: controller.retry()
                }

                Loader {
                    id: liveLoader

                    width: parent.width
                    active: root.shown("live")
                    visible: active
                    sourceComponent: HomeRail {
                        objectName: "liveRail"
                        title: Strings.current.live
                        model: controller.liveRail
                        compact: true
                        showAll: true
                        scale: root.scale
                        accentColor: controller.accentColor
                        onAllClicked: controller.open("live")
                        onCardActivated: row => controller.openCard(controller.liveRail, row)
                    }
                }

                Loader {
                    id: favouritesLoader

                    width: parent.width
                    active: root.shown("favourites")
                    visible: active
                    sourceComponent: HomeRail {
                        objectName: "favouritesRail"
                        title: root.bilingual("Favorites", "المفضلة")
                        model: controller.favouritesRail
                        scale: root.scale
                        accentColor: controller.accentColor
                        onCardActivated: row => controller.openCard(controller.favouritesRail, row)
                    }
                }

                Loader {
                    id: continueWatchingLoader

                    width: parent.width
                    active: root.shown("continueWatching")
                    visible: active
                    sourceComponent: HomeRail {
                        objectName: "continueWatchingRail"
                        title: Strings.current.continueWatching
                        model: controller.continueWatchingRail
                        scale: root.scale
                        accentColor: controller.accentColor
                        onCardActivated: row => controller.openCard(controller.continueWatchingRail, row)
                    }
                }

                Loader {
                    id: newSeriesLoader

                    width: parent.width
                    active: root.shown("newSeries")
                    visible: active
                    sourceComponent: HomeRail {
                        objectName: "newSeriesRail"
                        title: Strings.current.newSeries
                        model: controller.newSeriesRail
                        showAll: true
                        scale: root.scale
                        accentColor: controller.accentColor
                        onAllClicked: controller.open("series")
                        onCardActivated: row => controller.openCard(controller.newSeriesRail, row)
                    }
                }

                Loader {
                    id: newMoviesLoader

                    width: parent.width
                    active: root.shown("newMovies")
                    visible: active
                    sourceComponent: HomeRail {
                        objectName: "newMoviesRail"
                        title: Strings.current.newMovies
                        model: controller.newMoviesRail
                        showAll: true
                        scale: root.scale
                        accentColor: controller.accentColor
                        onAllClicked: controller.open("movies")
                        onCardActivated: row => controller.openCard(controller.newMoviesRail, row)
                    }
                }

                Loader {
                    id: trendingMoviesLoader

                    width: parent.width
                    active: root.shown("trendingMovies")
                    visible: active
                    sourceComponent: TrendingRail {
                        objectName: "trendingMoviesRail"
                        title: root.bilingual("Trending Movies", "الأفلام الرائجة")
                        model: controller.trendingMoviesRail
                        windowWidth: root.Window.width
                        accentColor: controller.accentColor
                        onCardActivated: row => controller.openCard(controller.trendingMoviesRail, row)
                    }
                }

                Loader {
                    id: trendingSeriesLoader

                    width: parent.width
                    active: root.shown("trendingSeries")
                    visible: active
                    sourceComponent: TrendingRail {
                        objectName: "trendingSeriesRail"
                        title: root.bilingual("Trending Series", "المسلسلات الرائجة")
                        model: controller.trendingSeriesRail
                        windowWidth: root.Window.width
                        accentColor: controller.accentColor
                        onCardActivated: row => controller.openCard(controller.trendingSeriesRail, row)
                    }
                }

                Label {
                    objectName: "emptyLibrary"
                    visible: root.shown("emptyLibrary")
                    width: parent.width
                    text: root.bilingual("Refresh content to load your library", "حدّث المحتوى لعرض مكتبتك")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 16
                    wrapMode: Text.WordWrap
                }

                Loader {
                    width: parent.width
                    active: root.shown("trendingPlaceholder")
                    visible: active
                    sourceComponent: TrendingPlaceholder {
                        title: root.bilingual("Trending Series", "المسلسلات الرائجة")
                        failureText: root.bilingual("Unable to load trending series",
                                                    "تعذّر تحميل المسلسلات الرائجة")
                        retryText: root.bilingual("Retry", "إعادة المحاولة")
                        loading: controller.trendingLoading
                        scale: root.scale
                        accentColor: controller.accentColor
                        onRetry: controller.retryTrending()
                    }
                }
            }
        }
    }

    RefreshDialog {
        id: refreshDialog

        objectName: "refreshDialog"
        accentColor: controller.accentColor
        onAnswered: confirmed => controller.answerRefreshDialog(confirmed)
    }

    Connections {
        target: controller

        function onRefreshDialogShownChanged() {
            if (controller.refreshDialogShown)
                refreshDialog.open()
        }
    }
}
