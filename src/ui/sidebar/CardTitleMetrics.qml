import QtQuick

// The measures of the narrow sidebar's card title at one size.
FontMetrics {
    property int size: 11

    font.pixelSize: size
    font.weight: Font.DemiBold
}
