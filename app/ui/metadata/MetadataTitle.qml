import QtQuick
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// A title as text (at most 3 lines), or as the title's logo when one is given: a box 2.4 times the
// font size high (64 to 108) with the logo fitted inside at the start side. The text stands in the box
// while the logo loads and when it fails.
Item {
    id: root

    property string title: ""
    property string logoUrl: ""
    property real fontSize: 30
    property int fontWeight: Font.Normal
    property real lineHeight: 1
    property color color: "white"

    readonly property bool showsLogo: logoUrl !== "" && logo.status === Image.Ready

    implicitWidth: titleText.implicitWidth
    implicitHeight: logoUrl !== "" ? MetadataRules.logoBoxHeight(fontSize) : titleText.implicitHeight

    NetworkImage {
        id: logo

        objectName: "titleLogo"
        anchors.fill: parent
        visible: root.showsLogo
        url: root.logoUrl
        horizontalAlignment: AppLanguage.rightToLeft ? Image.AlignRight : Image.AlignLeft
        Accessible.role: Accessible.Graphic
        Accessible.name: root.title
    }

    Text {
        id: titleText

        objectName: "titleText"
        width: parent.width
        anchors.verticalCenter: root.logoUrl !== "" ? parent.verticalCenter : undefined
        visible: !root.showsLogo
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: root.color
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        lineHeight: root.lineHeight
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
