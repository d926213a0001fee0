import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.UserList

// The saved playlists, one card each: switch to one, see its details, delete it, or add one.
ScreenPage {
    id: page

    UsersListController {
        id: controller

        onUserOptionsRequested: (row, title) => optionsDialog.openFor(row, title)
    }

    Component.onCompleted: if (pageId > 0) controller.start()

    Rectangle {
        anchors.fill: parent
        color: controller.backgroundColor
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(controller.accentColor.r, controller.accentColor.g, controller.accentColor.b, 0.18)
            }
            GradientStop {
                position: 0.5
                color: Qt.rgba(controller.backgroundColor.r, controller.backgroundColor.g,
                               controller.backgroundColor.b, 0.78)
            }
            GradientStop {
                position: 1
                color: controller.backgroundColor
            }
        }
    }

    UsersTopBar {
        id: topBar

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        accentColor: controller.accentColor
        accentTextColor: controller.accentTextColor
        addEnabled: !controller.switching
        onBackClicked: Navigator.popPage(page.pageId)
        onAddClicked: controller.addPlaylist()
    }

    Item {
        id: body

        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.topMargin: 24
        anchors.leftMargin: 24
        anchors.rightMargin: 24

        BusyIndicator {
            anchors.centerIn: parent
            running: controller.loading
            visible: running
            Material.accent: controller.accentColor
        }

        EmptyUsersView {
            anchors.centerIn: parent
            visible: !controller.loading && grid.count === 0
            accentColor: controller.accentColor
        }

        GridView {
            id: grid

            readonly property real spacing: 16
            readonly property int columns: Math.max(1, Math.ceil(body.width / (360 + spacing)))

            // The cells carry the spacing after each card; the last column's falls outside the body.
            anchors.fill: parent
            anchors.rightMargin: -spacing
            visible: !controller.loading && count > 0
            clip: true
            model: controller.users
            cellWidth: (body.width + spacing) / columns
            cellHeight: 168 + spacing
            boundsBehavior: Flickable.StopAtBounds

            delegate: Item {
                id: cell

                required property int index
                required property string title
                required property string username
                required property string displayServerName
                required property string serverIcon
                required property bool isSelected
                required property bool isSwitching

                width: grid.cellWidth
                height: grid.cellHeight

                UserCard {
                    objectName: "userCard_" + cell.index
                    anchors.left: parent.left
                    width: parent.width - grid.spacing
                    height: 168
                    title: cell.title
                    username: cell.username
                    serverName: cell.displayServerName
                    serverIcon: cell.serverIcon
                    selected: cell.isSelected
                    switching: cell.isSwitching
                    accentColor: controller.accentColor
                    onClicked: controller.showUserOptions(cell.index)
                }
            }
        }
    }

    UserOptionsDialog {
        id: optionsDialog

        anchors.centerIn: parent
        accentColor: controller.accentColor
        onLoginChosen: row => controller.selectUser(row)
        onDetailsChosen: row => detailsDialog.openWith(optionsDialog.title, controller.showUserDetails(row))
        onDeleteChosen: row => deleteDialog.openFor(row, controller.deleteQuestion(row))
    }

    UserDetailsDialog {
        id: detailsDialog

        anchors.centerIn: parent
        accentColor: controller.accentColor
    }

    DeletePlaylistDialog {
        id: deleteDialog

        anchors.centerIn: parent
        onConfirmed: row => controller.deleteUser(row)
    }
}
