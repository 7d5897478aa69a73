import QtQuick 2.15

// The screen's labels of stored names: the predefined roles' and the permissions'. A name
// without a label is shown as it is; the stored names never change.
QtObject {
    readonly property var roleLabels: ({
        "Audit Trail": qsTr("T_Role_Audit_Trail", "role#Audit Trail"),
        "Guest": qsTr("T_Role_Guest", "role#Guest"),
        "Lab Manager": qsTr("T_Role_Lab_Manager", "role#Lab Manager"),
        "Lab Technician": qsTr("T_Role_Lab_Technician", "role#Lab Technician")
    })
    readonly property var permissionLabels: ({
        "Method Slider": qsTr("T_Method_Slider", "perm#Method Slider"),
        "System Slider": qsTr("T_System_Slider", "perm#System Slider"),
        "Data Slider": qsTr("T_Data_Slider", "perm#Data Slider"),
        "Homescreen": qsTr("T_Homescreen", "perm#Homescreen"),
        "Create method": qsTr("T_Create_method", "perm#Create method"),
        "Delete method": qsTr("T_Delete_method", "perm#Delete method"),
        "Copy method": qsTr("T_Copy_method", "perm#Copy method"),
        "Set Favourite": qsTr("T_Set_Favourite", "perm#Set Favourite"),
        "Start method": qsTr("T_Start_method", "perm#Start method"),
        "Start Cal": qsTr("T_Start_Cal", "perm#Start Cal"),
        "Cal settings": qsTr("T_Cal_settings", "perm#Cal settings"),
        "Buffer / Bufferset": qsTr("T_Buffer_Bufferset", "perm#Buffer / Bufferset"),
        "Revision method (digital signature)": qsTr("T_Revision_method", "perm#Revision method (digital signature)"),
        "Approval method (digital signature)": qsTr("T_Approval_method", "perm#Approval method (digital signature)"),
        "lock / unlock method": qsTr("T_lock_unlock_method", "perm#lock / unlock method"),
        "Setting - Date / Time": qsTr("T_Setting_Date_Time", "perm#Setting - Date / Time"),
        "User management": qsTr("T_User_management", "perm#User management"),
        "Communication": qsTr("T_Communication", "perm#Communication"),
        "Data Im/Export": qsTr("T_Data_Im_Export", "perm#Data Im/Export"),
        "External device": qsTr("T_External_device", "perm#External device"),
        "Service - Reset": qsTr("T_Service_Reset", "perm#Service - Reset"),
        "Service-SW-Update": qsTr("T_perm_Service_SW_Update", "perm#Service-SW-Update"),
        "Revision result (digital signature)": qsTr("T_Revision_result", "perm#Revision result (digital signature)"),
        "Approval result (digital signature)": qsTr("T_Approval_result", "perm#Approval result (digital signature)"),
        "Audit Trail": qsTr("T_Audit_Trail", "perm#Audit Trail"),
        "History": qsTr("T_History", "perm#History"),
        "Worklist": qsTr("T_Worklist", "perm#Worklist"),
        "Recalculation": qsTr("T_Recalculation", "perm#Recalculation"),
        "Create shortcut": qsTr("T_Create_shortcut", "perm#Create shortcut"),
        "start short": qsTr("T_start_short", "perm#start short"),
        "start active method": qsTr("T_start_active_method", "perm#start active method"),
        "API Management": qsTr("T_API_Management", "perm#API Management"),
        "VEX Sensor Manager API": qsTr("T_VEX_Sensor_Manager_API", "perm#VEX Sensor Manager API"),
        "API Log Export": qsTr("T_API_Log_Export", "perm#API Log Export"),
        "Data Im/Export System Import": qsTr("T_Data_Im_Export_System_Import", "perm#Data Im/Export System Import")
    })


    function role(name) { return roleLabels[name] !== undefined ? roleLabels[name] : (name ?? "") }
    function permission(name) { return permissionLabels[name] !== undefined ? permissionLabels[name] : (name ?? "") }
}
