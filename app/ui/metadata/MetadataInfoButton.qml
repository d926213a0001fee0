import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// The "More information" chip: opens a sheet with everything the metadata knows about the title.
DetailInfoChip {
    id: root

    property var details
    property color accent: "#CDAE50"

    function openSheet() {
        const sheet = sheetComponent.createObject(Overlay.overlay, { details: root.details, accent: root.accent })
        sheet.closed.connect(sheet.destroy)
        sheet.open()
        return sheet
    }

    icon: "information-outline"
    iconColor: accent
    label: view.moreInformationLabel
    tapAction: () => root.openSheet()

    MetadataDetailsView {
        id: view

        details: root.details
        languageCode: Strings.current.languageCode
    }

    Component {
        id: sheetComponent

        MetadataInfoSheet {}
    }
}
