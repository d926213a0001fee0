import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// The fixed bar above the home list: the provider's logo and the main navigation, which scrolls
// sideways with arrows when the window is narrow.
RowLayout {
    id: bar

    property string logoUrl: ""
    property real scale: 1
    property color accentColor: "#FF6D0B07"
    property string homeText: "Home"

    signal navigate(string destination)

    spacing: 24

    Item {
        Layout.preferredWidth: 84 * bar.scale
        Layout.preferredHeight: 46 * bar.scale

        Image {
            // Its own condition, not `visible`: that also turns false while the page is covered.
            readonly property bool wanted: logo.failed || bar.logoUrl === ""

            objectName: "homeProductLogo"
            anchors.fill: parent
            visible: wanted
            // Decoded off the UI thread, and only when wanted: building the page does not wait for it.
            source: wanted ? "qrc:/assets/images/login_logo.png" : ""
            fillMode: Image.PreserveAspectFit
            sourceSize.width: Math.ceil(width)
            sourceSize.height: Math.ceil(height)
            asynchronous: true
        }
        NetworkImage {
            id: logo

            anchors.fill: parent
            visible: bar.logoUrl !== ""
            url: bar.logoUrl
            fillMode: Image.PreserveAspectFit
        }
    }

    HorizontalScrollArrows {
        Layout.fillWidth: true

        list: Component {
            ListView {
                orientation: ListView.Horizontal
                height: 48 * bar.scale
                spacing: 12
                clip: true
                interactive: contentWidth > width
                boundsBehavior: Flickable.StopAtBounds
                model: [
                    { "name": "home", "icon": "home", "label": bar.homeText },
                    { "name": "live", "icon": "television", "label": Strings.current.live },
                    { "name": "movies", "icon": "movie", "label": Strings.current.movies },
                    { "name": "series", "icon": "library", "label": Strings.current.series }
                ]
                delegate: AbstractButton {
                    id: navButton

                    required property var modelData

                    objectName: "nav_" + modelData.name
                    height: ListView.view.height
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    text: modelData.label
                    onClicked: bar.navigate(modelData.name)

                    readonly property bool selected: modelData.name === "home"

                    background: GlassSurface {
                        cornerRadius: 14
                        selected: navButton.selected || navButton.visualFocus
                        accentColor: bar.accentColor
                    }
                    contentItem: Row {
                        spacing: 8
                        leftPadding: 14
                        rightPadding: 14

                        HomeIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: navButton.modelData.icon
                            size: 20
                            color: navButton.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: navButton.text
                            textFormat: Text.PlainText
                            color: navButton.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 16 * bar.scale
                        }
                    }
                }
            }
        }
    }
}
