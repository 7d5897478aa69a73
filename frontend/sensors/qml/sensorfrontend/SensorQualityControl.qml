import QtQuick 2.15
import SensorQualityModeType.enum 1.0
import SensorStandardQualityType.enum 1.0
import "qrc:/core/themes"

// The quality of a sensor's calibration: the standard rating's image, or the HMK gauge with its
// marker at the quality's percentage, counted from the bottom.
Rectangle {
    id: sensorQualityControl
    objectName: "sensorQualityControl"
    width: 72
    height: 275
    color: StandardStyle.componentColorTransparent

    property int stdQuality: TlEnums.UnknownQuality
    property int hmkQuality: 0
    required property bool isHmk
    property string standardQualityImagePath: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_empty.svg"
    property var qualityImageMap: ({
        [TlEnums.UnknownQuality]: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_empty.svg",
        [TlEnums.OnePlusQuality]: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_oneplus.svg",
        [TlEnums.TwoPlusQuality]: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_twoplus.svg",
        [TlEnums.ThreePlusQuality]: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_threeplus.svg",
        [TlEnums.InvalidQuality]: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_error.svg",
        [TlEnums.EmptyQuality]: "qrc:/core/assets/images/MeasurementScreen/sensor_quality_empty.svg"
    })

    function refreshImage() {
        if (stdQuality !== undefined && stdQuality >= 0 && !isHmk)
            standardQualityImagePath = qualityImageMap[stdQuality]
    }
    onStdQualityChanged: refreshImage()
    Component.onCompleted: refreshImage()

    Image {
        id: noHmkArea
        objectName: "noHmkArea"
        anchors.fill: parent
        visible: !sensorQualityControl.isHmk && sensorQualityControl.stdQuality !== TlEnums.UnknownQuality
        source: sensorQualityControl.standardQualityImagePath
        sourceSize.width: width
        sourceSize.height: height
    }

    Item {
        id: hmkArea
        objectName: "hmkArea"
        anchors.fill: parent
        visible: sensorQualityControl.isHmk

        Rectangle {
            id: linearGradientArea
            objectName: "linearGradientArea"
            width: parent.width / 2
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#44F107" }
                GradientStop { position: 0.4; color: "#44F107" }
                GradientStop { position: 0.927; color: "#FF9900" }
                GradientStop { position: 1.0; color: "#FF0303" }
            }
        }

        Item {
            id: sliderBox
            objectName: "sliderBox"
            width: linearGradientArea.width * 2
            height: linearGradientArea.height * 0.05
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: linearGradientArea.height * sensorQualityControl.hmkQuality / 100 - height / 2

            Image {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: sliderBox.width / 4
                height: width
                rotation: 90
                source: StandardStyle.pxrTriangleBlackImage
                sourceSize.width: width
                sourceSize.height: height
            }
            Image {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: sliderBox.width / 4
                height: width
                rotation: 270
                source: StandardStyle.pxrTriangleBlackImage
                sourceSize.width: width
                sourceSize.height: height
            }
            Rectangle {
                anchors.centerIn: parent
                width: sliderBox.width / 2
                height: 2
                color: StandardStyle.pxrMarkingLineColor
            }
        }
    }
}
