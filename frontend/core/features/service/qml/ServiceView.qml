import QtQuick 2.15
import Korvane.Core 1.0
import "qrc:/core/components"

// The service menu: device information, reset, software update, manual, technical support and
// the legal information, and in development mode the development features.
GenericConfigurableMenu {
    id: root
    objectName: "serviceView"
    subMenu: qsTr("T_Service", "btntab#Service")

    readonly property var service: CoreControllers.service
    readonly property bool developmentMode: (service ? service.isDevelopmentMode : undefined) ?? false
    // Seven tabs of the usual height would reach below the status bar.
    itemHeight: developmentMode ? 70 : 80

    // A page's Back leaves the menu through the view that opened it.
    iamDoneImpl: function(childView) {
        if (parentViewRef) parentViewRef.iamDone(root)
    }

    submenuItems: [
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Device_Information", "btntab#Device Information")
            source: "qrc:///core/features/service/qml/subView/DeviceInformation.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Reset", "btntab#Reset")
            source: "qrc:///core/features/service/qml/subView/DeviceReset.qml"
            permission: "Service - Reset"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Software_Update", "btntab#Software Update")
            source: "qrc:///core/features/service/qml/subView/SoftwareUpdateAvailableList.qml"
            permission: "Service-SW-Update"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Manual", "btntab#Manual")
            source: "qrc:///core/features/service/qml/subView/Manual.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_Technical_support", "btntab#Technical support")
            source: "qrc:///core/features/service/qml/subView/TechnicalSupport.qml"
        },
        ConfigurableSubMenuItem {
            controlName: qsTr("T_About", "btntab#About")
            source: "qrc:///core/features/service/qml/subView/About.qml"
        }
    ]

    Component.onCompleted: {
        if (developmentMode)
            appendItem("Development Features",
                       "qrc:/core/features/service/qml/subView/DevelopmentFeaturesSubView.qml", "")
    }
}
