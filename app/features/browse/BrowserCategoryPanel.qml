import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// A browser's category column: the four built-in entries, then the provider's categories in a list
// that builds entries only for the visible part.
Item {
    id: root

    property color accent
    property var builtInLabels: []
    property var categories: []
    property int systemCategory: 0
    property string heldCategoryId
    readonly property var builtInIcons: ["filmstrip", "new-box", "heart", "eye"]

    signal systemChosen(int category)
    signal providerChosen(string categoryId, string categoryName)

    component CategoryEntry: Rectangle {
        id: entry
        property string label
        property string icon
        property bool selected
        property color accent
        signal tapped()

        height: 44
        radius: 12
        color: selected ? accent : Qt.rgba(1, 1, 1, 0.06)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 10
            AppIcon {
                icon: entry.icon
                size: 18
                color: entry.selected ? "black" : Qt.rgba(1, 1, 1, 0.7)
            }
            Label {
                Layout.fillWidth: true
                text: entry.label
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: entry.selected ? "black" : "white"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: entry.tapped()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.bottomMargin: 16
        spacing: 8

        Label {
            text: Strings.current.categories
            font.weight: Font.Bold
            opacity: 0.8
        }

        Repeater {
            model: 4
            CategoryEntry {
                required property int index
                objectName: "category_builtin_" + index
                Layout.fillWidth: true
                label: root.builtInLabels[index] ?? ""
                icon: root.builtInIcons[index]
                selected: root.systemCategory === index
                accent: root.accent
                onTapped: root.systemChosen(index)
            }
        }

        ListView {
            objectName: "providerCategories"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: root.categories
            boundsBehavior: Flickable.StopAtBounds
            delegate: CategoryEntry {
                required property int index
                required property var modelData
                objectName: "category_" + modelData.categoryId
                width: ListView.view.width
                label: modelData.categoryName
                icon: "folder"
                selected: root.systemCategory === 4 && root.heldCategoryId === modelData.categoryId
                accent: root.accent
                onTapped: root.providerChosen(modelData.categoryId, modelData.categoryName)
            }
        }
    }
}
