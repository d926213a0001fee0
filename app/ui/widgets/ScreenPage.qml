import QtQuick
import QtQuick.Controls

// Base of every screen on the navigation stack; the navigator hands each page its id.
Page {
    property int pageId: 0

    background: null
}
