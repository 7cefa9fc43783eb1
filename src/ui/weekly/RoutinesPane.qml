pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Weekly

// The pane of routines and goals: the overview (goals) and the routines table, one tab at a
// time. The chosen tab outlives the pane in the window model; the open editor and the typed
// title live as long as the pane.
ColumnLayout {
    id: pane

    readonly property RoutinesPaneModel model: routines

    spacing: 12

    RoutinesPaneModel {
        id: routines
        objectName: "routinesPaneModel"
        state: AppState
        texts: Texts.source
    }

    ColumnLayout {
        objectName: "routinesHeader"
        Layout.fillWidth: true
        Layout.topMargin: 14
        spacing: 6

        Text {
            objectName: "routinesPaneTitle"
            Layout.fillWidth: true
            text: Texts.L("nav.routines")
            font.pixelSize: 34
            font.bold: true
            font.letterSpacing: -0.4
            color: Theme.ink
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            objectName: "routinesPaneSubtitle"
            Layout.fillWidth: true
            text: MainWindowModel.routinesTab === "routines" ? Texts.L("routines.subtitle")
                                                             : Texts.L("routinesPane.overview.subtitle")
            font.pixelSize: 15
            color: Theme.inkDim
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }

    // Brings the part of the current tab that `target` names to the top of the page, as far as
    // the page scrolls: on the overview a section ("goals", "progress"), on the routines tab a
    // routine's row. A name of nothing on the tab scrolls nothing.
    function scrollTo(target: string) {
        let part = null
        if (MainWindowModel.routinesTab === "overview")
            part = target === "goals" ? goalsPart : target === "progress" ? progressPart : null
        else
            part = pane.findNamed(routinesPart, "routineRow." + target)
        if (!part)
            return
        const top = part.mapToItem(page, 0, 0).y
        scroll.contentY = Math.max(0, Math.min(top, scroll.contentHeight - scroll.height))
    }

    function findNamed(item: Item, name: string): Item {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = pane.findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // An interface test's scroll request, each time the pane comes into view: after a short wait,
    // so the page has its final height.
    Timer {
        id: scrollRequest
        objectName: "scrollRequest"
        interval: 800
        onTriggered: pane.scrollTo(MainWindowModel.scrollTarget)
    }
    function requestScroll() {
        if (pane.visible && MainWindowModel.scrollTarget !== "")
            scrollRequest.restart()
    }
    onVisibleChanged: requestScroll()
    Component.onCompleted: requestScroll()

    Row {
        objectName: "routinesTabs"
        spacing: 6

        Repeater {
            model: [
                { value: "overview", text: Texts.L("routines.tab.overview") },
                { value: "routines", text: Texts.L("routines.tab.routines") }
            ]

            T.AbstractButton {
                id: tab

                required property var modelData
                readonly property bool on: MainWindowModel.routinesTab === modelData.value

                objectName: "tab." + modelData.value
                implicitWidth: tab.implicitContentWidth + 28
                implicitHeight: 32
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.text
                Accessible.selected: on
                onClicked: MainWindowModel.routinesTab = modelData.value

                background: RoundedSurface {
                    radius: 9
                    color: tab.on ? Theme.white(0.12) : "transparent"
                    borderWidth: tab.visualFocus ? 1 : 0
                    borderColor: Theme.accent
                }
                contentItem: Text {
                    text: tab.modelData.text
                    font.pixelSize: 13
                    font.weight: tab.on ? Font.DemiBold : Font.Normal
                    color: tab.on ? Theme.ink : Theme.inkDim
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                }
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "routinesScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: page.implicitHeight

        ColumnLayout {
            id: page
            width: parent.width
            spacing: 12

            GoalsSection {
                id: goalsPart
                objectName: "goals"
                visible: MainWindowModel.routinesTab === "overview"
                Layout.fillWidth: true
            }
            ProgressSection {
                id: progressPart
                objectName: "progress"
                visible: MainWindowModel.routinesTab === "overview"
                Layout.fillWidth: true
            }
            // The add field stands above the table, not in its card.
            RowLayout {
                objectName: "routinesAddRow"
                visible: MainWindowModel.routinesTab === "routines"
                Layout.fillWidth: true
                spacing: 10

                InputField {
                    objectName: "newRoutineField"
                    Layout.fillWidth: true
                    implicitHeight: 48
                    text: routines.newTitle
                    placeholderText: Texts.L("routines.add.prompt")
                    Accessible.name: Texts.L("routines.add.prompt")
                    onTextEdited: routines.newTitle = text
                    onAccepted: routines.add()
                }
                AccentStyleButton {
                    objectName: "addRoutineButton"
                    implicitHeight: 48
                    leftPadding: 20
                    rightPadding: 20
                    font.pixelSize: 14
                    enabled: routines.canAdd
                    text: Texts.L("routines.add")
                    onClicked: routines.add()
                }
            }
            RoutinesTable {
                id: routinesPart
                objectName: "routinesTable"
                visible: MainWindowModel.routinesTab === "routines"
                Layout.fillWidth: true
                model: routines
            }
        }
    }
}
