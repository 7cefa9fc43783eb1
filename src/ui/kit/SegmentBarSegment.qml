import QtQuick

// One segment of a SegmentBar as the bar's layout model describes it; the bar draws it.
Item {
    required property string itemId
    required property var item
    required property real offset
    required property real length
    required property string timeState
}
