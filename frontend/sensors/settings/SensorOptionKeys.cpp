/*
 * Translates option values between the identifiers of the interface and the texts the sensor uses,
 * by looking them up in one table per option. Each pair of functions reads the same table in
 * opposite directions, so a new option needs one row to work both ways. Temperature compensation
 * also has a display text, which is chosen separately from the identifier.
 */
#include "frontend/sensors/settings/SensorOptionKeys.h"

#include <QCoreApplication>

namespace korvane::frontend::sensors {

namespace {

const QString VEX_TEMPERATURE_COM_LINEAR = QStringLiteral("Linear");
const QString VEX_TEMPERATURE_COM_NON_LINEAR = QStringLiteral("Non-linear");
const QString VEX_TEMPERATURE_COM_NONE = QStringLiteral("None");
const QString VEX_SALINITY_ADJUST_OFF = QStringLiteral("off");
const QString VEX_SALINITY_ADJUST_MAN = QStringLiteral("man");
const QString VEX_SALINITY_ADJUST_AUTO = QStringLiteral("auto");

// One option: the interface's identifier and the sensor's text.
struct OptionPair {
    // The rows hold references, not copies, so the strings bound to them must live as long as the
    // tables, as the constants above do.
    const QString& id;
    const QString& sensorValue;
};

const OptionPair TEMPERATURE_COMPENSATION[] = {
    {TEMPERATURE_COM_ID_LINEAR, VEX_TEMPERATURE_COM_LINEAR},
    {TEMPERATURE_COM_ID_NON_LINEAR, VEX_TEMPERATURE_COM_NON_LINEAR},
    {TEMPERATURE_COM_ID_NONE, VEX_TEMPERATURE_COM_NONE},
};

const OptionPair SALINITY_ADJUST[] = {
    {SALINITY_ADJUST_ID_OFF, VEX_SALINITY_ADJUST_OFF},
    {SALINITY_ADJUST_ID_MAN, VEX_SALINITY_ADJUST_MAN},
    {SALINITY_ADJUST_ID_AUTO, VEX_SALINITY_ADJUST_AUTO},
};

// The other side of the first row whose `from` side equals text; text itself when none does.
template <std::size_t N>
QString translated(const OptionPair (&table)[N], const QString& text, bool fromId)
{
    // The comparison is case-sensitive: from the sensor's side "off" gives SALINITY_ADJUST_ID_OFF,
    // while "Off" matches no row and comes back unchanged. Callers can't tell such a pass-through
    // from a translation.
    for (const OptionPair& row : table) {
        if ((fromId ? row.id : row.sensorValue) == text) {
            return fromId ? row.sensorValue : row.id;
        }
    }
    return text;
}

}  // namespace

QString temperatureCompensationToSensor(const QString& id)
{
    return translated(TEMPERATURE_COMPENSATION, id, true);
}

QString temperatureCompensationToId(const QString& sensorValue)
{
    return translated(TEMPERATURE_COMPENSATION, sensorValue, false);
}

QString temperatureCompensationText(const QString& id)
{
    // Takes the interface's identifier, so a sensor text has to go through
    // temperatureCompensationToId first. Without a loaded translation the key, here
    // "T_Linear_Lin_", is returned, as the last argument is only a hint for translators.
    if (id == TEMPERATURE_COM_ID_LINEAR)
        return QCoreApplication::translate("SensorSettingController", "T_Linear_Lin_", "Linear(Lin)");
    if (id == TEMPERATURE_COM_ID_NON_LINEAR)
        return QCoreApplication::translate("SensorSettingController", "T_Non_linear_nLF_", "Non-linear(nLF)");
    if (id == TEMPERATURE_COM_ID_NONE)
        return QCoreApplication::translate("SensorSettingController", "T_None_off_", "None(off)");
    // An unknown identifier is shown as it is rather than as an empty text.
    return id;
}

QString salinityAdjustToSensor(const QString& id)
{
    return translated(SALINITY_ADJUST, id, true);
}

QString salinityAdjustToId(const QString& sensorValue)
{
    return translated(SALINITY_ADJUST, sensorValue, false);
}

}  // namespace korvane::frontend::sensors
