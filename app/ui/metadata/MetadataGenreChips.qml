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

    // The chips side by side on one line; a caller sizes the block to it (up to its own width) so the
    // genres share a line with the chips around them instead of taking a line of their own.
    readonly property real oneLineWidth: {
        let total = 0
        for (let i = 0; i < chips.count; ++i) {
            const chip = chips.itemAt(i)
            if (chip)
                total += chip.implicitWidth + (i > 0 ? spacing : 0)
        }
        return total
    }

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
        id: chips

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
