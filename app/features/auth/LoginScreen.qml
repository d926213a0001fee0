import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Auth

// The sign-in form: a brand panel beside (or above) the card with the four fields and the Login button.
ScreenPage {
    id: page

    // Sizes follow the window width, from 1.0 up to 1.5 times their base.
    readonly property real s: Math.min(Math.max(width / 1440, 1.0), 1.5)
    readonly property bool wide: width >= 1000
    readonly property color accent: "#6D0B07"

    LoginController {
        id: controller

        pageId: page.pageId
    }

    Component.onCompleted: {
        nameField.forceActiveFocus()
        if (pageId > 0)
            controller.start()
    }

    // One line of the form; confirming it moves on or signs in.
    component LoginTextField: TextField {
        property Item next: null

        width: parent ? parent.width : implicitWidth
        enabled: !controller.loading
        color: "white"
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
        selectByMouse: true
        font.pixelSize: 15 * page.s
        passwordCharacter: "•"
        onAccepted: {
            if (next)
                next.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#0C0C0C"

        // Soft glows of the accent colour, from the top and from the bottom.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(page.accent.r, page.accent.g, page.accent.b, 0.45) }
                GradientStop { position: 0.45; color: "transparent" }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.55; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(page.accent.r, page.accent.g, page.accent.b, 0.25) }
            }
        }
    }

    Flickable {
        id: scroller

        readonly property real margin: 32 * page.s

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, content.height + 2 * margin)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: content

            width: Math.min(scroller.width - 2 * scroller.margin, 1080 * page.s)
            height: arrangement.height
            x: (scroller.width - width) / 2
            y: Math.max(scroller.margin, (scroller.contentHeight - height) / 2)

            // Brand panel and form card keep their places left to right in either language.
            Grid {
                id: arrangement

                anchors.horizontalCenter: parent.horizontalCenter
                columns: page.wide ? 2 : 1
                columnSpacing: 80 * page.s
                rowSpacing: 32
                horizontalItemAlignment: Grid.AlignHCenter
                verticalItemAlignment: Grid.AlignVCenter
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Column {
                    id: brandPanel

                    spacing: 12 * page.s

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 300 * page.s
                        height: 174 * page.s
                        source: "qrc:/assets/images/login_logo.png"
                        fillMode: Image.PreserveAspectFit
                        sourceSize.width: width
                        sourceSize.height: height
                        // Decoded off the UI thread: the page's first frame does not wait for the picture.
                        asynchronous: true
                        Accessible.name: "Corvane"
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Corvane"
                        color: "white"
                        font.pixelSize: 40 * page.s
                        font.weight: Font.Bold
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: controller.tagLine
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 18 * page.s
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 56 * page.s
                        height: 4 * page.s
                        radius: height / 2
                        color: page.accent
                    }
                }

                GlassSurface {
                    id: formCard

                    readonly property real padding: 28 * page.s

                    width: 440 * page.s
                    height: form.height + 2 * padding
                    cornerRadius: 20 * page.s
                    hasFill: true
                    fillColor: Qt.rgba(0.08, 0.08, 0.08, 0.85)
                    // The form itself reads in the language's direction.
                    LayoutMirroring.enabled: AppLanguage.rightToLeft
                    LayoutMirroring.childrenInherit: true

                    Column {
                        id: form

                        x: formCard.padding
                        y: formCard.padding
                        width: formCard.width - 2 * formCard.padding
                        spacing: 16 * page.s

                        Row {
                            width: parent.width
                            spacing: 10 * page.s

                            // A person: head and shoulders.
                            Item {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24 * page.s
                                height: 24 * page.s

                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    y: 1 * page.s
                                    width: 10 * page.s
                                    height: width
                                    radius: width / 2
                                    color: "white"
                                }
                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    anchors.bottom: parent.bottom
                                    width: 20 * page.s
                                    height: 10 * page.s
                                    radius: 5 * page.s
                                    color: "white"
                                }
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Strings.current.addPlaylist
                                color: "white"
                                font.pixelSize: 18 * page.s
                                font.weight: Font.DemiBold
                            }
                        }

                        LoginTextField {
                            id: nameField
                            objectName: "loginPlaylistName"

                            placeholderText: Strings.current.playlistName
                            text: controller.playlistName
                            next: codeField
                            onTextEdited: controller.playlistName = text
                        }
                        LoginTextField {
                            id: codeField
                            objectName: "loginCode"

                            placeholderText: "URL"
                            text: controller.code
                            next: userField
                            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                            onTextEdited: controller.code = text
                        }
                        LoginTextField {
                            id: userField
                            objectName: "loginUsername"

                            placeholderText: Strings.current.username
                            text: controller.username
                            next: passwordField
                            inputMethodHints: Qt.ImhNoAutoUppercase
                            onTextEdited: controller.username = text
                        }
                        LoginTextField {
                            id: passwordField
                            objectName: "loginPassword"

                            placeholderText: Strings.current.password
                            text: controller.password
                            echoMode: TextInput.Password
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase
                            onTextEdited: controller.password = text
                            onAccepted: controller.login()
                        }

                        Button {
                            id: loginButton
                            objectName: "loginButton"

                            width: parent.width
                            height: 48 * page.s
                            enabled: !controller.loading
                            onClicked: controller.login()

                            background: Rectangle {
                                radius: 10 * page.s
                                color: page.accent
                                opacity: loginButton.enabled || controller.loading ? 1 : 0.5
                            }
                            contentItem: Item {
                                Label {
                                    anchors.centerIn: parent
                                    visible: !controller.loading
                                    text: controller.loginLabel
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pixelSize: 16 * page.s
                                    font.weight: Font.DemiBold
                                }
                                BusyIndicator {
                                    anchors.centerIn: parent
                                    width: 28 * page.s
                                    height: width
                                    visible: controller.loading
                                    running: controller.loading
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Back to the screen below; shown once playlists are saved.
    ToolButton {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 16 * page.s
        visible: controller.savedPlaylistCount > 0
        LayoutMirroring.enabled: false
        objectName: "loginBack"
        contentItem: AppIcon { icon: "arrow-left"; color: "white"; size: 24 * page.s }
        font.pixelSize: 24 * page.s
        Accessible.name: "Back"
        onClicked: controller.goBack()
    }
}
