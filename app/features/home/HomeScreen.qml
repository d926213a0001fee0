import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Home

// Stand-in for the home screen: the current account, the size of its catalogue and the refresh.
ScreenPage {
    id: root

    component CountTile: GlassSurface {
        property string label
        property var count

        implicitWidth: 160
        implicitHeight: 96

        Column {
            anchors.centerIn: parent
            spacing: 4

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: count.toLocaleString(Qt.locale(), "f", 0)
                font.pixelSize: 28
                font.weight: Font.DemiBold
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: label
                opacity: 0.7
            }
        }
    }

    Component.onCompleted: if (pageId > 0) controller.start()

    HomeController {
        id: controller
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: controller.playlistName
            font.pixelSize: 32
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        Label {
            Layout.fillWidth: true
            text: Strings.current.username + ": " + controller.userName
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        Label {
            Layout.fillWidth: true
            visible: text !== ""
            text: controller.serverName
            opacity: 0.7
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            spacing: 16

            CountTile {
                label: Strings.current.liveChannels
                count: controller.liveCount
            }
            CountTile {
                label: Strings.current.movies
                count: controller.movieCount
            }
            CountTile {
                label: Strings.current.series
                count: controller.seriesCount
            }
        }

        Button {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            text: Strings.current.refresh
            onClicked: controller.refresh()
        }
    }
}
