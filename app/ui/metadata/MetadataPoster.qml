import QtQuick
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// A card's image: the title's metadata poster with its rating badge once known, else the provider's
// image, else a placeholder icon. Live channels are never looked up and show their logo fitted inside.
// The caller gives the box (the card's width and image height); the image is decoded at that size.
Item {
    id: root

    property string title: ""
    property string fallbackImageUrl: ""
    property string mediaType: "movie"
    property bool isLive: false

    readonly property alias imageUrl: poster.imageUrl
    readonly property alias badgeText: poster.badgeText

    clip: true

    MetadataPosterState {
        id: poster

        title: root.title
        fallbackImageUrl: root.fallbackImageUrl
        mediaType: root.mediaType
        isLive: root.isLive
        languageTag: Strings.current.languageCode
    }

    NetworkImage {
        objectName: "posterImage"
        anchors.fill: parent
        url: poster.imageUrl
        fillMode: root.isLive ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        placeholder: fallbackView
        fallback: fallbackView
    }

    Component {
        id: fallbackView

        Item {
            objectName: "posterFallback"

            NetworkImage {
                id: providerImage

                objectName: "posterProviderImage"
                anchors.fill: parent
                visible: poster.fallbackUrl !== ""
                url: poster.fallbackUrl
                fillMode: Image.PreserveAspectCrop
                fallback: Component {
                    PosterIcon { icon: "filmstrip"; size: 22 }
                }
            }
            PosterIcon {
                visible: poster.fallbackUrl === ""
                icon: root.isLive ? "television" : "filmstrip"
            }
        }
    }

    // The badge keeps to the right edge in right-to-left layouts too.
    GlassSurface {
        objectName: "ratingBadge"
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        visible: poster.badgeText !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: badgeLabel.implicitWidth + 14
        height: badgeLabel.implicitHeight + 8
        cornerRadius: 8
        hasFill: true
        fillColor: Qt.rgba(0, 0, 0, 0.55)

        Text {
            id: badgeLabel

            anchors.centerIn: parent
            text: poster.badgeText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
        }
    }
}
