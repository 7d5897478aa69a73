import QtQuick 2.15
import QtQml.Models 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The printout header of the reports: company name, three address lines and the logo found on
// a USB stick.
GenericSubViewAreaWindow {
    id: root
    objectName: "printHeaderImportView"

    readonly property var controller: CoreControllers.printHeaderImport
    readonly property var holder: controller ? controller.printHeaderImportAdpater : null
    readonly property var headerModel: controller ? controller.printHeaderImportModel : null
    readonly property string viewTitle: qsTr("T_Printout_header", "hd#Printout header")
    readonly property bool logoUnknown: !holder || (holder.logoName === "" && holder.logoFormat === "" && holder.logoSize === "")
    readonly property string logoInfo: {
        if (logoUnknown)
            return qsTr("T_Logo_not_found", "Logo not found") + "\n" + qsTr("T_Check_manual_for_import_", "Check manual for import.")
        let lines = qsTr("T_File", "File") + ": " + holder.logoName + "\n"
                  + qsTr("T_Format", "Format") + ": " + holder.logoFormat + "\n"
                  + qsTr("T_Size", "Size") + ": " + holder.logoSize
        if (holder.isUSBFound)
            lines += "\n" + qsTr("T_Path", "Path") + ": " + holder.logoPath
        return lines
    }
    // The form has its row once the saved header was read; before that there is nothing to edit.
    property int headerRows: headerModel ? headerModel.rowCount() : 0
    property alias infoPopup: info
    property alias errorPopup: error

    header.text: viewTitle
    footerApplyButton.text: qsTr("T_Apply", "btn#Apply")
    footerApplyButton.enabled: controller !== null && headerRows > 0
    footerCancelButton.text: qsTr("T_Cancel", "btn#Cancel")
    onFooterApplyClicked: apply()
    onFooterCancelClicked: if (mainStackView) mainStackView.clear()

    function rowValue(role) {
        if (!headerModel || headerModel.rowCount() < 1)
            return ""
        const value = headerModel.data(headerModel.index(0, 0), role)
        return value !== undefined ? value : ""
    }
    function apply() {
        if (!controller || !holder || headerRows < 1)
            return
        holder.companyName = company.contentText
        holder.addressLine_1 = line1.contentText
        holder.addressLine_2 = line2.contentText
        holder.addressLine_3 = line3.contentText
        const texts = controller.importHeader()
        const logo = controller.importHeaderLogo()
        const failures = []
        if (!texts.status)
            failures.push(texts.msg)
        if (!logo.status)
            failures.push(logo.msg)
        if (failures.length > 0)
            error.openPopup(AppStyle.iconPath.iconError, failures.join("\n"))
        else
            info.openPopup(AppStyle.iconPath.iconInfoSameSizeAsError, qsTr("T_Import_successful", "Import successful"))
    }

    contentArea.model: ObjectModel {
        Item {
            objectName: "logoBox"
            x: 20
            width: root.width - 40
            // Grows with a path line that wraps, so nothing is cut.
            height: logoTitle.height + 8 + Math.max(logoFrame.height, logoText.implicitHeight)
            SingleLineText {
                id: logoTitle
                fullText: qsTr("T_Logo", "drodoti#Logo")
            }
            Rectangle {
                id: logoFrame
                anchors.top: logoTitle.bottom
                anchors.topMargin: 8
                width: 260
                height: 130
                border.color: AppStyle.componentActiveColor
                Image {
                    objectName: "logoImage"
                    anchors.fill: parent
                    anchors.margins: 4
                    fillMode: Image.PreserveAspectFit
                    cache: false
                    source: root.holder && root.holder.logoFullPath !== "" ? "file://" + root.holder.logoFullPath : ""
                }
            }
            StoredText {
                id: logoText
                objectName: "logoInfo"
                anchors.left: logoFrame.right
                anchors.leftMargin: 30
                anchors.top: logoFrame.top
                width: parent.width - logoFrame.width - 30
                storedText: root.logoInfo
                longestShown: 2000
                font.family: AppStyle.componentFontFamily
                font.pixelSize: AppStyle.componentPixelSizeStd
                color: AppStyle.componentTextColor
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
        }
        GenericFormInputTextField {
            id: company
            objectName: "companyName"
            x: 20
            width: root.width - 40
            maxLength: 60
            title: qsTr("T_Company_name_", "Company name:")
            titleView: qsTr("T_Enter_Company_name_", "Enter company name:")
            viewName: root.viewTitle
            visible: root.headerRows > 0
            height: visible ? implicitHeight : 0
            contentText: root.headerRows > 0 ? root.rowValue(258) : ""
        }
        GenericFormInputTextField {
            id: line1
            objectName: "addressLine1"
            x: 20
            width: root.width - 40
            maxLength: 60
            title: qsTr("T_Address_line_1_", "Address line 1:")
            titleView: qsTr("T_Enter_Address_", "Enter Address:")
            viewName: root.viewTitle
            visible: root.headerRows > 0
            height: visible ? implicitHeight : 0
            contentText: root.headerRows > 0 ? root.rowValue(259) : ""
        }
        GenericFormInputTextField {
            id: line2
            objectName: "addressLine2"
            x: 20
            width: root.width - 40
            maxLength: 60
            title: qsTr("T_Address_line_2_", "Address line 2:")
            titleView: qsTr("T_Enter_Address_", "Enter Address:")
            viewName: root.viewTitle
            visible: root.headerRows > 0
            height: visible ? implicitHeight : 0
            contentText: root.headerRows > 0 ? root.rowValue(260) : ""
        }
        GenericFormInputTextField {
            id: line3
            objectName: "addressLine3"
            x: 20
            width: root.width - 40
            maxLength: 60
            title: qsTr("T_Address_line_3_", "Address line 3:")
            titleView: qsTr("T_Enter_Address_", "Enter Address:")
            viewName: root.viewTitle
            visible: root.headerRows > 0
            height: visible ? implicitHeight : 0
            contentText: root.headerRows > 0 ? root.rowValue(261) : ""
        }
    }

    Connections {
        target: root.headerModel
        ignoreUnknownSignals: true
        function onModelReset() { root.headerRows = root.headerModel.rowCount() }
    }

    ConfirmationPopup {
        id: info
        objectName: "printHeaderInfo"
        hideCancelButton: true
    }
    ConfirmationPopup {
        id: error
        objectName: "printHeaderError"
        hideCancelButton: true
    }

    Component.onCompleted: if (controller) controller.loadHeaderLogo()
}
