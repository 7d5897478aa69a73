import QtQuick 2.15
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "SettingsRules.js" as Rules

// The offered languages; Apply stores and switches to the marked one.
GenericSubViewAreaWindow {
    id: root
    objectName: "languageSettings"
    readonly property var language: CoreControllers.language
    property string pendingCode: language ? language.language : ""
    property int currentRow: language ? language.selectedIndex : 0

    header.text: qsTr("T_Available_Languages", "hd#Available Languages")
    onFooterCancelClicked: Rules.leave(mainStackView)
    onFooterApplyClicked: {
        if (!language) return
        language.setSelectedIndex(currentRow)
        const result = language.updateLanguageSettings(pendingCode)
        if (!result.status) {
            errorPopup.openPopupWithMsg(qsTr("T_Fail_to_update_Language_Settings", "Fail to update Language Settings"))
            return
        }
        Rules.leave(mainStackView)
    }

    function caption(code) {
        switch (code) {
        case "en_US_develop": return "Developers English"
        case "en_US_untranslated": return "Untranslated: shows the text identifiers"
        case "de_DE": return qsTr("T_German", "German")
        case "en_US": return qsTr("T_English", "English")
        case "fr_FR": return qsTr("T_French", "French")
        case "es_ES": return qsTr("T_Spanish", "Spanish")
        }
        const name = Qt.locale(code).nativeLanguageName
        return name ? name.charAt(0).toUpperCase() + name.slice(1) : code
    }
    function subline(code) {
        if (code === "en_US_develop") return "Original texts from sources"
        if (code === "en_US_untranslated") return "Prefix with T_"
        return Qt.locale(code).nativeLanguageName
    }

    contentArea.model: language ? language.languages : []
    contentArea.delegate: Rectangle {
        objectName: "languageRow" + index
        x: 20
        width: ListView.view.width - 40
        height: 90
        color: index === root.currentRow ? AppStyle.componentActiveColor : AppStyle.componentBackgroundColor
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            SingleLineText { fullText: root.caption(modelData); color: index === root.currentRow ? "#ffffff" : AppStyle.componentTextColor }
            SingleLineText {
                fullText: root.subline(modelData)
                font.pixelSize: AppStyle.componentPixelSizeSmall
                color: index === root.currentRow ? "#ffffff" : AppStyle.componentTextColor
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                root.currentRow = index
                root.pendingCode = modelData
            }
        }
    }

    ConfirmationPopup {
        id: errorPopup
        objectName: "languageError"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
    }
}
