/*
 * Checks that the text constants agree with the functions that convert between enumeration numbers
 * and names. The tables pair a number or its converted text with a constant and compare the two;
 * audit labels are also converted back. Further checks cover input without a match: numbers that
 * have no name give the unknown text, and text that isn't recognised gives the unknown number. A
 * new enumeration value needs its own row here, or a disagreement between the two sides goes
 * unnoticed.
 */
#include "constants/AuditEventLabels.h"
#include "constants/AuthLogNames.h"
#include "constants/CalibrationNames.h"

#include "datastructures/AuditEventLabels.h"
#include "datastructures/UserManagementNames.h"
#include "helpers/CalibrationNames.h"

#include <gtest/gtest.h>

using namespace korvane::constants;
namespace at = proto::korvane::ds::audittrail;
namespace um = proto::korvane::ds::usermanagement;

TEST(SchemaTablesAgreement, AuditLabels)
{
    // The enumerators are widened to int, and the labels are held by reference, so the rows refer
    // to the constants themselves.
    const std::pair<int, const std::string&> labels[] = {
        {at::kUserCreated, AUDIT_EVENT_USER_CREATED},
        {at::kUserUpdate, AUDIT_EVENT_USER_UPDATED},
        {at::kUserLocked, AUDIT_EVENT_USER_LOCKED},
        {at::kRoleCreated, AUDIT_EVENT_ROLE_CREATED},
        {at::kRoleUpdated, AUDIT_EVENT_ROLE_CHANGED},
        {at::kRoleDeleted, AUDIT_EVENT_ROLE_DELETED},
        {at::kUserLogout, AUDIT_EVENT_LOGOUT},
        {at::kUserLogin, AUDIT_EVENT_LOGIN},
        {at::kDateTimeSettingsUpdated, AUDIT_EVENT_SETTINGS_CHANGED},
        {at::kDateTimeValueUpdated, AUDIT_EVENT_CHANGED},
        {at::kDeviceStarted, AUDIT_EVENT_STARTED},
        {at::kRegistrationRulesUpdated, AUDIT_EVENT_REGISTRATION_RULE_CHANGED},
        {at::kLocalPasswordRulesUpdated, AUDIT_EVENT_LOCAL_PASSWORD_RULE_CHANGED},
        {at::kAuditTrail, AUDIT_EVENT_AUDIT_TRAIL},
        {at::kBufferDataImported, AUDIT_EVENT_BUFFER_IMPORTED},
        {at::kBufferDataExported, AUDIT_EVENT_BUFFER_EXPORTED},
        {at::kSystemDataImported, AUDIT_EVENT_SYSTEM_IMPORTED},
        {at::kSystemDataExported, AUDIT_EVENT_SYSTEM_EXPORTED},
        {at::kMethodDataImported, AUDIT_EVENT_METHOD_IMPORTED},
        {at::kMethodDataExported, AUDIT_EVENT_METHOD_EXPORTED},
        {at::kDateTimeError, AUDIT_EVENT_ERROR},
        {at::kSoftwareUpdate, AUDIT_EVENT_SOFTWARE_UPDATE},
        {at::kLogDataExported, AUDIT_EVENT_INTERNAL_LOG_EXPORTED},
        {at::kLogDataImported, AUDIT_EVENT_INTERNAL_LOG_IMPORTED},
    };
    for (const auto& [event, label] : labels) {
        EXPECT_EQ(korvane::datastructures::auditEventLabel(event), label) << event;
        // The way back works only while no two events share a label: with a duplicate, one label
        // would have to give two numbers.
        EXPECT_EQ(korvane::datastructures::auditEventFromLabel(label), event) << label;
    }
    for (int unlabelled : {8, 16, 20, 21, 33, 36}) {
        EXPECT_EQ(korvane::datastructures::auditEventLabel(unlabelled), AUDIT_EVENT_UNKNOWN) << unlabelled;
    }
    // Several numbers share the unknown label, so it can't be turned back into one event, and the
    // result tests false.
    EXPECT_FALSE(korvane::datastructures::auditEventFromLabel(AUDIT_EVENT_UNKNOWN));
}

TEST(SchemaTablesAgreement, PolicyAndAuthenticationNames)
{
    using namespace korvane::datastructures;
    EXPECT_EQ(policyTypeName(um::kRegistrationRulesPolicy), POLICY_NAME_REGISTRATION_RULES);
    EXPECT_EQ(policyTypeName(um::kLocalPasswordRulesPolicy), POLICY_NAME_LOCAL_PASSWORD_RULES);
    EXPECT_EQ(policyTypeFromName(POLICY_NAME_REGISTRATION_RULES), um::kRegistrationRulesPolicy);
    EXPECT_EQ(policyTypeFromName(POLICY_NAME_LOCAL_PASSWORD_RULES), um::kLocalPasswordRulesPolicy);
    // Names are matched exactly: empty text and a lower-case spelling both give kUnknownPolicy
    // rather than an error.
    EXPECT_EQ(policyTypeFromName(""), um::kUnknownPolicy);
    EXPECT_EQ(policyTypeFromName("registrationrulespolicy"), um::kUnknownPolicy);

    // The number 7 isn't among the named types and falls back to the same text as kUnknown, so
    // that text doesn't reveal which number it came from.
    const std::pair<int, const std::string&> names[] = {
        {um::kUnknown, AUTH_EVENT_NAME_UNKNOWN},
        {um::kLoginSuccess, AUTH_EVENT_NAME_LOGIN_SUCCESS},
        {um::kLoginFailure, AUTH_EVENT_NAME_LOGIN_FAILURE},
        {um::kLogoutSuccess, AUTH_EVENT_NAME_LOGOUT_SUCCESS},
        {um::kLogoutFailure, AUTH_EVENT_NAME_LOGOUT_FAILURE},
        {um::kPasswordChange, AUTH_EVENT_NAME_PASSWORD_CHANGE},
        {um::kPasswordReset, AUTH_EVENT_NAME_PASSWORD_RESET},
        {7, AUTH_EVENT_NAME_UNKNOWN},
    };
    for (const auto& [type, name] : names) {
        EXPECT_EQ(AuthEventTypeToString(type), name) << type;
    }
    EXPECT_EQ(AuthEventTypeFromString(AUTH_EVENT_NAME_PASSWORD_RESET), um::kPasswordReset);
    EXPECT_EQ(AuthEventTypeFromString("loginsuccess"), um::kUnknown);
}

TEST(SchemaTablesAgreement, CalibrationNames)
{
    using namespace korvane::vex;
    // 0 and 6 lie on either side of the named types 1 to 5, and both give the unknown name.
    const std::pair<int, const std::string&> types[] = {
        {0, CALIBRATION_TYPE_NAME_UNKNOWN}, {1, CALIBRATION_TYPE_NAME_PH}, {2, CALIBRATION_TYPE_NAME_LYR},
        {3, CALIBRATION_TYPE_NAME_COND}, {4, CALIBRATION_TYPE_NAME_TURB}, {5, CALIBRATION_TYPE_NAME_BOD},
        {6, CALIBRATION_TYPE_NAME_UNKNOWN}};
    for (const auto& [type, name] : types) {
        EXPECT_EQ(calibrationTypeText(type), name) << type;
    }
    EXPECT_EQ(calibrationTypeFromText(CALIBRATION_TYPE_NAME_UNKNOWN), 0);
    // 0 is the result for the unknown name and also for text that matches nothing, so it doesn't
    // say which of the two was read.
    EXPECT_EQ(calibrationTypeFromText("ph"), 0);

    // The first member is held by value, so the converted text stays alive until the loop even if
    // a function returns a temporary. The numbers of the standards follow no order of size: 1 to 4
    // give the names for 1413, 5, 100 and 1_3.
    const std::pair<std::string, const std::string&> cond[] = {
        {condCalibrationTypeText(1), COND_CALIBRATION_TYPE_NAME_AUTO},
        {condCalibrationTypeText(2), COND_CALIBRATION_TYPE_NAME_MANUAL},
        {condCalibrationTypeText(3), COND_CALIBRATION_TYPE_NAME_CELL_CONSTANT},
        {condCalibrationTypeText(0), COND_CALIBRATION_TYPE_NAME_UNKNOWN},
        {condCalibrationStandardText(1), COND_CALIBRATION_STANDARD_NAME_1413},
        {condCalibrationStandardText(2), COND_CALIBRATION_STANDARD_NAME_5},
        {condCalibrationStandardText(3), COND_CALIBRATION_STANDARD_NAME_100},
        {condCalibrationStandardText(4), COND_CALIBRATION_STANDARD_NAME_1_3},
        {condCalibrationStandardText(0), COND_CALIBRATION_STANDARD_NAME_UNKNOWN},
        {condReferenceTemperatureText(1), COND_REFERENCE_TEMPERATURE_NAME_15},
        {condReferenceTemperatureText(2), COND_REFERENCE_TEMPERATURE_NAME_20},
        {condReferenceTemperatureText(3), COND_REFERENCE_TEMPERATURE_NAME_25},
        {condReferenceTemperatureText(0), COND_REFERENCE_TEMPERATURE_NAME_UNKNOWN},
        {condTemperatureCompText(1), COND_TEMPERATURE_COMP_NAME_LIN},
        {condTemperatureCompText(2), COND_TEMPERATURE_COMP_NAME_NLF},
        {condTemperatureCompText(3), COND_TEMPERATURE_COMP_NAME_OFF},
        {condTemperatureCompText(0), COND_TEMPERATURE_COMP_NAME_UNKNOWN},
        // a value without a name of its own is stored as its enumeration's unknown name
        {condCalibrationTypeText(7), COND_CALIBRATION_TYPE_NAME_UNKNOWN},
        {condCalibrationStandardText(-1), COND_CALIBRATION_STANDARD_NAME_UNKNOWN},
        {condReferenceTemperatureText(4), COND_REFERENCE_TEMPERATURE_NAME_UNKNOWN},
        {condTemperatureCompText(9), COND_TEMPERATURE_COMP_NAME_UNKNOWN},
    };
    for (const auto& [text, name] : cond) {
        EXPECT_EQ(text, name);
    }
    EXPECT_EQ(condTemperatureCompFromText(COND_TEMPERATURE_COMP_NAME_UNKNOWN), 0);
    EXPECT_EQ(condCalibrationStandardFromText(COND_CALIBRATION_STANDARD_NAME_1_3), 4);
    // This name belongs to the calibration type enumeration, so the reference temperature lookup
    // doesn't accept it and gives 0.
    EXPECT_EQ(condReferenceTemperatureFromText(COND_CALIBRATION_TYPE_NAME_AUTO), 0);
    // This is the unknown name without its final underscore. It matches nothing, yet the result is
    // 0 as well, the same number that the full unknown name gives.
    EXPECT_EQ(condTemperatureCompFromText("COND_CALIB_TEMP_COMP_UNKNOWN"), 0);
    EXPECT_EQ(condCalibrationTypeFromText("cond_calib_auto"), 0);
}
