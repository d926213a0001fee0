import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets

// The category column: all channels, favourites, then the provider's live categories.
GlassSurface {
    id: root

    property var categories: null
    property string selectedCategoryId: ""
    property bool showingFavourites: false
    property color accentColor: "white"

    signal allChannelsPressed()
    signal favouritesPressed()
    signal categoryPressed(int row)

    cornerRadius: 18

    Column {
        id: fixedRows

        anchors.left: parent.left
        anchors.right: parent.right

        Label {
            leftPadding: 18
            rightPadding: 18
            topPadding: 18
            bottomPadding: 12
            text: Strings.current.categories
            color: "white"
            font.pixelSize: 20
            font.weight: Font.Black
        }
        CategoryItem {
            objectName: "liveCategoryAll"
            width: parent.width
            title: Strings.current.allChannels
            icon: "television"
            highlighted: root.selectedCategoryId === "" && !root.showingFavourites
            accentColor: root.accentColor
            onPressed: root.allChannelsPressed()
        }
        CategoryItem {
            objectName: "liveCategoryFavourite"
            width: parent.width
            title: Strings.current.favourite
            icon: "heart"
            highlighted: root.showingFavourites
            accentColor: root.accentColor
            onPressed: root.favouritesPressed()
        }
    }

    ListView {
        anchors.top: fixedRows.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: root.categories
        delegate: CategoryItem {
            required property int index
            required property string categoryId
            required property string categoryName

            objectName: "liveCategory_" + index
            width: ListView.view.width
            title: categoryName
            icon: "folder"
            highlighted: !root.showingFavourites && root.selectedCategoryId === categoryId
            accentColor: root.accentColor
            onPressed: root.categoryPressed(index)
        }
    }
}
