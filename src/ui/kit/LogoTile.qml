import QtQuick
import Kolvexa.Kit

// The application's logo on its rounded tile.
VectorPicture {
    property real size: 34

    width: size
    height: size
    source: ":/kolvexa/images/logo/logomark.svg"
    fillMode: VectorPicture.Crop
    mask: VectorPicture.RoundedRect
    cornerRadius: size * 0.225
    Accessible.ignored: true
}
