import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Core

// The root view: dark theme, text direction of the current language, the navigation stack and notices.
Item {
    id: root

    anchors.fill: parent

    Material.theme: Material.Dark
    Material.accent: "#BED862"
    Material.primary: "#BED862"
    Material.background: "#101010"

    LayoutMirroring.enabled: AppLanguage.rightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        color: root.Material.background

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }

    StackView {
        id: stack

        objectName: "navigationStack"
        anchors.fill: parent
        // The page on top takes the keyboard through the stack: without it no page key reaches a page.
        focus: true

        // The stack may already hold pages when the view starts; StackView takes addresses as text.
        Component.onCompleted: {
            for (const page of Navigator.pageList())
                stack.push(String(page.url), page.properties, StackView.Immediate)
        }

        Connections {
            target: Navigator

            function onPushed(pageId, url, properties) {
                stack.push(String(url), properties)
            }
            function onReplaced(pageId, url, properties) {
                stack.replace(String(url), properties)
            }
            function onReset(pageId, url, properties) {
                stack.replace(null, String(url), properties)
            }
            function onPopped(pageId) {
                stack.pop()
            }
        }
    }

    NoticeBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
