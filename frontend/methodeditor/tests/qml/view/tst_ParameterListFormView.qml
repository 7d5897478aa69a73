import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/tessaro/qml/Method/methodModules"

// The module form frame on its own: the Cancel guard and its popup, sections of an inline form
// and of page mode.
Item {
    id: testRoot
    width: 1024
    height: 600

    Component {
        id: inlineForm
        ParameterListFormView {
            id: frame
            anchors.fill: parent
            property alias first: first
            property alias last: last
            titleText: "Frame"
            parameterSections: [{ name: "First", target: first }, { name: "Second", target: second },
                                { name: "Last", target: last }]
            Rectangle { id: first; width: 100; height: 900 }
            Rectangle { id: second; width: 100; height: 300 }
            Rectangle { id: last; width: 100; height: 40 }
        }
    }
    Component {
        id: singleSection
        ParameterListFormView {
            anchors.fill: parent
            parameterSections: [{ name: "Only", target: only }]
            Rectangle { id: only; width: 100; height: 1500 }
        }
    }
    Component {
        id: pagedForm
        ParameterListFormView {
            anchors.fill: parent
            sectionModel: [
                { name: "Alpha", source: Qt.resolvedUrl("pages/SectionPage.qml"), controller: testRoot },
                { name: "Hidden", source: Qt.resolvedUrl("pages/SectionPage.qml"), controller: null, visible: false },
                { name: "Gamma", source: Qt.resolvedUrl("pages/SectionPage.qml"), controller: null }
            ]
        }
    }
    SignalSpy { id: applySpy; signalName: "formApplyClicked" }
    SignalSpy { id: discardSpy; signalName: "discardConfirmed" }

    TestCase {
        name: "ParameterListFormView"
        when: windowShown

        function find(item, name) {
            if (!item) return null
            if (item.objectName === name) return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = find(kids[i], name)
                if (found) return found
            }
            if (item.contentItem && item.contentItem !== item) return find(item.contentItem, name)
            return null
        }
        function make(component) {
            const frame = createTemporaryObject(component, testRoot)
            verify(frame)
            applySpy.target = frame
            discardSpy.target = frame
            applySpy.clear()
            discardSpy.clear()
            waitForRendering(frame)
            return frame
        }

        function test_cancelGuard_data() {
            return [
                { tag: "no changes leave at once", dirty: false, answer: "", applied: 0, discarded: 1 },
                { tag: "the popup's Apply applies", dirty: true, answer: "discardApply", applied: 1, discarded: 0 },
                { tag: "the popup's Cancel discards", dirty: true, answer: "discardCancel", applied: 0, discarded: 1 }
            ]
        }
        function test_cancelGuard(data) {
            const frame = make(inlineForm)
            frame.formHasUnsavedChanges = data.dirty
            mouseClick(find(frame, "formCancel"))
            const popup = frame.discardPopupRef
            if (data.dirty) {
                tryVerify(function() { return popup.opened })
                compare(discardSpy.count, 0)
                const answer = find(popup, data.answer)
                verify(answer)
                mouseClick(answer)
                tryVerify(function() { return !popup.visible })
            } else {
                verify(!popup.visible)
            }
            compare(applySpy.count, data.applied)
            compare(discardSpy.count, data.discarded)
        }

        function test_footerApplyFollowsTheForm() {
            const frame = make(inlineForm)
            const apply = find(frame, "formApply")
            verify(!apply.enabled)
            mouseClick(apply)
            compare(applySpy.count, 0)
            frame.customApplyButton.enabled = true
            mouseClick(apply)
            compare(applySpy.count, 1)
        }

        function test_aSectionNearTheEndScrollsOnlyAsFarAsTheContent() {
            const frame = make(inlineForm)
            const area = find(frame, "formArea")
            const end = area.contentHeight - area.height
            verify(frame.last.mapToItem(area.contentItem, 0, 0).y > end)
            mouseClick(find(frame, "section_2"))
            compare(frame.currentSectionIndex, 2)
            tryCompare(area, "contentY", end, 3000)
            wait(100)  // and stays there
            compare(area.contentY, end)
            const index = frame.currentSectionIndex
            frame.scrollToSection(7)
            compare(frame.currentSectionIndex, index)
            mouseClick(find(frame, "section_0"))
            tryCompare(area, "contentY", 0, 3000)
            compare(frame.currentSectionIndex, 0)
        }

        function test_oneSectionNeverChangesTheIndex() {
            const frame = make(singleSection)
            const area = find(frame, "formArea")
            area.contentY = 600
            area.contentY = 900
            compare(frame.currentSectionIndex, 0)
        }

        function test_pageModeSkipsInvisibleSections() {
            const frame = make(pagedForm)
            verify(frame.pagingMode)
            compare(frame.visibleSectionIndices, [0, 2])
            verify(find(frame, "section_0"))
            verify(!find(frame, "section_1"))
            const page = find(frame, "sectionPage")
            tryVerify(function() { return page.item !== null })
            compare(page.item.sectionName, "Alpha")
            compare(page.item.sectionController, testRoot)
            compare(frame.nextVisibleSection(), 2)
            compare(frame.previousVisibleSection(), -1)
            frame.switchToSection(1)
            compare(frame.currentSectionIndex, 0)
            mouseClick(find(frame, "section_2"))
            compare(frame.currentSectionIndex, 2)
            tryCompare(page.item, "sectionName", "Gamma")
            compare(frame.previousVisibleSection(), 0)
            compare(frame.nextVisibleSection(), -1)
            compare(frame.formWidth, page.width)
        }
    }
}
