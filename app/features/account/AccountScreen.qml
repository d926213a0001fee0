import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Core
import Corvane.Features.Account
import Corvane.Widgets

// The subscription of the signed-in account in the provider's colours.
ScreenPage {
    id: page

    AccountController {
        id: controller
    }

    AccountResponsiveSizes {
        id: sizes

        availableWidth: page.width
        availableHeight: page.height
    }

    Component.onCompleted: if (pageId > 0) controller.start()

    Rectangle {
        anchors.fill: parent
        color: controller.darkColor
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(controller.darkColor.r, controller.darkColor.g, controller.darkColor.b, 0.18)
            }
            GradientStop {
                position: 0.45
                color: Qt.rgba(controller.darkColor.r, controller.darkColor.g, controller.darkColor.b, 0.55)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0, 0, 0, 0.94)
            }
        }
    }

    NetworkImage {
        anchors.centerIn: parent
        width: 520
        height: 520
        opacity: 0.08
        visible: controller.iconUrl !== ""
        url: controller.iconUrl
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: sizes.horizontalPadding
        anchors.rightMargin: sizes.horizontalPadding
        anchors.topMargin: sizes.topPadding
        anchors.bottomMargin: sizes.bottomPadding
        spacing: sizes.topBarGap

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ToolButton {
                onClicked: Navigator.popPage(page.pageId)
                contentItem: AccountSymbol {
                    implicitWidth: 24
                    implicitHeight: 24
                    kind: "back"
                    color: "white"
                    transform: Scale {
                        origin.x: 12
                        xScale: page.LayoutMirroring.enabled ? -1 : 1
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                text: Strings.current.account
                color: "white"
                font.pixelSize: sizes.topBarTitleSize
                font.bold: true
                font.italic: true
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                running: controller.loading
                visible: controller.loading
                Material.accent: controller.themeColor
            }

            Flickable {
                id: scroller

                anchors.fill: parent
                visible: !controller.loading
                clip: true
                contentWidth: width
                contentHeight: panel.height + sizes.panelBottomSpace
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                GlassSurface {
                    id: panel

                    readonly property real inner: width - 2 * sizes.panelPadding
                    readonly property int columns: sizes.cardColumns(inner)
                    readonly property real cardWidth: (inner - (columns - 1) * sizes.gridGap) / columns

                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(scroller.width, sizes.maxContentWidth)
                    height: content.implicitHeight + 2 * sizes.panelPadding
                    cornerRadius: 22

                    ColumnLayout {
                        id: content

                        anchors.fill: parent
                        anchors.margins: sizes.panelPadding
                        spacing: sizes.panelPadding

                        AccountHeader {
                            Layout.fillWidth: true
                            stacked: sizes.headerStacked(panel.width)
                            iconUrl: controller.iconUrl
                            themeColor: controller.themeColor
                            logoSize: sizes.logoSize
                            label: Strings.current.username
                            labelSize: sizes.labelSize
                            userName: controller.userNameText
                            userNameSize: sizes.usernameSize
                            statusText: controller.statusText
                            statusActive: controller.statusActive
                            statusHeight: sizes.statusHeight
                        }

                        GridLayout {
                            Layout.fillWidth: true
                            columns: panel.columns
                            columnSpacing: sizes.gridGap
                            rowSpacing: sizes.gridGap

                            Repeater {
                                model: [
                                    { kind: "calendar", title: Strings.current.creatingDate,
                                      value: controller.creationDateText },
                                    { kind: "status", title: Strings.current.status, value: controller.statusText },
                                    { kind: "connections", title: Strings.current.connections,
                                      value: controller.connectionsText },
                                    { kind: "expiry", title: Strings.current.expiration,
                                      value: controller.expiryDateText },
                                    { kind: "trial", title: Strings.current.trial, value: controller.trialText }
                                ]

                                AccountInfoCard {
                                    required property var modelData

                                    Layout.preferredWidth: panel.cardWidth
                                    Layout.preferredHeight: panel.cardWidth / sizes.cardAspectRatio(panel.columns)
                                    kind: modelData.kind
                                    title: modelData.title
                                    value: modelData.value
                                    themeColor: controller.themeColor
                                    iconSize: sizes.infoIconSize
                                    titleSize: sizes.cardTitleSize
                                    valueSize: sizes.cardValueSize
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
