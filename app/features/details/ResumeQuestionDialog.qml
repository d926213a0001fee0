import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Features.Details

// "Continue watching?": Start Over, Continue, or dismissed by a tap outside or Esc.
Popup {
    id: root

    property string movieName
    property color accent
    property color continueTextColour: "black"
    signal answered(int answer)

    property bool answeredOnce: false

    objectName: "resumeQuestion"
    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.min(460, parent ? parent.width - 48 : 460)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 22
    background: Rectangle { radius: 18; color: "#111114" }

    onAboutToShow: answeredOnce = false
    onClosed: if (!answeredOnce) root.answered(MovieDetailsController.Dismissed)

    function answer(value) {
        answeredOnce = true
        close()
        root.answered(value)
    }

    contentItem: ColumnLayout {
        spacing: 14
        Label {
            text: Strings.current.continueWatchingQuestion
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: Strings.current.continueWatchingMovieMessage(root.movieName)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10
            Button {
                objectName: "resumeStartOver"
                flat: true
                text: Strings.current.startOver
                onClicked: root.answer(MovieDetailsController.StartOver)
            }
            Button {
                objectName: "resumeContinue"
                text: Strings.current.continueText
                palette.button: root.accent
                palette.buttonText: root.continueTextColour
                onClicked: root.answer(MovieDetailsController.Continue)
            }
        }
    }
}
