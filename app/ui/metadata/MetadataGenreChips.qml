import QtQuick
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// One chip per genre of the details, wrapping in the text direction. A genre with a numeric id opens
// its collection page; the others do nothing when tapped.
Flow {
    id: root

    property var details
    property string mediaType: "movie"
    property color accent: "#CDAE50"
    property bool compact: false

    signal genreActivated(int genreId, string name)

    spacing: 10
    onGenreActivated: (genreId, name) => {
        if (typeof CollectionPages !== "undefined")
            CollectionPages.openGenre(genreId, name, root.mediaType, root.accent)
    }

    MetadataDetailsView {
        id: view

        details: root.details
    }

    Repeater {
        model: view.genreChips

        DetailInfoChip {
            required property var modelData
            required property int index

            objectName: "genreChip" + index
            label: modelData.name
            icon: "filmstrip"
            iconColor: root.accent
            compact: root.compact
            tapAction: modelData.tappable ? () => root.genreActivated(modelData.genreId, modelData.name) : null
        }
    }
}
