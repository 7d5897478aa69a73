import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The QR code that leads to the user manual, beside a picture of the manual.
GenericSubViewAreaWindow {
    id: root
    objectName: "manual"

    readonly property string qrCodePath: (CoreControllers.serviceSupportInfo ? CoreControllers.serviceSupportInfo.qrCodePath : undefined) ?? ""
    property alias qrImage: qr

    header.text: qsTr("T_Manual_ex", "hd#External link to the user manual")
    footerApplyButton.visible: false
    footerCancelButton.isHighLighted: true
    footerCancelButton.text: qsTr("T_Back", "btnbar#Back")
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)

    Row {
        anchors.top: root.header.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 60
        Image {
            id: qr
            objectName: "manualQrCode"
            width: 260
            height: 260
            sourceSize: Qt.size(260, 260)
            fillMode: Image.PreserveAspectFit
            source: root.qrCodePath !== "" ? "file://" + root.qrCodePath
                                           : "qrc:/core/assets/images/SystemSlider/qrCode.svg"
        }
        Image {
            width: 200
            height: 260
            sourceSize: Qt.size(200, 260)
            fillMode: Image.PreserveAspectFit
            source: "qrc:/core/assets/images/SystemSlider/Manual_sys.svg"
        }
    }
}
