import QtQuick
import Corvane.Widgets
import Corvane.Metadata

// A metadata image covering its box: nothing while it loads, an image placeholder when it fails.
NetworkImage {
    property real placeholderOpacity: 0.3

    fillMode: Image.PreserveAspectCrop
    fallback: Component {
        PosterIcon { icon: "image"; size: 28; opacityLevel: placeholderOpacity }
    }
}
