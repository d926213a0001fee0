import QtQuick

// The metadata service's logo and its attribution notice; the notice is English in every language.
Column {
    property real noticeWidth: 360

    spacing: 10

    Image {
        objectName: "tmdbLogo"
        width: 100
        height: 28
        source: "qrc:/assets/images/tmdb_logo.png"
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        sourceSize.width: 200
        sourceSize.height: 56
    }
    Text {
        objectName: "tmdbNotice"
        width: parent.noticeWidth
        text: "This product uses the TMDB API but is not endorsed or certified by TMDB."
        color: Qt.rgba(1, 1, 1, 0.54)
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
