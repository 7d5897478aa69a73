#pragma once

#include <QString>
#include <QStringList>
#include <string>

// Fixed texts of the CSV, JSON and PDF exports: file names, folders, PDF resources, CSV titles.
namespace korvane::constants {

inline const std::string REPORT_FILE_EXTENSION_PDF = ".pdf";
inline const std::string REPORT_FILE_EXTENSION_CSV = ".csv";
inline const std::string REPORT_FILE_EXTENSION_JSON = ".json";
inline const std::string REPORT_FILE_SUFFIX = "_report";
inline const std::string CSV_MEASUREMENT_LOG_FILE_SUFFIX = "_MeasurementLog";
inline const std::string JSON_MEASUREMENT_LOG_FILE_SUFFIX = "_MeasurementLog";
inline const std::string CSV_PH_CALIBRATION_FILE_SUFFIX = "_pH";
inline const std::string CSV_O2_CALIBRATION_FILE_SUFFIX = "_O2";
inline const std::string CSV_COND_CALIBRATION_FILE_SUFFIX = "_Cond";
inline const std::string CSV_TURB_CALIBRATION_FILE_SUFFIX = "_Turb";
// The audit trail's own file when the same export also writes measurement results.
inline const std::string CSV_AUDIT_TRAIL_FILE_SUFFIX = "_AuditTrail";

inline const std::string REPORT_DIR_PDF = "Orvel/tessaro/reports";
inline const std::string REPORT_DIR_CSV = "Orvel/tessaro/reports/csv";
inline const std::string REPORT_DIR_JSON = "Orvel/tessaro/reports/json";
inline const std::string REPORT_MAKER_DIR = "Orvel/";
inline const std::string REPORT_SUBDIR_PDF = "reports";
inline const std::string REPORT_SUBDIR_CSV = "reports/csv";
inline const std::string REPORT_SUBDIR_JSON = "reports/json";

inline const std::string REPORT_ICC_PROFILE_PATH = "/usr/share/color/icc/sRGB2014.icc";
// DejaVu Sans: it has a glyph for every character the reports print (subscript digits, Greek
// letters, µ, °, ·, the superscript minus of the cell constant's unit "cm⁻¹"). Liberation Sans
// 2 has all of them but that superscript minus (U+207B); Liberation Sans 1 lacks more.
inline const std::string REPORT_FONT_REGULAR_PATH = "/usr/share/fonts/ttf/DejaVuSans.ttf";
inline const std::string REPORT_FONT_BOLD_PATH = "/usr/share/fonts/ttf/DejaVuSans-Bold.ttf";

// The report writer's fonts and colour profile: on the instrument, and on a development
// computer from the Debian packages fonts-dejavu-core and icc-profiles-free (a version-2 sRGB
// profile, as PDF/A-1 requires).
struct ReportResourcePaths {
    std::string regularFont;
    std::string boldFont;
    std::string iccProfile;
};
inline const ReportResourcePaths REPORT_RESOURCES_TARGET = {REPORT_FONT_REGULAR_PATH, REPORT_FONT_BOLD_PATH,
                                                            REPORT_ICC_PROFILE_PATH};
inline const ReportResourcePaths REPORT_RESOURCES_DEVELOPMENT = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/color/icc/sRGB.icc"};
inline const ReportResourcePaths& reportResourcePaths(bool onTarget)
{
    return onTarget ? REPORT_RESOURCES_TARGET : REPORT_RESOURCES_DEVELOPMENT;
}

// Follows the temperature unit after one space when the temperature was entered by hand.
inline const QString MANUAL_TEMPERATURE_MARK = QStringLiteral("(m)");

inline const QStringList CSV_HEADER_MEASUREMENT = {
    QStringLiteral("Serial number(device)"), QStringLiteral("Date/Time"), QStringLiteral("Type"),
    QStringLiteral("Sensor name"), QStringLiteral("Sensor serial"), QStringLiteral("Mode"),
    QStringLiteral("Measured value"), QStringLiteral("UoM"), QStringLiteral("Temperature"),
    QStringLiteral("UoM"), QStringLiteral("Sensor quality"), QStringLiteral("User"),
    QStringLiteral("Sample Id"), QStringLiteral("Comment"), QStringLiteral("Added specs"),
    QStringLiteral("Added specs 2")};

inline const QStringList CSV_HEADER_PH_CALIBRATION = {
    QStringLiteral("Serial number (device)"), QStringLiteral("Sensor name"), QStringLiteral("Sensor model"),
    QStringLiteral("Sensor serial"), QStringLiteral("Date/Time"), QStringLiteral("User"),
    QStringLiteral("Quality"), QStringLiteral("Comment"), QStringLiteral("Slope[%]"),
    QStringLiteral("Slope[mV/pH]"), QStringLiteral("Zero point[pH]"), QStringLiteral("Zero point[mV]"),
    QStringLiteral("HMK")};

inline const QStringList CSV_HEADER_O2_CALIBRATION = {
    QStringLiteral("Serial number (device)"), QStringLiteral("Sensor name"), QStringLiteral("Sensor model"),
    QStringLiteral("Sensor serial"), QStringLiteral("Date/Time"), QStringLiteral("User"),
    QStringLiteral("Quality"), QStringLiteral("Comment"), QStringLiteral("Cap number"),
    QStringLiteral("Slope"), QStringLiteral("Calibration procedure"), QStringLiteral("Reference value [mg/l]")};

inline const QStringList CSV_HEADER_COND_CALIBRATION = {
    QStringLiteral("Serial number (device)"), QStringLiteral("Sensor name"), QStringLiteral("Sensor model"),
    QStringLiteral("Sensor serial"), QStringLiteral("Date/Time"), QStringLiteral("User"),
    QStringLiteral("Quality"), QStringLiteral("Comment"), QStringLiteral("Cell constant [1/cm]")};

// The three cells of the n-th pH buffer (%1) with the temperature unit (%2).
inline const QStringList CSV_HEADER_PH_BUFFER_POINT = {
    QStringLiteral("pH buffer %1 [pH]"), QStringLiteral("Measured value %1 [mV]"),
    QStringLiteral("Temperature %1 [%2]")};
// A pH file carries at least this many buffer triples in its header.
inline constexpr int CSV_PH_MIN_BUFFER_POINTS = 5;

// The conductivity header after the common cells, the temperature unit for %1.
inline const QStringList CSV_HEADER_COND_TEMPERATURES = {
    QStringLiteral("Temperature [%1]"), QStringLiteral("Reference temperatur [%1]"),
    QStringLiteral("Temperature compensation")};

inline const QString CSV_O2_PROCEDURE_DOSAT = QStringLiteral("DO Sat");
inline const QString CSV_O2_PROCEDURE_ADJUST = QStringLiteral("DO Adjust");
inline const QString CSV_TURB_FACTORY_CALIBRATION = QStringLiteral("Factory calibration");
inline const QString CSV_TURB_POINTS = QStringLiteral(" points: ");
inline const QString CSV_TURB_STANDARDS_SEPARATOR = QStringLiteral(" / ");
inline const QString CSV_TURB_UNIT = QStringLiteral(" FNU");
inline const QString CSV_PH_SLOPE_UNIT = QStringLiteral(" mV/pH");
inline const QString CSV_PH_OFFSET_UNIT = QStringLiteral(" mV");
inline const QString CSV_HMK_ON = QStringLiteral("on");
inline const QString CSV_HMK_OFF = QStringLiteral("off");

// The measurement-log table: the first column, then two per sensor; %1 is empty for the first
// sensor and " <n>" for the n-th, %2 the unit.
inline const QString CSV_HEADER_LOG_TIME = QStringLiteral("Time [s]");
inline const QString CSV_HEADER_LOG_VALUE = QStringLiteral("Measurement value%1 [%2]");
inline const QString CSV_HEADER_LOG_TEMPERATURE = QStringLiteral("Temperature%1 [%2]");
// Seconds between log records when the session stores no interval.
inline constexpr int MEASUREMENT_LOG_DEFAULT_INTERVAL_SECONDS = 15;

// An audit-trail description without any value.
inline const QString AUDIT_DESCRIPTION_EMPTY = QStringLiteral("-");
inline const QString AUDIT_DESCRIPTION_SEPARATOR = QStringLiteral(", ");

inline const QStringList CSV_HEADER_TURB_CALIBRATION = {
    QStringLiteral("Serial number (device)"), QStringLiteral("Sensor name"), QStringLiteral("Sensor model"),
    QStringLiteral("Sensor serial"), QStringLiteral("Date/Time"), QStringLiteral("User"),
    QStringLiteral("Quality"), QStringLiteral("Comment"), QStringLiteral("Calibration points"),
    QStringLiteral("Standards")};

inline const QStringList CSV_HEADER_AUDIT_TRAIL = {
    QStringLiteral("Id"), QStringLiteral("Date/Time"), QStringLiteral("User"), QStringLiteral("Item"),
    QStringLiteral("Event"), QStringLiteral("Description"), QStringLiteral("Comment")};

inline const QStringList CSV_HEADER_MEASUREMENT_LOG = {
    QStringLiteral("Serial number"), QStringLiteral("Method name"), QStringLiteral("Version number"),
    QStringLiteral("User"), QStringLiteral("Sample ID"), QStringLiteral("Comment"),
    QStringLiteral("Start time"), QStringLiteral("End time")};
// The information block's last cell of a cut run.
inline const QString CSV_HEADER_LOG_CUT_NOTICE = QStringLiteral("Note");

} // namespace korvane::constants
