import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// One card of a browser's grid: poster (or the fallback), heart, watched pill, name and rating.
// The card's see-through panel, fallback and shade are drawn in bands (see BandedRectangle): a grid
// repaints every card on every scrolled frame.
BandedRectangle {
    id: root

    property string titleName
    property string posterUrl
    property string ratingText
    property bool isFavourite
    property bool isWatched
    property color accent
    property string fallbackIcon
    property string watchedLabel

    signal opened()
    signal heartTapped()

    radius: 14
    color: Qt.rgba(1, 1, 1, 0.06)
    borderColor: Qt.rgba(1, 1, 1, 0.1)
    borderWidth: 1
    clip: true

    MouseArea {
        anchors.fill: parent
        onClicked: root.opened()
    }

    Item {
        id: imageArea
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: textArea.top }

        BandedRectangle {
            anchors.fill: parent
            visible: root.posterUrl === "" || poster.failed
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
            AppIcon {
                anchors.centerIn: parent
                icon: root.fallbackIcon
                color: root.accent
                size: 40
            }
        }

        NetworkImage {
            id: poster
            anchors.fill: parent
            url: root.posterUrl
            fillMode: Image.PreserveAspectCrop
            visible: root.posterUrl !== ""
        }

        // The shade starts at 55 % of the height; above it there is nothing to paint.
        BandedRectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 0.45 * parent.height
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.55) }
            }
        }

        Rectangle {
            objectName: "heart"
            // Top right in both text directions.
            LayoutMirroring.enabled: false
            anchors { right: parent.right; top: parent.top; margins: 8 }
            width: 34
            height: 34
            radius: 17
            color: root.isFavourite ? root.accent : Qt.rgba(0, 0, 0, 0.55)
            AppIcon {
                anchors.centerIn: parent
                icon: root.isFavourite ? "heart" : "heart-outline"
                color: root.isFavourite ? "black" : "white"
                size: 18
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.heartTapped()
            }
        }

        Rectangle {
            visible: root.isWatched
            anchors { left: parent.left; top: parent.top; margins: 8 }
            LayoutMirroring.enabled: false
            height: 26
            width: watchedText.implicitWidth + 16
            radius: 13
            color: Qt.rgba(0, 0, 0, 0.58)
            Row {
                id: watchedText
                anchors.centerIn: parent
                spacing: 4
                AppIcon { icon: "eye"; size: 14; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    text: root.watchedLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                }
            }
        }
    }

    Column {
        id: textArea
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        spacing: 2
        Label {
            width: parent.width
            text: root.titleName
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.weight: Font.DemiBold
        }
        Row {
            spacing: 4
            AppIcon {
                icon: "star"
                color: root.accent
            }
            Label {
                text: root.ratingText
                textFormat: Text.PlainText
                opacity: 0.85
            }
        }
    }
}
