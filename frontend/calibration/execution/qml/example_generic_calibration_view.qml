import QtQuick 2.15
import QtQml.Models 2.15
import korvane.standard.style 1.0

// An example parameter page, loaded by nothing: the generic view walked through its states by
// its own footer, without a controller. A real page binds `state` to its controller instead.
GenericCalibrationView {
    id: root
    objectName: "exampleGenericCalibrationView"

    headerText: qsTr("T_Calibration", "btntab#Calibration")
    state: "STATE_IDLE"
    statusMessage: state

    contentAreaDetailsListViewModel: ObjectModel {
        Text {
            objectName: "exampleState"
            width: 500
            text: root.state
            font.family: AppStyle.componentFontFamily
            font.pixelSize: AppStyle.componentPixelSizeStd
            color: AppStyle.componentTextColor
        }
    }

    onFooterStartClicked: state = "STATE_INITIALIZED"
    onFooterNextClicked: state = "STATE_STEP_COMPLETED"
    onFooterRepeatClicked: state = "STATE_INITIALIZED"
    onFooterRetryClicked: state = "STATE_INITIALIZED"
    onFooterCancelClicked: state = "STATE_IDLE"
    onFooterBackClicked: if (navigationCompRef) navigationCompRef.pop()
}
