import QtQuick
import Kolvexa.Kit
import Kolvexa.Sidebar

// The sidebar when it is wide: the day at a glance with everything needed to act on it. The
// container shows it instead of the narrow strip; it keeps only the quick-add text of its own.
Item {
    id: wide

    // The quick-add field's text; it stays while the sidebar collapses and opens again.
    property string quickText: ""

    objectName: "sidebarWideView"

    // Opens, switches or closes the list of overdue (undated false) or undated work.
    function toggleList(undated: bool) {
        SidebarState.toggleList(undated)
    }
}
