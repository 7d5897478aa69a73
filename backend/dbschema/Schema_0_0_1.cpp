/*
 * Holds the SQL for the starting tables as one text, with all tables first and all foreign keys
 * after them. Records that keep a history are split in two: a base table holds the creation data
 * and current_version_id, and a _version table holds the contents of each version and the id of
 * its base row. Links between records often point at one exact version: a pH calibration setting
 * refers to a row of t_PhBufferset_version, and a user version to a row of t_role_version. Later
 * steps change some of these tables, so this text alone does not show their present columns;
 * SchemaUpdater_0_0_21, for one, adds append_seq to t_user_auth_logs.
 */
#include "dbschema/Schema_0_0_1.h"

namespace korvane::tessaro::dblayer {

// Keeping the constraints last frees the tables from any creation order: t_CalibrationResults
// refers to t_Known_devices, which is created after it. No foreign key covers current_version_id,
// so the database does not check that it names a stored version. The columns that do have foreign
// keys may be null, but a value in them must exist already, so a base row is inserted before its
// versions. The two t_qxee_ link tables have no primary key or unique constraint and accept the
// same pair twice. Columns ending in _ts and ts_at are TEXT, so plain sorting compares characters,
// not times.
const char* const kSchema_0_0_1 = R"SQL(
CREATE TABLE t_ApplicationSettings (ApplicationSettings_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, settings_name TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_ApplicationSettings_version (ApplicationSettings_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, settings_value TEXT, ApplicationSettings_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_audit_trail (Audit_trail_id TEXT NOT NULL PRIMARY KEY, audit_trail_unique_id INTEGER NOT NULL UNIQUE, ts_at TEXT, item TEXT, event TEXT, details TEXT, description TEXT, comment TEXT, relationship_with_user TEXT, relationship_with_user_version TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_CalibrationResults (id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, type TEXT, sensor_internal_calibration_id TEXT, relationship_with_known_device TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_CalibrationResults_version (id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, results_value TEXT, calib_setting_version_id TEXT, username TEXT, method_name TEXT, sample_id TEXT, Item_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_Device_settings (Device_settings_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, predefined BOOLEAN, relationship_with_known_devices TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_Device_settings_version (Device_settings_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, device_name TEXT, extended_settings TEXT, current_internal_calibration_version TEXT, Device_settings_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_Known_devices (known_devices_id TEXT NOT NULL PRIMARY KEY, type TEXT, serial_number TEXT, model_name TEXT, hw_version TEXT, extended_info TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_Trellium_db_info (Trellium_db_info_id TEXT NOT NULL PRIMARY KEY, property_key TEXT, property_value TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_MeasurementResults (MeasurementResults_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_MeasurementResults_version (MeasurementResults_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, results_value TEXT, username TEXT, method_name TEXT, sample_id TEXT, MeasurementResults_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_O2CalibrationSetting (O2CalibrationSetting_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_O2CalibrationSetting_version (O2CalibrationSetting_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, lyr_check BOOLEAN, calib_procedure TEXT, reference_value FLOAT, O2CalibrationSetting_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_permission (Permission_id TEXT NOT NULL PRIMARY KEY, name TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_PhBuffer (PhBuffer_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, predefined BOOLEAN, created_by_user_uuid TEXT, created_at_ts TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_PhBuffer_version (PhBuffer_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, name TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, refrence_bufferpoint_index INTEGER, bufferpoints_json TEXT, active BOOLEAN, PhBuffer_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_PhBufferset (PhBufferset_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_PhBufferset_version (PhBufferset_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, name TEXT, edited_at_ts TEXT, edited_by_user_uuid TEXT, active BOOLEAN, PhBufferset_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_PhCalibrationSetting (PhCalibrationSetting_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_by_user_uuid TEXT, created_at_ts TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_PhCalibrationSetting_version (PhCalibrationSetting_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, auto_cal BOOLEAN, hmk BOOLEAN, calibration_type TEXT, name TEXT, PhCalibrationSetting_id TEXT, relationship_with_bufferset TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_policy (Policy_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, policy_name TEXT, predefined BOOLEAN) WITH (OIDS = FALSE);
CREATE TABLE t_policy_version (Policy_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, policy_data TEXT, Policy_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_role (Role_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, predefined BOOLEAN, role_name TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_role_version (Role_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, is_active BOOLEAN, Role_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_user (User_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, predefined BOOLEAN, username TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_user_auth_logs (User_auth_logs_id TEXT NOT NULL PRIMARY KEY, event_type TEXT, ts_at TEXT, details TEXT, user_uuid TEXT, user_version_uuid TEXT, relationship_with_user TEXT, relationship_with_user_version TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_user_version (User_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, edited_by_user_uuid TEXT, edited_at_ts TEXT, fullname TEXT, is_active BOOLEAN, is_locked BOOLEAN, is_blocked BOOLEAN, has_to_change_password BOOLEAN, email TEXT, password_hash TEXT, password_salt TEXT, User_id TEXT, relationship_with_role TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_qxee_Role_version_Permissions (Permissions_id TEXT, Role_version_id TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_qxee_PhBufferset_version_PhBuffer_version (PhBuffer_version_id TEXT, PhBufferset_version_id TEXT) WITH (OIDS = FALSE);
ALTER TABLE t_ApplicationSettings_version ADD CONSTRAINT fk_t_ApplicationSettings_version_ApplicationSettings_id FOREIGN KEY (ApplicationSettings_id) REFERENCES t_ApplicationSettings (ApplicationSettings_id);
ALTER TABLE t_audit_trail ADD CONSTRAINT fk_t_audit_trail_relationship_with_user FOREIGN KEY (relationship_with_user) REFERENCES t_user (User_id);
ALTER TABLE t_audit_trail ADD CONSTRAINT fk_t_audit_trail_relationship_with_user_version FOREIGN KEY (relationship_with_user_version) REFERENCES t_user_version (User_version_id);
ALTER TABLE t_CalibrationResults ADD CONSTRAINT fk_t_CalibrationResults_relationship_with_known_device FOREIGN KEY (relationship_with_known_device) REFERENCES t_Known_devices (known_devices_id);
ALTER TABLE t_CalibrationResults_version ADD CONSTRAINT fk_t_CalibrationResults_version_Item_id FOREIGN KEY (Item_id) REFERENCES t_CalibrationResults (id);
ALTER TABLE t_Device_settings ADD CONSTRAINT fk_t_Device_settings_relationship_with_known_devices FOREIGN KEY (relationship_with_known_devices) REFERENCES t_Known_devices (known_devices_id);
ALTER TABLE t_Device_settings_version ADD CONSTRAINT fk_t_Device_settings_version_Device_settings_id FOREIGN KEY (Device_settings_id) REFERENCES t_Device_settings (Device_settings_id);
ALTER TABLE t_MeasurementResults_version ADD CONSTRAINT fk_t_MeasurementResults_version_MeasurementResults_id FOREIGN KEY (MeasurementResults_id) REFERENCES t_MeasurementResults (MeasurementResults_id);
ALTER TABLE t_O2CalibrationSetting_version ADD CONSTRAINT fk_t_O2CalibrationSetting_version_O2CalibrationSetting_id FOREIGN KEY (O2CalibrationSetting_id) REFERENCES t_O2CalibrationSetting (O2CalibrationSetting_id);
ALTER TABLE t_qxee_Role_version_Permissions ADD CONSTRAINT fk_t_permission_list_of_Role_version FOREIGN KEY (Permissions_id) REFERENCES t_permission (Permission_id);
ALTER TABLE t_PhBuffer_version ADD CONSTRAINT fk_t_PhBuffer_version_PhBuffer_id FOREIGN KEY (PhBuffer_id) REFERENCES t_PhBuffer (PhBuffer_id);
ALTER TABLE t_qxee_PhBufferset_version_PhBuffer_version ADD CONSTRAINT fk_t_PhBuffer_version_list_of_PhBufferset_version FOREIGN KEY (PhBuffer_version_id) REFERENCES t_PhBuffer_version (PhBuffer_version_id);
ALTER TABLE t_PhBufferset_version ADD CONSTRAINT fk_t_PhBufferset_version_PhBufferset_id FOREIGN KEY (PhBufferset_id) REFERENCES t_PhBufferset (PhBufferset_id);
ALTER TABLE t_qxee_PhBufferset_version_PhBuffer_version ADD CONSTRAINT fk_t_PhBufferset_version_relationship_with_buffers FOREIGN KEY (PhBufferset_version_id) REFERENCES t_PhBufferset_version (PhBufferset_version_id);
ALTER TABLE t_PhCalibrationSetting_version ADD CONSTRAINT fk_t_PhCalibrationSetting_version_PhCalibrationSetting_id FOREIGN KEY (PhCalibrationSetting_id) REFERENCES t_PhCalibrationSetting (PhCalibrationSetting_id);
ALTER TABLE t_PhCalibrationSetting_version ADD CONSTRAINT fk_t_PhCalibrationSetting_version_relationship_with_bufferset FOREIGN KEY (relationship_with_bufferset) REFERENCES t_PhBufferset_version (PhBufferset_version_id);
ALTER TABLE t_policy_version ADD CONSTRAINT fk_t_policy_version_Policy_id FOREIGN KEY (Policy_id) REFERENCES t_policy (Policy_id);
ALTER TABLE t_role_version ADD CONSTRAINT fk_t_role_version_Role_id FOREIGN KEY (Role_id) REFERENCES t_role (Role_id);
ALTER TABLE t_qxee_Role_version_Permissions ADD CONSTRAINT fk_t_role_version_relationship_with_permission FOREIGN KEY (Role_version_id) REFERENCES t_role_version (Role_version_id);
ALTER TABLE t_user_auth_logs ADD CONSTRAINT fk_t_user_auth_logs_relationship_with_user FOREIGN KEY (relationship_with_user) REFERENCES t_user (User_id);
ALTER TABLE t_user_auth_logs ADD CONSTRAINT fk_t_user_auth_logs_relationship_with_user_version FOREIGN KEY (relationship_with_user_version) REFERENCES t_user_version (User_version_id);
ALTER TABLE t_user_version ADD CONSTRAINT fk_t_user_version_User_id FOREIGN KEY (User_id) REFERENCES t_user (User_id);
ALTER TABLE t_user_version ADD CONSTRAINT fk_t_user_version_relationship_with_role FOREIGN KEY (relationship_with_role) REFERENCES t_role_version (Role_version_id);
)SQL";

}  // namespace korvane::tessaro::dblayer
