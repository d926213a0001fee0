import QtQuick
import QtQuick.Controls
import Corvane.Metadata

// The product's name and the metadata attribution.
Dialog {
    id: root

    modal: true
    title: "Corvane"
    standardButtons: Dialog.Close
    width: Math.min(parent ? parent.width - 48 : 460, 460)

    background: Rectangle {
        color: "#FF151515"
        radius: 18
    }
    header: Label {
        padding: 20
        text: root.title
        color: "white"
        font.bold: true
        font.pixelSize: 20
    }
    contentItem: TmdbAttribution {}
}
