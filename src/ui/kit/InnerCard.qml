import QtQuick
import Kolvexa.Kit

// A flat card: a fill with a soft hairline rim. Children go inside.
RoundedSurface {
    property color fill: Theme.innerCard

    color: fill
    borderColor: Theme.borderSoft
    borderWidth: 1
}
