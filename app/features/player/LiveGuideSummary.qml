import QtQuick
import QtQuick.Layouts
import Corvane.Core

// Now and up next of the live channel's guide: one highlighted row for the current entry, one for the next.
Rectangle {
    id: summary

    property var guide: null

    objectName: "liveGuideSummary"
    implicitHeight: rows.implicitHeight + 24
    radius: 14
    color: Qt.rgba(0, 0, 0, 0.55)

    component GuideRow: RowLayout {
        property string label
        property string title
        property string time
        property bool highlighted
        spacing: 10
        Text {
            Layout.preferredWidth: 96
            text: label
            textFormat: Text.PlainText
            color: highlighted ? "#BED862" : Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        Text {
            Layout.fillWidth: true
            text: title
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: highlighted ? "white" : Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 16
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            text: time
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
        }
    }

    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: 12
        spacing: 7
        GuideRow {
            Layout.fillWidth: true
            visible: summary.guide !== null && summary.guide.hasNow
            label: Strings.current._text("now_playing")
            title: summary.guide ? summary.guide.nowTitle : ""
            time: summary.guide ? summary.guide.nowTime : ""
            highlighted: true
        }
        GuideRow {
            Layout.fillWidth: true
            visible: summary.guide !== null && summary.guide.hasNext
            label: Strings.current._text("up_next")
            title: summary.guide ? summary.guide.nextTitle : ""
            time: summary.guide ? summary.guide.nextTime : ""
            highlighted: false
        }
    }
}
