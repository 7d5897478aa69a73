import QtQuick 2.15
import QtCustom 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"

// The five cap coefficients and their checksum of an optical oxygen sensor: hexadecimal fields,
// Apply only while all are filled and valid, the checksum checked before anything is stored.
GenericSubViewAreaWindow {
    id: root
    objectName: "sensorCapCoefficients"

    property string sensorUuid: ""
    property string sensorType: ""
    readonly property int coefficientMaxLength: 10
    readonly property var fieldTitles: [
        qsTr("T_K1_Coefficient", "K1 Coefficient"), qsTr("T_K2_Coefficient", "K2 Coefficient"),
        qsTr("T_K3_Coefficient", "K3 Coefficient"), qsTr("T_K4_Coefficient", "K4 Coefficient"),
        qsTr("T_K5_Coefficient", "K5 Coefficient"), qsTr("T_Coefficient_Checksum", "Coefficient Checksum")
    ]
    property var texts: ["", "", "", "", "", ""]
    property var errors: [false, false, false, false, false, false]
    readonly property bool allValid: {
        for (let i = 0; i < 6; ++i)
            if (String(texts[i]).trim() === "" || errors[i]) return false
        return true
    }

    function setText(index, text) {
        const copy = texts.slice()
        copy[index] = text
        texts = copy
    }
    function setError(index, error) {
        const copy = errors.slice()
        copy[index] = error
        errors = copy
    }
    function field(index) { return contentArea.itemAtIndex(index) }
    function apply() {
        const ctrl = sensorSettingCtrl
        if (!ctrl) return
        const t = texts
        if (!ctrl.validateCapCoeffChecksum(t[0], t[1], t[2], t[3], t[4], t[5])) {
            checksumPopup.openPopupWithMsg(qsTr("T_Checksum_mismatch_The_entered_coefficients_do_not_match_the_checksum_value_",
                                                "Checksum mismatch! The entered coefficients do not match the checksum value."))
            return
        }
        ctrl.saveCapCoefficients(sensorUuid, t[0], t[1], t[2], t[3], t[4], t[5])
        ctrl.fetchRuntimeSettings(sensorUuid, sensorType)
        if (parentStackView) parentStackView.pop()
    }

    header.text: qsTr("T_Sensor_Cap_Coefficients", "Sensor Cap Coefficients")
    footerApplyButton.enabled: allValid
    onFooterApplyClicked: apply()
    onFooterCancelClicked: if (parentStackView && parentStackView.depth <= 1) parentStackView.pop()

    contentArea.model: 6
    contentArea.delegate: GenericFormInputTextField_oneLine {
        objectName: "capField" + index
        width: root.width
        title: root.fieldTitles[index]
        maxLength: root.coefficientMaxLength
        validator: HexValidator {
            maxBytes: 4
            onHasErrorChanged: root.setError(index, hasError)
        }
        onTextChanged: root.setText(index, text)
    }

    Component.onCompleted: {
        const stored = sensorSettingCtrl ? sensorSettingCtrl.loadCapCoefficients(sensorUuid) : []
        const copy = texts.slice()
        for (let i = 0; i < 6 && i < stored.length; ++i)
            if (stored[i] !== "") copy[i] = stored[i]
        texts = copy
        for (let i = 0; i < 6; ++i) {
            const item = field(i)
            if (item && copy[i] !== "") item.contentText = copy[i]
        }
    }

    ConfirmationPopup {
        id: checksumPopup
        objectName: "checksumPopup"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        hideOkButton: true
        onOkClicked: close()
    }
}
