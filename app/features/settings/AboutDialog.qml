import QtQuick
import QtQuick.Controls
import Corvane.Metadata

// The product's name and the metadata attribution.
Dialog {
    id: root

    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    title: "Corvane"
    width: Math.min(parent ? parent.width - 48 : 460, 460)

    background: Rectangle {
        color: "#FF151515"
        radius: 18
    }
    header: Label {
        padding: 20
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font.bold: true
        font.pixelSize: 20
    }
    contentItem: TmdbAttribution {}
    // The button row on the dialog's own colour, not the theme's dialog colour.
    footer: DialogButtonBox {
        objectName: "aboutButtons"
        standardButtons: Dialog.Close
        background: Item {}
    }
}
