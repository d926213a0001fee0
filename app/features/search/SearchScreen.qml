import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Search

// The search screen: the whole catalogue searched by name, with the kind filter chips and up to three
// result sections. Page properties: initialText and initialFilter ("all", "live", "movies", "series").
ScreenPage {
    id: page

    property string initialText: ""
    property string initialFilter: "all"

    readonly property real pageSidePadding: Math.min(Math.max(width * 0.018, 14), 28)
    readonly property real pageTopPadding: Math.min(Math.max(height * 0.018, 12), 20)
    readonly property real pageBottomPadding: Math.min(Math.max(height * 0.022, 14), 24)
    // Sizes come from the whole width the page has (the window's, which has no insets on a desktop),
    // not from the width left inside the page spacing.
    readonly property real searchHeight: Math.min(Math.max(height * 0.064, 44), 54)
    readonly property real sectionTitleSize: Math.min(Math.max(width * 0.017, 18), 24)
    readonly property real sectionSidePadding: Math.min(Math.max(width * 0.01, 12), 20)
    readonly property real sectionBottomPadding: Math.min(Math.max(width * 0.012, 14), 22)

    Component.onCompleted: {
        if (pageId > 0)
            controller.start(initialText, initialFilter)
        topBar.focusField()
    }

    SearchController {
        id: controller
    }

    CatalogBackground {
        anchors.fill: parent
        brandColor: controller.backgroundColor
        logoUrl: controller.iconUrl
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: page.pageSidePadding
        anchors.rightMargin: page.pageSidePadding
        anchors.topMargin: page.pageTopPadding
        anchors.bottomMargin: page.pageBottomPadding
        spacing: Math.min(Math.max(page.height * 0.02, 12), 18)

        SearchTopBar {
            id: topBar

            Layout.fillWidth: true
            totalResults: controller.totalResults
            searchText: controller.searchText
            filter: controller.filter
            accentColor: controller.accentColor
            fieldHeight: page.searchHeight
            titleSize: Math.min(Math.max(page.width * 0.026, 24), 34)
            onBack: Navigator.popPage(page.pageId)
            onTextEdited: text => controller.searchText = text
            onFilterChosen: value => controller.filter = value
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: controller.loading
                running: visible
                Material.accent: controller.accentColor
            }

            SearchMessage {
                objectName: "searchFailedView"
                anchors.centerIn: parent
                visible: !controller.loading && controller.failed
                symbol: "alert-circle"
                accentColor: controller.accentColor
                title: Strings.current.failedToLoadData
            }

            SearchMessage {
                objectName: "searchStartView"
                anchors.centerIn: parent
                visible: !controller.loading && !controller.failed && !controller.hasQuery
                symbol: "magnify"
                accentColor: controller.accentColor
                title: Strings.current.searchYourLibrary
                description: Strings.current.searchLibraryDescription
            }

            SearchMessage {
                objectName: "searchNoResultsView"
                anchors.centerIn: parent
                visible: !controller.loading && !controller.failed && controller.hasQuery
                         && controller.totalResults === 0
                symbol: "close-circle"
                accentColor: controller.accentColor
                title: Strings.current.noResultsFound
                description: Strings.current.tryAnotherNameOrChangeFilter
            }

            Flickable {
                objectName: "searchResults"
                anchors.fill: parent
                visible: !controller.loading && controller.totalResults > 0
                contentHeight: sections.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: sections

                    width: parent.width
                    spacing: 18

                    ResultSection {
                        objectName: "liveSection"
                        kind: "live"
                        title: Strings.current.liveChannels
                        model: controller.channels
                        onOpened: row => controller.openLive(row)
                    }
                    ResultSection {
                        objectName: "moviesSection"
                        kind: "movie"
                        title: Strings.current.movies
                        model: controller.movies
                        onOpened: row => controller.openMovie(row)
                    }
                    ResultSection {
                        objectName: "seriesSection"
                        kind: "series"
                        title: Strings.current.series
                        model: controller.series
                        onOpened: row => controller.openSeries(row)
                    }
                }
            }
        }
    }

    component ResultSection: SearchResultSection {
        width: sections.width
        visible: model.count > 0
        accentColor: controller.accentColor
        titleSize: page.sectionTitleSize
        sidePadding: page.sectionSidePadding
        bottomPadding: page.sectionBottomPadding
        largestTileWidth: SearchLayout.largestTileWidth(page.width)
        tileRatio: SearchLayout.tileRatio(page.width, page.height)
    }
}
