import QtQuick 2.15
import QtQml.Models 2.15
import QtCustom 1.0
import Korvane.Core 1.0
import korvane.standard.style 1.0
import "qrc:/core/components"
import "CommunicationRules.js" as Rules

// Adds or edits one network storage path: required fields, a unique connection name, then a
// reachability check before it is saved.
GenericSubViewAreaWindow {
    id: root
    objectName: "storagePathCreateEdit"

    property bool editMode: false
    // The edited path's role values (uuid, connectionName, ipaddress, pathName, username,
    // password); not set when a path is added.
    property var toUpdateUserObj: null
    // The list page, told which path to show once this one is saved.
    property var parentUserViewRef: null
    readonly property string uuid: toUpdateUserObj ? toUpdateUserObj.uuid : ""

    function rowValue(role, fallback) { return toUpdateUserObj ? toUpdateUserObj[role] : fallback }

    readonly property var storagePath: CoreControllers.storagePath
    readonly property var fields: [nameField, serverField, pathField, userField, passwordField]
    // What the editor waits for: "" (nothing), "check" (reachability) or "save".
    property string pending: ""
    property alias warningPopup: warning
    property alias unreachablePopup: unreachable
    property alias busyPopup: busy

    header.text: editMode ? qsTr("T_Edit_storage_path", "hd#Edit storage path")
                          : qsTr("T_Add_storage_path", "hd#Add storage path")
    onFooterApplyClicked: apply()

    function scrollTo(position) {
        indexToScroll = -1
        scrollViewToIndex(position)
    }

    function showWarning(position) {
        scrollTo(position)
        warning.openPopupWithMsg(qsTr("T_Not_all_necessary_input_has_been_made_",
                                      "msgpopup#Not all necessary input has been made."))
    }

    // Required-field pass: marks the empty fields; the first field with an error, or -1. A
    // field whose validator reports an error counts as well.
    function markFieldErrors() {
        const messages = [
            qsTr("T_Please_enter_a_valid_connection_name", "msgedfi#Please enter a valid connection name"),
            qsTr("T_Please_enter_a_valid_server_address", "msgedfi#Please enter a valid server address"),
            qsTr("T_Please_enter_a_valid_path", "msgedfi#Please enter a valid path"),
            qsTr("T_Please_enter_a_valid_user_name", "msgedfi#Please enter a valid user name"),
            qsTr("T_Please_enter_a_valid_passdword", "msgedfi#Please enter a valid password")
        ]
        let first = -1
        for (let i = 0; i < fields.length; ++i) {
            // A text the field was given (the first "/", an edited path's values) has not met
            // its validator yet; set again, it is judged like a typed one.
            const text = fields[i].contentText
            fields[i].contentText = ""
            fields[i].contentText = text
            fields[i].fieldError = text === "" ? messages[i] : ""
            if (first < 0 && fields[i].reportsError)
                first = i
        }
        return first
    }

    // The required-field pass runs first, so a missing field shows even without a controller.
    function apply() {
        const failed = markFieldErrors()
        if (failed >= 0) {
            showWarning(failed)
            return
        }
        if (!storagePath)
            return
        const duplicate = storagePath.isConnectionNameDublicate(editMode ? uuid : "", nameField.contentText)
        if (duplicate && duplicate.status) {
            nameField.fieldError = duplicate.errorMsg
            showWarning(0)
            return
        }
        pending = "check"
        storagePath.isNetworkStorageAccessibleAsync(serverField.contentText, normalisedPath(),
                                                    userField.contentText, passwordField.contentText)
    }

    function normalisedPath() { return Rules.normalisedStoragePath(pathField.contentText) }

    function save() {
        pending = "save"
        if (editMode)
            storagePath.editStoragePathAsync(uuid, nameField.contentText, serverField.contentText, normalisedPath(),
                                             userField.contentText, passwordField.contentText)
        else
            storagePath.addStoragePathAsync(nameField.contentText, serverField.contentText, normalisedPath(),
                                            userField.contentText, passwordField.contentText)
    }

    function saved(result) {
        if (pending !== "save")
            return
        pending = ""
        if (!result.status)
            return
        if (parentUserViewRef) {
            parentUserViewRef.listViewScrollToStoragePathUuid = result.spUuid || uuid
            parentUserViewRef.scrollToDesiredIndex()
        }
        popMeStackView()
    }

    Connections {
        target: root.storagePath
        ignoreUnknownSignals: true
        function onNetworkStorageAccessibilityCompleted(result) {
            if (root.pending !== "check")
                return
            root.pending = ""
            if (result.status)
                root.save()
            else
                unreachable.openPopupWithMsg(qsTr("T_No_connection_could_be_established_but_you_can_still_save_the_settings_",
                                                  "msgpopup#No connection could be established,\nbut you can still save the settings."))
        }
        function onAddStoragePathCompleted(result) { root.saved(result) }
        function onEditStoragePathCompleted(result) { root.saved(result) }
        function onBusyChanged() { root.showBusy() }
    }

    function showBusy() {
        if (storagePath && storagePath.busy)
            busy.open()
        else
            busy.close()
    }

    component Field: CommunicationField {
        width: root.width - 40
        x: 20
    }

    contentArea.model: ObjectModel {
        Field {
            id: nameField
            objectName: "connectionNameField"
            title: qsTr("T_Connection_name_", "edfiti#Connection name:")
            titleView: qsTr("T_Enter_Connection_name_", "edfiti#Enter connection name:")
            contentText: root.rowValue("connectionName", "")
            validator: EmptyTextFieldValidator { isCheckEmptyField: true; maxLength: AppStyle.defaultTextEditControlCharLimit }
        }
        Field {
            id: serverField
            objectName: "serverAddressField"
            title: qsTr("T_Server_Address_", "edfiti#Server Address:")
            titleView: qsTr("T_Enter_Server_Address_", "edfiti#Enter server address")
            contentText: root.rowValue("ipaddress", "")
            validator: NetworkAddressValidator {}
        }
        Field {
            id: pathField
            objectName: "pathField"
            title: qsTr("T_Path_", "edfiti#Path:")
            titleView: qsTr("T_Enter_Path_", "edfiti#Enter path to the storage location")
            contentText: root.rowValue("pathName", "/")
            validator: StoragePathValidator { allowRelativePath: true; maxLength: AppStyle.storagePathTextEditControlCharLimit }
        }
        Field {
            id: userField
            objectName: "userField"
            title: qsTr("T_User_", "edfiti#User:")
            contentText: root.rowValue("username", "")
            validator: EmptyTextFieldValidator { isCheckEmptyField: true; maxLength: AppStyle.defaultTextEditControlCharLimit }
        }
        Field {
            id: passwordField
            objectName: "passwordField"
            title: qsTr("T_Password_", "edfiti#Password:")
            titleView: qsTr("T_Enter_Password_", "edfiti#Enter password:")
            isPasswordField: true
            contentText: root.rowValue("password", "")
            validator: EmptyTextFieldValidator { maxLength: AppStyle.passwordTextEditControlCharLimit }
        }
    }

    ConfirmationPopup {
        id: warning
        objectName: "storagePathWarning"
        imageSource: AppStyle.iconPath.iconError
        hideCancelButton: true
        okButton.text: qsTr("T_Back", "btnbar#Back")
    }
    ConfirmationPopup {
        id: unreachable
        objectName: "storagePathUnreachable"
        imageSource: AppStyle.iconPath.iconError
        okButton.text: qsTr("T_Save", "Save")
        cancelButton.text: qsTr("T_Back", "Back")
        onOkClicked: root.save()
    }
    GenericBusyPopup {
        id: busy
        objectName: "storagePathBusy"
        cancelBusyButtonVisible: false
    }

    Component.onCompleted: showBusy()
}
