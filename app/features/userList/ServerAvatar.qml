import QtQuick
import Corvane.Widgets

// The provider's icon cut to a circle, or a person symbol when there is none or it does not load.
Rectangle {
    id: root

    property string url: ""
    property color accentColor: "#FF6D0B07"

    implicitWidth: 70
    implicitHeight: 70
    width: 70
    height: 70
    radius: width / 2
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Component {
        id: personSymbol

        Item {
            UserListSymbol {
                anchors.centerIn: parent
                width: parent.width * 0.55
                height: width
                kind: "person"
                color: root.accentColor
            }
        }
    }

    RoundedClip {
        anchors.fill: parent
        radius: width / 2

        NetworkImage {
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            url: root.url
            fallback: personSymbol
            placeholder: personSymbol
        }
    }
}
