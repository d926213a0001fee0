import QtQuick

// A network image: the caller's placeholder while it loads, the caller's fallback when it fails.
Item {
    id: root

    property string url: ""
    property int fillMode: Image.PreserveAspectFit
    property Component placeholder: null
    property Component fallback: null
    readonly property int status: image.status

    Image {
        id: image

        anchors.fill: parent
        source: root.url
        fillMode: root.fillMode
        asynchronous: true
        sourceSize.width: width
        sourceSize.height: height
    }

    Loader {
        anchors.fill: parent
        sourceComponent: image.status === Image.Error || root.url === "" ? root.fallback
                       : image.status !== Image.Ready ? root.placeholder : null
    }
}
