import QtQuick
import QtQuick.Controls
import Corvane.Widgets

ScreenPage {
}
