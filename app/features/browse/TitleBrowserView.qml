import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Browse

// The movies or series browser: category column, top bar with search and sort, and the poster grid.
// The configuration (kind and text keys) comes from MoviesBrowserScreen or SeriesBrowserScreen.
ScreenPage {
    id: root

    property string kind: "movies"
    property string titleKey
    property string searchKey
    property string emptyKey
    property string emptyHintKey
    property string fallbackIcon
    property var categoryKeys: []
    property var headingKeys: []
    property var countText: function (count) { return String(count) }

    readonly property var strings: Strings.current
    readonly property real areaWidth: width
    // The grid's margin at the window's side, which its heading row keeps too.
    readonly property real sidePadding: clamp(0.014 * areaWidth, 12, 24)
    readonly property real areaHeight: height - topBar.height
    readonly property string heading: controller.systemCategory === BrowseController.Api
                                      ? (controller.heldCategoryName !== "" ? controller.heldCategoryName
                                                                            : strings._text(titleKey))
                                      : strings._text(headingKeys[controller.systemCategory] ?? titleKey)

    function clamp(value, low, high) { return Math.max(low, Math.min(high, value)) }

    Component.onCompleted: if (pageId > 0) controller.start()

    BrowseController {
        id: controller
        kind: root.kind
    }

    CatalogBackground {
        anchors.fill: parent
        brandColor: controller.backgroundColor
        logoUrl: controller.providerIcon
    }

    BrowserTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        accent: controller.accentColor
        title: root.strings._text(root.titleKey)
        searchHint: root.strings._text(root.searchKey)
        sortOrder: controller.sortOrder
        windowWidth: root.width
        onBack: Navigator.popPage(root.pageId)
        onSearchEdited: text => controller.searchText = text
        onSortChosen: sort => controller.changeSort(sort)
    }

    RowLayout {
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        spacing: 14

        BrowserCategoryPanel {
            Layout.fillHeight: true
            Layout.preferredWidth: root.clamp(0.18 * root.areaWidth, 220, 340)
            accent: controller.accentColor
            builtInLabels: root.categoryKeys.map(key => root.strings._text(key))
            categories: controller.categories
            systemCategory: controller.systemCategory
            heldCategoryId: controller.heldCategoryId
            onSystemChosen: category => controller.selectSystemCategory(category)
            onProviderChosen: (id, name) => controller.selectApiCategory(id, name)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                // The count ends where the grid's outer cards do, not at the window's edge.
                Layout.rightMargin: root.sidePadding
                spacing: 12
                Label {
                    objectName: "browserHeading"
                    Layout.fillWidth: true
                    text: root.heading
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "browserCount"
                    text: root.countText(controller.count)
                    textFormat: Text.PlainText
                    opacity: 0.75
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    anchors.centerIn: parent
                    running: controller.loading
                    visible: controller.loading
                    palette.dark: controller.accentColor
                }

                Column {
                    objectName: "browserEmpty"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 420)
                    spacing: 10
                    visible: !controller.loading && controller.count === 0
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        icon: root.fallbackIcon
                        color: controller.accentColor
                        size: 54
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.strings._text(root.emptyKey)
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        font.weight: Font.Bold
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        opacity: 0.7
                        text: root.strings._text(root.emptyHintKey)
                        textFormat: Text.PlainText
                    }
                }

                GridView {
                    id: grid
                    objectName: "browserGrid"

                    readonly property real maxExtent: root.clamp(0.13 * root.areaWidth, 155, 230)
                    readonly property real aspect: root.areaHeight < 620 ? 0.68
                                                                            : (root.areaWidth > 1500 ? 0.60 : 0.62)
                    readonly property int columns: Math.max(1, Math.ceil(width / (maxExtent + 14)))

                    anchors.fill: parent
                    // A card fills the start of its cell and leaves its gap on the right in either
                    // direction, so the margins stay where they are on screen (mirroring swaps them).
                    anchors.leftMargin: LayoutMirroring.enabled ? root.sidePadding - 14 : root.sidePadding
                    anchors.rightMargin: LayoutMirroring.enabled ? root.sidePadding : root.sidePadding - 14
                    topMargin: 4
                    bottomMargin: root.clamp(0.014 * root.areaWidth, 12, 22)
                    visible: !controller.loading && controller.count > 0
                    clip: true
                    model: controller.titles
                    cellWidth: width / columns
                    cellHeight: (cellWidth - 14) / aspect + 18
                    reuseItems: true
                    pixelAligned: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    RepaintArea {}

                    delegate: TitlePosterCard {
                        required property int index
                        required property string name
                        required property string poster
                        required property string rating
                        required property bool favourite
                        required property bool watched

                        objectName: "posterCard_" + index
                        width: grid.cellWidth - 14
                        height: grid.cellHeight - 18
                        titleName: name
                        posterUrl: poster
                        ratingText: rating
                        isFavourite: favourite
                        isWatched: watched
                        accent: controller.accentColor
                        fallbackIcon: root.fallbackIcon
                        watchedLabel: root.strings.watched
                        onOpened: controller.openDetails(index)
                        onHeartTapped: controller.toggleFavourite(index)
                    }
                }
            }
        }
    }
}
