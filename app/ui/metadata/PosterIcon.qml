import QtQuick

// A placeholder glyph centred in its parent, white at 38 %.
Text {
    property string glyph: ""
    property real size: 44
    property real opacityLevel: 0.38

    anchors.centerIn: parent
    text: glyph
    color: Qt.rgba(1, 1, 1, opacityLevel)
    font.pixelSize: size
    Accessible.ignored: true
}
