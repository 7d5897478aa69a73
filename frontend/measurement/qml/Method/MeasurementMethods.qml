import QtQuick 2.15
import QtQuick.Controls 2.15
import korvane.standard.style 1.0
import Korvane.Tessaro 1.0
import "qrc:/core/components"
import "qrc:/tessaro/qml/Method"

// The measurement methods: start one, show its information or settings, reach its additional
// functions, or add a method in the method editor.
BaseView {
    id: root
    objectName: "measurementMethods"
    property Item parentStackView: null
    property StackView mainStackView: null

    readonly property var methodModel: typeof _methodSettingModel !== "undefined" ? _methodSettingModel : null
    readonly property var session: typeof _sessionManager !== "undefined" ? _sessionManager : null
    readonly property var ridUridSettings: typeof _RidUridMethodSettingController !== "undefined"
                                           ? _RidUridMethodSettingController : null

    function reloadDashboard() {
        if (typeof mainLoader !== "undefined" && typeof dashboardViewComponent !== "undefined") {
            mainLoader.sourceComponent = undefined
            mainLoader.sourceComponent = dashboardViewComponent
        }
        if (typeof mainApplicationWindow !== "undefined") mainApplicationWindow.typeOfCalibration = ""
    }

    function startMethod(type, uuid, name) {
        if (session) session.setActiveMethodAndUpdateSettings(type, uuid, name)
        if (type === "OUR_SOUR" && ridUridSettings) ridUridSettings.setRidUridMethodDefaultSettings(uuid)
        reloadDashboard()
    }

    function openEditor(methodId, methodName, readOnly) {
        if (!parentStackView) {
            console.warn("MeasurementMethods: parentStackView missing, cannot open editor")
            return
        }
        const editor = typeof TessaroControllers !== "undefined" && TessaroControllers ? TessaroControllers.methodEditor : null
        if (!editor) {
            console.warn("MeasurementMethods: methodEditorController not available")
            return
        }
        const mode = methodId === "" ? MethodEditorController.Add
                                     : (readOnly ? MethodEditorController.ViewOnly : MethodEditorController.Edit)
        if (mode === MethodEditorController.Add) {
            editor.editorMode = mode
            editor.resetEditorState()
        }
        parentStackView.push("qrc:/tessaro/qml/Method/MethodEditorView.qml", {
            "parentStackView": parentStackView, "mainStackView": mainStackView, "editorMode": mode,
            "methodTitleHint": methodName, "methodIdToLoad": methodId })
    }

    function showInformation(type, uuid) {
        switch (type) {
        case "LYR_Check":
            infoPopup.openPopupWithMsg(qsTr("T_Info_LYRCheck_With_the_LYR_check_you_can_easily_determine_whether_the_LYR_oxygen_sensor_needs_to_be_cleaned_or_calibrated",
                                            "With the LYR check, you can easily determine whether the LYR oxygen sensor needs to be cleaned or calibrated."))
            break
        case "Free_Measurement":
            infoPopup.openPopupWithMsg(qsTr("T_The_Free_Measurement_Mode_is_stored_as_the_default_standard_method_in_the_tessaro",
                                            "The \"Free Measurement Mode\" is stored as the default standard method in the tessaro"))
            break
        case "OUR_SOUR":
            if (ridUridSettings) ridUridSettings.setRidUridMethodDefaultSettings(uuid)
            if (parentStackView)
                parentStackView.push("qrc:/tessaro/qml/Calibration/CalibrationSettings.qml", {
                    "isMethodSettings": true, "sensorTypeIndex": type, "mainStackView": parentStackView })
            break
        case "GENERIC":
            openEditor(uuid, "", false)
            break
        }
    }

    // Methods another client or an import made or changed since the last read.
    Component.onCompleted: if (methodModel) methodModel.refreshMethodList()

    SubViewHeader {
        id: header
        objectName: "methodsHeader"
        width: parent.width
        text: qsTr("T_Measurement_methods", "hd#Measurement methods")
        enableHeaderButtons: true
        addButton.iconSource: "qrc:/core/assets/images/SystemSlider/add.svg"
        Connections {
            target: header.addButton
            function onClicked() { root.openEditor("", qsTr("T_New_Method", "New Method"), false) }
        }
    }

    ListView {
        id: list
        objectName: "methodList"
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        model: root.methodModel
        delegate: MethodListRow {
            objectName: "methodRow_" + index
            width: list.width
            label: model.displayName
            rightIcon: model.icon
            showMiddle: model.isEditable
            onStartClicked: root.startMethod(model.methodType, model.methodUuid, model.displayName)
            onRightClicked: root.showInformation(model.methodType, model.methodUuid)
            onMiddleClicked: {
                if (!root.parentStackView) return
                root.parentStackView.push("qrc:/tessaro/qml/Method/AdditionalFunctionsMethod.qml", {
                    "parentViewRef": root, "parentStackView": root.parentStackView,
                    "mainStackView": root.mainStackView, "methodUUID": model.methodUuid,
                    "methodName": model.displayName, "isPredefinedMethod": model.isPredefined,
                    "isGenericMethod": model.methodType === "GENERIC" })
            }
        }
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 11
        GenericSubViewFooterHighlightableButton {
            objectName: "backButton"
            isHighLighted: true
            text: qsTr("T_Back", "btnbar#Back")
            onClicked: root.reloadDashboard()
        }
    }

    ConfirmationPopup {
        id: infoPopup
        objectName: "methodInfoPopup"
        imageSource: AppStyle.iconPath.iconInfoSameSizeAsError
        hideCancelButton: true
        onOkClicked: close()
    }
}
