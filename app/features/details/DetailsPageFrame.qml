import QtQuick
import Corvane.Widgets

// The backdrop of a details page: the background colour (under its own gradient on the movie page), the
// backdrop (else the poster) at 68 % under a black gradient, the provider icon faintly in the middle, then
// the content inside the page padding.
Item {
    id: root

    property color background: "#151525"
    property string imageUrl
    property string iconUrl
    // The movie page lays its background colour's own gradient under the picture and a black one of
    // 18/76/98 % over it; the series page only the black one, of 22/78/98 %.
    property bool tinted: true
    property var shadeOpacities: [0.18, 0.76, 0.98]
    default property alias content: contentLayer.data

    function shade(colour, opacity) { return Qt.rgba(colour.r, colour.g, colour.b, opacity) }

    Rectangle { anchors.fill: parent; color: root.background }
    Rectangle {
        objectName: "frameTint"
        anchors.fill: parent
        visible: root.tinted
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.shade(root.background, 0.18) }
            GradientStop { position: 0.45; color: root.shade(root.background, 0.55) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.94) }
        }
    }
    NetworkImage {
        anchors.fill: parent
        visible: root.imageUrl !== ""
        url: root.imageUrl
        fillMode: Image.PreserveAspectCrop
        opacity: 0.68
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, root.shadeOpacities[0]) }
            GradientStop { position: 0.42; color: Qt.rgba(0, 0, 0, root.shadeOpacities[1]) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, root.shadeOpacities[2]) }
        }
    }
    NetworkImage {
        anchors.centerIn: parent
        width: 520
        height: 520
        visible: root.iconUrl !== ""
        url: root.iconUrl
        opacity: 0.06
        enabled: false
    }
    Item {
        id: contentLayer
        anchors.fill: parent
    }
}
