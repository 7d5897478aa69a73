import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The brand's support contacts.
GenericSubViewAreaWindow {
    id: root
    objectName: "technicalSupport"

    readonly property var support: CoreControllers.serviceSupportInfo
    property alias brandText: brand
    property alias telephoneText: telephone
    property alias emailText: email

    header.text: qsTr("T_Technical_support_direct_contact", "hd#Technical support")
    footerApplyButton.visible: false
    footerCancelButton.isHighLighted: true
    footerCancelButton.text: qsTr("T_Back", "Back")
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)

    Column {
        anchors.top: root.header.bottom
        anchors.topMargin: 20
        x: 40
        width: root.width - 80
        spacing: 16
        StoredText {
            id: brand
            width: parent.width
            elide: Text.ElideRight
            storedText: (root.support ? root.support.brandName : undefined) ?? ""
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeBig
            color: AppStyle.componentTextColor
        }
        StoredText {
            id: telephone
            storedText: "Tel:      " + ((root.support ? root.support.telephone : undefined) ?? "")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
        StoredText {
            id: email
            storedText: "E: " + ((root.support ? root.support.email : undefined) ?? "")
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
    }
}
