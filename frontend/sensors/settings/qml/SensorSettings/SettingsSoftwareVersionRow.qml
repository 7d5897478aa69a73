import QtQuick 2.15
import "qrc:/core/components"

// The sensor's firmware version.
GenericTextReadOnlyControl_oneLine {
    property var page: null
    objectName: "softwareVersionRow"
    title: qsTranslate("SensorSetting", "T_Software_version", "infofi#Software version")
    contentText: page.model.softwareVersion
}
