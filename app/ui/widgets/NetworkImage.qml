import QtQuick
import Corvane.Widgets

// A network image through the shared image cache, decoded at the size it is shown: the caller's
// placeholder while it loads, the caller's fallback (or nothing) when it fails. An empty or unusable
// address counts as failed at once, without a request. qrc: addresses load directly.
Item {
    id: root

    property string url: ""
    property int fillMode: Image.PreserveAspectFit
    property int horizontalAlignment: Image.AlignHCenter
    property Component placeholder: null
    property Component fallback: null
    readonly property int status: imageSource.toString() === "" ? Image.Error : image.status

    readonly property url imageSource: NetworkImageSource.sourceFor(url, fillMode === Image.PreserveAspectCrop)
    readonly property bool failed: status === Image.Error

    Image {
        id: image

        anchors.fill: parent
        fillMode: root.fillMode
        horizontalAlignment: root.horizontalAlignment
        asynchronous: true
        // Nothing is shown at no size; loading then would only decode at the wrong size.
        source: root.width > 0 && root.height > 0 ? root.imageSource : ""
        // In points: Image asks for the window's device pixels itself.
        sourceSize.width: Math.ceil(root.width)
        sourceSize.height: Math.ceil(root.height)
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.failed ? root.fallback : image.status !== Image.Ready ? root.placeholder : null
    }
}
