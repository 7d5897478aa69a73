/*
 * Turns stored method names and type keys into what the screens and the execution host work with,
 * and reads one method record from the backend. The name lookup goes from the data logger's own
 * text through a fixed table to the unchanged name, while the type lookup ends in a default kind.
 * The helpers share no mutable state, and the record fetch goes through the client its caller
 * passes in.
 */
#include "frontend/measurement/MethodTypes.h"

#include "constants/ExportNames.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/constants/DataLoggerName.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "helpers/CalibrationNames.h"

#include <QCoreApplication>

#include <array>

namespace korvane::frontend::methods {

const QString DATA_LOGGER = QString::fromStdString(frontend::constants::PREDEFINED_METHOD_NAME);
const QString GENERAL_MEASUREMENT = QStringLiteral("general measurement");

namespace {

// One table row: a stored name with the key and English text of its translation. The inner struct
// takes the brace pair that QT_TRANSLATE_NOOP3 expands to, which leaves out the context, so the
// lookup has to name "MethodAdapter" again.
struct ShownName {
    QString stored;
    struct {
        const char* key;
        const char* english;
    } text;
};

// Uses the view's size because a string_view need not end in a null character.
QString storedName(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<int>(name.size())); }

}  // namespace

QString shownMethodName(const QString& name) {
    namespace calibration = korvane::vex::method_names;
    if (name == DATA_LOGGER) return frontend::constants::dataLoggerShownName();
    static const std::array<ShownName, 12> table = {{
        {FREE_MEASUREMENT, QT_TRANSLATE_NOOP3("MethodAdapter", "T_Free_Measurement", "Free Measurement")},
        {OUR_SOUR, QT_TRANSLATE_NOOP3("MethodAdapter", "T_OUR_and_SOUR", "OUR and SOUR")},
        {LYR_CHECK, QT_TRANSLATE_NOOP3("MethodAdapter", "T_LYR_Check", "LYR Check")},
        {GENERAL_MEASUREMENT, QT_TRANSLATE_NOOP3("MethodAdapter", "T_General_measurement", "General measurement")},
        {storedName(korvane::constants::OXYGEN_UPTAKE_METHOD_NAME),
         QT_TRANSLATE_NOOP3("MethodAdapter", "T_OUR_and_SOUR", "OUR and SOUR")},
        {QStringLiteral("Measurement Logger"),
         QT_TRANSLATE_NOOP3("MethodAdapter", "T_Measurement_Logger", "Measurement Logger")},
        {storedName(calibration::kPh), QT_TRANSLATE_NOOP3("MethodAdapter", "T_pH_Calibration", "pH Calibration")},
        {storedName(calibration::kPhHmk),
         QT_TRANSLATE_NOOP3("MethodAdapter", "T_pH_HMK_Calibration", "pH HMK Calibration")},
        {storedName(calibration::kCond), QT_TRANSLATE_NOOP3("MethodAdapter", "T_Cond_Calibration", "Cond Calibration")},
        {storedName(calibration::kO2), QT_TRANSLATE_NOOP3("MethodAdapter", "T_O2_Calibration", "O2 Calibration")},
        {storedName(calibration::kBod),
         QT_TRANSLATE_NOOP3("MethodAdapter", "T_Ralvix_Calibration", "Ralvix Calibration")},
        {storedName(calibration::kTurbidity),
         QT_TRANSLATE_NOOP3("MethodAdapter", "T_Turbidity_Calibration", "Turbidity Calibration")},
    }};
    // The table holds keys, not translated texts, so each call follows the current language
    // although the table is built once. Qt takes the English text as disambiguation, so a missing
    // translation shows the key.
    for (const ShownName& entry : table)
        if (entry.stored == name) return QCoreApplication::translate("MethodAdapter", entry.text.key, entry.text.english);
    return name;
}

int methodKindFromType(const QString& type) {
    using Host = korvane::sensor::MethodExecutionHost;
    if (type == LYR_CHECK) return Host::LyrCheck;
    if (type == FREE_MEASUREMENT) return Host::FreeMeasurement;
    if (type == GENERIC) return Host::MeasurementLogger;
    return Host::RidUrid;
}

std::optional<proto::korvane::ds::methodsetting::MethodSetting> fetchMethodSetting(MethodSettingServiceClient& client,
                                                                                  const QString& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid.toStdString());
    proto::korvane::ds::common::GenericResponse reply;
    if (!client.GetASpecificMethodSetting(id, &reply) || !reply.status().successfull()) return std::nullopt;
    proto::korvane::ds::methodsetting::MethodSetting setting;
    // UnpackTo fails when the reply carries another message type, so a caller never gets a
    // half-filled record.
    if (!reply.data().UnpackTo(&setting)) return std::nullopt;
    return setting;
}

}  // namespace korvane::frontend::methods
