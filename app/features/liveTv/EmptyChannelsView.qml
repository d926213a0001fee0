import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets

// What an empty channel list says; its words depend on whether favourites are shown.
Column {
    id: root

    property bool favourites: false
    property color accentColor: "white"

    spacing: 0

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: root.favourites ? "heart-outline" : "television"
        size: 70
        color: root.accentColor
    }
    Item { width: 1; height: 18 }
    Label {
        objectName: "liveEmptyTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.favourites ? Strings.current.noFavouriteChannelsYet : Strings.current.noChannelsFound
        color: "white"
        font.pixelSize: 22
        font.weight: Font.Black
    }
    Item { width: 1; height: 8 }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.favourites ? Strings.current.addChannelsToFavouriteHint : Strings.current.tryAnotherCategoryOrSearch
        color: Qt.rgba(1, 1, 1, 0.54)
        font.pixelSize: 14
    }
}
