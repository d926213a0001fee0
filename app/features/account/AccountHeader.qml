import QtQuick
import QtQuick.Layouts
import Corvane.Widgets

// The panel's header: the provider logo (or a person symbol), the user name and the status badge;
// stacked and centred on a narrow panel.
GridLayout {
    id: root

    property bool stacked: false
    property string iconUrl: ""
    property color themeColor: "white"
    property real logoSize: 82
    property string label: ""
    property real labelSize: 12
    property string userName: ""
    property real userNameSize: 24
    property string statusText: ""
    property bool statusActive: false
    property real statusHeight: 34

    columns: stacked ? 1 : 2
    columnSpacing: logoSize * 0.22
    rowSpacing: logoSize * 0.18

    Rectangle {
        Layout.preferredWidth: root.logoSize
        Layout.preferredHeight: root.logoSize
        Layout.alignment: root.stacked ? Qt.AlignHCenter : Qt.AlignVCenter
        radius: root.logoSize * 0.22
        color: Qt.rgba(0, 0, 0, 0.35)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        Component {
            id: personSymbol

            Item {
                AccountSymbol {
                    anchors.centerIn: parent
                    width: parent.width * 0.5
                    height: width
                    kind: "person"
                    color: root.themeColor
                }
            }
        }

        NetworkImage {
            anchors.fill: parent
            anchors.margins: root.logoSize * 0.14
            url: root.iconUrl
            fallback: personSymbol
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: root.logoSize * 0.06

        Text {
            Layout.fillWidth: true
            text: root.label
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: root.labelSize
            horizontalAlignment: root.stacked ? Text.AlignHCenter : Text.AlignLeft
        }

        Text {
            Layout.fillWidth: true
            text: root.userName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: root.userNameSize
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: root.stacked ? Text.AlignHCenter : Text.AlignLeft
        }

        AccountStatusBadge {
            Layout.alignment: root.stacked ? Qt.AlignHCenter : Qt.AlignLeft
            Layout.topMargin: root.logoSize * 0.04
            text: root.statusText
            active: root.statusActive
            themeColor: root.themeColor
            badgeHeight: root.statusHeight
        }
    }
}
