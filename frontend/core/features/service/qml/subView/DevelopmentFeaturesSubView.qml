import QtQuick 2.15
import korvane.standard.style 1.0
import "qrc:/core/components"

// The product's development features, loaded from the source the start-up names.
GenericSubViewAreaWindow {
    id: root
    objectName: "developmentFeaturesSubView"

    readonly property string productSpecificContentSource:
        typeof _devFeaturesExtensionSource !== "undefined" && _devFeaturesExtensionSource ? String(_devFeaturesExtensionSource) : ""
    property alias contentLoader: loader

    header.text: qsTr("T_Development_Features", "Development Features")
    footerApplyButton.visible: false
    footerCancelButton.isHighLighted: true
    footerCancelButton.text: qsTr("T_Back", "Back")
    onFooterCancelClicked: if (parentViewRef) parentViewRef.iamDone(root)

    Flickable {
        anchors.top: root.header.bottom
        anchors.bottom: root.footer.top
        width: root.width
        clip: true
        contentHeight: loader.item ? loader.item.height : 0
        Loader {
            id: loader
            width: parent.width
            active: root.productSpecificContentSource !== ""
            source: root.productSpecificContentSource
            onLoaded: console.log("Product-specific development features loaded from: " + root.productSpecificContentSource)
            onStatusChanged: if (status === Loader.Error)
                console.error("Failed to load product-specific development features from: " + root.productSpecificContentSource)
        }
    }
    Text {
        objectName: "noDevelopmentFeatures"
        anchors.top: root.header.bottom
        anchors.topMargin: 20
        x: 40
        width: root.width - 80
        wrapMode: Text.WordWrap
        visible: root.productSpecificContentSource === ""
        text: qsTr("T_No_Development_Features",
                   "No product-specific development features configured.\n\nProducts can extend this view by setting the 'productSpecificContentSource' property.")
        font.family: AppStyle.componentFontFamily
        font.pixelSize: AppStyle.componentPixelSizeStd
        color: AppStyle.componentTextColor
    }
}
