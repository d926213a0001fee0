import QtQuick
import QtQuick.Controls

// Base of every screen on the navigation stack; the navigator hands each page its id.
Page {
    id: page

    property int pageId: 0
    // What the page keys do (Escape, Backspace, Alt+Left, the Back key): a page that can be left by the
    // keyboard sets it; it returns false when the page stays.
    property var backAction: null
    // The band at the bottom that the app's notice bar covers while it shows (24 px margin, one line at
    // 48 px): a page whose main action sits at the bottom keeps it above this band.
    readonly property real noticeSpace: 72
    // Part of the page is still being built between frames: what it will show there cannot be clicked yet.
    property bool building: false

    background: null

    Keys.onPressed: event => {
        if (!page.backAction)
            return
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        const back = (plain && (event.key === Qt.Key_Escape || event.key === Qt.Key_Backspace
                                || event.key === Qt.Key_Back))
                || (event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier)
        if (back)
            event.accepted = page.backAction() !== false
    }
}
