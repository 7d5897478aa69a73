import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The open-source components and their licence texts; a licence page is read when its row is
// made, the image's further packages on request.
GenericSubViewAreaWindow {
    id: root
    objectName: "about"

    readonly property var licences: (CoreControllers.service ? CoreControllers.service.legalLicenseInfoController : undefined) ?? null
    readonly property bool fullyFetched: (licences ? licences.is_merged_view_model_fully_fetched : undefined) ?? true
    property alias list: root.contentArea

    header.text: qsTr("T_About_Legal_Information", "hd#About/ Legal Information")
    footerApplyButton.visible: false
    footerCancelButton.isHighLighted: true
    footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)

    contentArea.model: licences ? licences.merged_view_model : null
    contentArea.delegate: Text {
        width: ListView.view.width - 60
        x: 30
        bottomPadding: 20
        wrapMode: Text.Wrap
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeSmall
        color: AppStyle.componentTextColor
        // A licence text is read each time its row is made, and held only by the row.
        Component.onCompleted: {
            const row = model.display
            text = row.displayTextHeader + "\n\n"
                   + (row.isLazyFetch ? root.licences.ReadTextFiles(row.infoMap.licenseFilePaths) : row.displayText)
        }
    }
    contentArea.footer: Item {
        width: root.width
        height: moreButton.visible ? 80 : 0
        Image {
            id: moreButton
            objectName: "aboutFetchAll"
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: !root.fullyFetched
            source: "qrc:/core/assets/images/down-triangle.svg"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    moreButton.visible = false
                    if (root.licences) root.licences.FetchAllThirdPartyComponentInfo()
                }
            }
        }
    }
}
