import QtQuick
import Corvane.Widgets

// A poster or portrait of the collection screen: a person symbol when there is no address, else the
// picture cropped to cover, with a picture symbol when it fails to load.
Item {
    id: root

    property string url: ""

    NetworkImage {
        anchors.fill: parent
        visible: root.url !== ""
        url: root.url
        fillMode: Image.PreserveAspectCrop
        fallback: Component {
            Item {
                ImageIcon {
                    objectName: "collectionImageFailed"
                    anchors.centerIn: parent
                    size: 40
                    color: Qt.rgba(1, 1, 1, 0.3)
                }
            }
        }
    }

    // A head over shoulders, 44 high.
    Item {
        objectName: "collectionNoImage"
        visible: root.url === ""
        anchors.centerIn: parent
        width: 44
        height: 44

        Rectangle {
            id: head
            anchors.horizontalCenter: parent.horizontalCenter
            y: 1
            width: 20
            height: 20
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.38)
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: head.bottom
            anchors.topMargin: 3
            width: 40
            height: 19
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.38)
        }
    }
}
