import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Settings

// The settings screen: six sections of choices and actions in the provider's colours, and the About
// dialog. Every choice is stored at once; there is no save button.
ScreenPage {
    id: page

    readonly property real sidePadding: Math.min(Math.max(width * 0.018, 14), 28)
    readonly property real sectionPadding: Math.min(Math.max(width * 0.014, 14), Math.min(Math.max(height * 0.022, 16), 22))
    readonly property real iconSize: Math.min(Math.max(width * 0.024, 38), Math.min(Math.max(height * 0.048, 42), 56))
    readonly property real sectionTitleSize: Math.min(Math.max(width * 0.015, 17), 22)
    readonly property real subtitleSize: Math.min(Math.max(width * 0.01, 12), 15)
    readonly property real optionHeight: Math.min(Math.max(height * 0.05, 38), 48)
    readonly property real actionHeight: Math.min(Math.max(height * 0.06, 44), 54)
    readonly property color dangerColor: "#FFE5484D"

    Component.onCompleted: if (pageId > 0) controller.start()

    SettingsController {
        id: controller

        onDeleteConfirmationRequested: deleteDialog.open()
    }

    CatalogBackground {
        anchors.fill: parent
        brandColor: controller.backgroundColor
        logoUrl: controller.iconUrl
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: page.sidePadding
        anchors.rightMargin: page.sidePadding
        anchors.topMargin: Math.min(Math.max(page.height * 0.02, 12), 20)
        anchors.bottomMargin: Math.min(Math.max(page.height * 0.026, 14), 26)
        spacing: Math.min(Math.max(page.height * 0.024, 14), 22)

        RowLayout {
            objectName: "settingsTopBar"
            Layout.fillWidth: true
            spacing: 12

            ToolButton {
                objectName: "settingsBack"
                contentItem: AppIcon { icon: page.LayoutMirroring.enabled ? "arrow-right" : "arrow-left"; color: "white" }
                font.pixelSize: 24
                onClicked: Navigator.popPage(page.pageId)
            }
            Text {
                Layout.fillWidth: true
                text: Strings.current.settings
                color: "white"
                font.pixelSize: Math.min(Math.max(page.width * 0.026, 24), 34)
                font.weight: Font.Black
                font.italic: true
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            ToolButton {
                id: aboutButton
                objectName: "settingsAbout"
                text: AppLanguage.code === "ar" ? "حول التطبيق" : "About"
                contentItem: Row {
                    spacing: 6
                    AppIcon { icon: "information-outline"; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: aboutButton.text; textFormat: Text.PlainText; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: aboutDialog.open()
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignCenter
            Layout.fillHeight: true
            visible: controller.loading
            running: visible
            Material.accent: controller.accentColor
        }

        Flickable {
            id: flick

            objectName: "settingsSections"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !controller.loading
            contentHeight: column.implicitHeight + Math.min(Math.max(page.height * 0.026, 16), 28)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                width: Math.min(flick.width, Math.min(Math.max(page.width * 0.78, 720), 1100))
                x: (flick.width - width) / 2
                spacing: page.sectionPadding * 0.78

                Section {
                    title: Strings.current.language
                    symbol: "translate"
                    ChoiceWrap {
                        name: "language"
                        options: controller.languageOptions
                        selectedValue: controller.selectedLanguage
                        onChosen: value => controller.changeLanguage(value)
                    }
                }
                Section {
                    title: Strings.current.autoRefreshReminder
                    subtitle: Strings.current.chooseRefreshTime
                    symbol: "sync"
                    ChoiceWrap {
                        name: "interval"
                        options: controller.intervalOptions
                        selectedValue: controller.selectedInterval
                        onChosen: value => controller.changeAutoRefresh(value)
                    }
                }
                Section {
                    title: Strings.current.player
                    subtitle: Strings.current.choosePlayerEngine
                    symbol: "play-circle"
                    ChoiceWrap {
                        name: "player"
                        options: controller.playerOptions
                        selectedValue: controller.selectedPlayerType
                        onChosen: value => controller.changePlayer(value)
                    }
                }
                Section {
                    title: Strings.current.liveStreamFormat
                    subtitle: Strings.current.chooseLiveStreamFormat
                    symbol: "access-point"
                    ChoiceWrap {
                        name: "format"
                        options: controller.liveStreamOptions
                        selectedValue: controller.selectedLiveStreamType
                        onChosen: value => controller.changeLiveStreamType(value)
                    }
                }
                Section {
                    title: Strings.current.watchHistory
                    subtitle: Strings.current.deleteWatchHistorySubtitle
                    symbol: "history"
                    ActionSettingButton {
                        objectName: "deleteWatchHistory"
                        label: Strings.current.deleteWatchHistory
                        symbol: "delete"
                        colour: page.dangerColor
                        buttonHeight: page.actionHeight
                        onTriggered: controller.confirmDeleteWatchHistory()
                    }
                }
                Section {
                    title: Strings.current.playlist
                    subtitle: Strings.current.changePlaylistSubtitle
                    symbol: "playlist-play"
                    ActionSettingButton {
                        objectName: "changePlaylist"
                        label: Strings.current.changePlaylist
                        symbol: "swap-horizontal"
                        colour: controller.accentColor
                        buttonHeight: page.actionHeight
                        onTriggered: controller.openChangePlaylist()
                    }
                }
            }
        }
    }

    component Section: SettingsSection {
        width: column.width
        accentColor: controller.accentColor
        padding: page.sectionPadding
        iconSize: page.iconSize
        titleSize: page.sectionTitleSize
        subtitleSize: page.subtitleSize
    }

    component ChoiceWrap: SettingsChoiceRow {
        width: parent ? parent.width : 0
        accentColor: controller.accentColor
        optionHeight: page.optionHeight
    }

    DeleteHistoryDialog {
        id: deleteDialog

        anchors.centerIn: parent
        dangerColor: page.dangerColor
        onAnswered: confirmed => controller.answerDeleteConfirmation(confirmed)
    }

    AboutDialog {
        id: aboutDialog

        anchors.centerIn: parent
    }
}
