/*
 * Turns one calibration record into the label and value rows of an information view. A load method
 * picks the source for the current page through sourceFor, a conversion step formats its values
 * into a Data object, and a display step writes the rows to calibrationInfoRows. Turbidity has no
 * Data step and reads its source while the rows are written. The model is reloaded last, because
 * it pulls the rows from this controller. The display steps insert some rows at fixed positions,
 * so the order of their row lists matters.
 */
#include "frontend/calibration/execution/SensorCalibrationInfoController.h"
#include "utils/DateTimeUtils.h"

#include "frontend/sensors/settings/SensorOptionKeys.h"

#include "frontend/calibration/execution/SensorCalibrationInfoAdapters.h"
#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "constants/ResultUnits.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "sensors/utils/SensorUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace korvane::frontend {

namespace {

namespace su = ::utils::SensorUtils;

// Takes the value first, whereas formatFixed takes the decimals first.
QString fixed(double value, int decimals) { return QString::fromStdString(su::formatFixed(decimals, value)); }

// "%f", as the standard library's number-to-string prints a double.
std::string printed(double value) {
    // snprintf never writes past the buffer and always terminates it. A value of 58.2 becomes
    // "58.200000".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Its words ("No Rating", "Error") in the interface's language.
QString qualityText(int32_t mode, int32_t standardQuality, int32_t percent) {
    // Callers fill the one argument their mode uses and pass 0 for the other: a standard quality
    // with kStandardMode, a percentage with kNumberMode.
    return SensorAdapter::calibrationQualityText(mode, standardQuality, percent);
}

// The modes passed to calibrationQualityText: the first goes with a standard quality, the second
// with a percentage.
constexpr int kStandardMode = 0;
constexpr int kNumberMode = 1;

// A row label and the function that gives its value.
using RowEntry = std::pair<QString, std::function<QString()>>;

}  // namespace

// The QObject argument is ignored and the base gets no parent, so Qt's parent ownership will not
// delete this object; whoever creates it must. Settings and the pH controller are shared, while
// the other controllers come as plain pointers and must outlive this object. The model is created
// here, so reloadModel can use it without a check.
SensorCalibrationInfoController::SensorCalibrationInfoController(
    QObject*, DateTimeController* dateTime, std::shared_ptr<sensors::SensorSettingsController> settings,
    HistoryInfoFactory historyInfoFactory, std::shared_ptr<PhCalibrationExecutionController> ph,
    O2CalibrationExecutionController* o2, CondCalibrationExecutionController* cond,
    TurbCalibrationExecutionController* turb)
    : QObject(nullptr),
      dateTime(dateTime),
      settings(std::move(settings)),
      historyInfoFactory(std::move(historyInfoFactory)),
      ph(std::move(ph)),
      o2(o2),
      cond(cond),
      turb(turb),
      model(std::make_shared<SensorCalibrationInfoModel>()) {}

SensorCalibrationInfoController::~SensorCalibrationInfoController() = default;

// Replaces all rows with those in the list. An element without both "key" and "value" is dropped,
// so two elements of which one has no "value" give one row. The model is not reloaded; call
// reloadModel afterwards to show the change.
void SensorCalibrationInfoController::setData(const QVariantList& dataList) {
    calibrationInfoRows.clear();
    for (const QVariant& element : dataList) {
        // A variant that holds no map gives an empty one here, which the next test drops.
        const QVariantMap map = element.toMap();
        if (map.contains(QStringLiteral("key")) && map.contains(QStringLiteral("value")))
            calibrationInfoRows.append({map.value(QStringLiteral("key")).toString(),
                                        map.value(QStringLiteral("value")).toString()});
    }
}

// Gives the rows in display order, under the same two keys that setData reads, so the result can
// be passed back to it.
QVariantList SensorCalibrationInfoController::getData() {
    QVariantList list;
    for (const auto& row : calibrationInfoRows)
        list.append(QVariantMap{{QStringLiteral("key"), row.first}, {QStringLiteral("value"), row.second}});
    return list;
}

// Empties the rows without reloading the model.
void SensorCalibrationInfoController::clearData() { calibrationInfoRows.clear(); }

// Chooses where the record comes from. History and settings are handled alike for every sensor
// kind; only the calibration page needs a different controller for each, so the caller supplies
// that part as a function, which runs for that page alone. The result is null for any other page
// and when the needed controller is absent.
std::shared_ptr<ISensorCalibrationInfo> SensorCalibrationInfoController::sourceFor(
    TlEnums::QmlPageTypeInUi page, const std::function<std::shared_ptr<ISensorCalibrationInfo>()>& calibrationPage) {
    switch (page) {
        case TlEnums::QmlPageTypeInUi::KHistoryPage:
            // Calling an empty std::function throws, so the factory is tested first. It may itself
            // return null, which callers treat as no source.
            return historyInfoFactory ? historyInfoFactory() : nullptr;
        case TlEnums::QmlPageTypeInUi::KSettingPage:
            return settings ? std::make_shared<SensorSettingCalibrationInfoAdapter>(settings) : nullptr;
        case TlEnums::QmlPageTypeInUi::KCalibrationPage:
            return calibrationPage();
        default:
            return nullptr;
    }
}

// Loads the pH rows for the given page. The three other load methods follow the same steps with
// their own adapter and builders.
void SensorCalibrationInfoController::loadpHCalibrationData(TlEnums::QmlPageTypeInUi page) {
    auto source = sourceFor(page, [this]() -> std::shared_ptr<ISensorCalibrationInfo> {
        // The adapter shares ownership of the pH controller, so the controller lives at least as
        // long as the source.
        return ph ? std::make_shared<SensorpHCalibrationInfoAdapter>(ph) : nullptr;
    });
    // The Data object moves straight from the conversion to the display step. Without a source
    // neither runs, and the rows of an earlier load stay in place.
    if (source) pHCalibrationDataDisplayToUi(pHCalibrationInfoToData(*source));
    // Runs with or without a source, and after the rows are written, since the model reads them
    // from here.
    reloadModel();
}

void SensorCalibrationInfoController::loadO2CalibrationData(TlEnums::QmlPageTypeInUi page) {
    auto source = sourceFor(page, [this]() -> std::shared_ptr<ISensorCalibrationInfo> {
        // The adapter only borrows this controller, which must stay valid until the rows are
        // written.
        return o2 ? std::make_shared<SensorO2CalibrationInfoAdapter>(o2) : nullptr;
    });
    if (source) o2CalibrationDataDisplayToUi(o2CalibrationInfoToData(*source));
    reloadModel();
}

void SensorCalibrationInfoController::loadCondCalibrationData(TlEnums::QmlPageTypeInUi page) {
    auto source = sourceFor(page, [this]() -> std::shared_ptr<ISensorCalibrationInfo> {
        // The temperature controller comes from the settings, as the conductivity controller is
        // not asked for one. Without settings it is null and the temperatures stay in Celsius.
        return cond ? std::make_shared<SensorCondCalibrationInfoAdapter>(
                          cond, settings ? settings->temperatureController() : nullptr)
                    : nullptr;
    });
    if (source) condCalibrationDataDisplayToUi(condCalibrationInfoToData(*source));
    reloadModel();
}

void SensorCalibrationInfoController::loadTurbidityCalibrationData(TlEnums::QmlPageTypeInUi page) {
    auto source = sourceFor(page, [this]() -> std::shared_ptr<ISensorCalibrationInfo> {
        return turb ? std::make_shared<SensorTurbCalibrationInfoAdapter>(turb) : nullptr;
    });
    // The source itself is passed on, not a Data copy; the local pointer keeps it alive until all
    // rows have been read from it.
    if (source) turbidityCalibrationDataDisplayToUi(*source);
    reloadModel();
}

// The model fetches the rows from this object, so calibrationInfoRows must be complete before the
// call.
void SensorCalibrationInfoController::reloadModel() { model->loadFromSource(this); }

// Gives a stored time as local time. The date and time controller does the work when there is one;
// otherwise a fixed pattern is used.
QString SensorCalibrationInfoController::localDateTime(const QString& iso) const {
    if (dateTime) return dateTime->lastloginDateTimeIsoToLocal(iso, false);
    const QDateTime instant = korvane::utils::storedTimeInstant(iso);
    // With a local zone two hours ahead of UTC, an instant of 10:00 UTC shows as 12:00:00. Text
    // that gives no valid instant is returned unchanged, so the row still shows what was stored.
    return instant.isValid() ? instant.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : iso;
}

// Fills the fields shared by the pH, oxygen and conductivity rows. The time is the only one
// converted; the others are taken as the source gives them.
void SensorCalibrationInfoController::fillCommon(ISensorCalibrationInfo& info, Data& data) const {
    data.sensorName = info.sensorName();
    data.sensorModel = info.sensorModel();
    data.serialNumber = info.sensorSerial();
    data.dateTime = localDateTime(info.resultTime());
    data.userName = info.resultUser();
    data.comment = info.comment();
}

std::unique_ptr<SensorCalibrationInfoController::Data> SensorCalibrationInfoController::pHCalibrationInfoToData(
    ISensorCalibrationInfo& info) {
    auto data = std::make_unique<Data>();
    fillCommon(info, *data);
    // Slope and offset are read once, because the texts below must all come from the same pair of
    // values and a getter reads its source anew.
    const double slope = info.slope();
    const double offset = info.offset();
    const int decimalPoint = info.pHDecimalPoint();
    data->slope = fixed(slope, 1);
    data->offset = fixed(offset, 1);
    // The helper works on text in both directions. It gets the slope with six decimals, not the
    // one-decimal text above, so the percentage carries no extra rounding. Its result must begin
    // with a number, or std::stod throws.
    data->slopePercent = fixed(std::stod(su::slopeToPercentOfNernst(printed(slope))), 1);
    // Unexpected settings, 0 among them, fall back to two decimals. A zero point of 7 thus reads
    // 7.0 for 1, 7.000 for 3 and 7.00 otherwise.
    const int zeroDecimals = decimalPoint == 1 ? 1 : decimalPoint == 3 ? 3 : 2;
    // The offset goes first and the slope second; both are strings, so the compiler would not
    // notice a swap.
    data->zeroPoint = fixed(std::stod(su::calcPhZeroPoint(printed(offset), printed(slope))), zeroDecimals);
    // The default test comes first, so a default calibration shows a blank even if
    // hmkCalibration() is also true. In the second case the quality is already a percentage and
    // needs no mapping.
    if (info.isDefaultCalibration())
        data->quality = QStringLiteral(" ");
    else if (info.hmkCalibration())
        data->quality = qualityText(kNumberMode, 0, info.quality());
    else
        data->quality = qualityText(kStandardMode, su::phQualityToStandardQuality(info.quality()), 0);

    TemperatureController* temperature = info.temperatureController();
    // The points hold Celsius; without a temperature controller the value passes through
    // unchanged.
    const auto display = [temperature](double celsius) {
        return temperature ? temperature->temperatureValue(celsius) : celsius;
    };
    // A source without a points model is valid: the four lists stay empty and no point rows are
    // added.
    if (CalibrationResultPoints* points = info.calibPointsModel()) {
        for (int row = 0; row < points->rowCount(); ++row) {
            const QModelIndex index = points->index(row, 0);
            // The model's value goes through text to a number; text that is not a number gives 0.
            const auto number = [&](int role) { return points->data(index, role).toString().toDouble(); };
            // Each pass adds one entry to all four lists, so the same index in each belongs to the
            // same calibration point.
            data->bufferValues.append(fixed(number(CalibrationResultPoints::AssumedPhValueRole), 3));
            data->bufferTemperatures.append(fixed(display(number(CalibrationResultPoints::AssumedTempValueRole)), 1));
            data->measuredValues.append(fixed(number(CalibrationResultPoints::MeasuredValueMvRole), 1));
            data->measuredTemperatures.append(fixed(display(number(CalibrationResultPoints::MeasuredTempValueRole)), 1));
        }
    }
    // Only the unit text; the display step puts it after values already converted above.
    data->temperatureUnit = info.temperatureUnit();
    data->isManualTemperatureComp = info.isManualTemperatureComp();
    return data;
}

// Builds the oxygen data, the only kind that fills in a cap number.
std::unique_ptr<SensorCalibrationInfoController::Data> SensorCalibrationInfoController::o2CalibrationInfoToData(
    ISensorCalibrationInfo& info) {
    auto data = std::make_unique<Data>();
    fillCommon(info, *data);
    data->capNumber = info.capNumber();
    const double slope = info.slope();
    // An exact comparison works because -1.0 is a marker, not a measured result. The slope text is
    // then not set, and the display step leaves out the row when that text is empty.
    if (slope == -1.0)
        data->slopeUnavailable = true;
    else
        data->slope = fixed(slope, 2);
    // A default calibration gets a single space here too, so no rating is shown for it.
    data->quality = info.isDefaultCalibration()
                        ? QStringLiteral(" ")
                        : qualityText(kStandardMode, su::o2QualityToStandardQuality(info.quality()), 0);
    return data;
}

std::unique_ptr<SensorCalibrationInfoController::Data> SensorCalibrationInfoController::condCalibrationInfoToData(
    ISensorCalibrationInfo& info) {
    auto data = std::make_unique<Data>();
    fillCommon(info, *data);
    // Only a raw quality of 3 shows the number: 0.475 then reads "0.475" and the unit. The test
    // uses the raw rating, before it is mapped to a standard quality below.
    data->cellConstant = info.quality() == 3
                             ? QString::number(info.cellConstant(), 'f', 3) + QLatin1Char(' ') + korvane::constants::CELL_CONSTANT_UNIT
                                             : QCoreApplication::translate("SensorCalibrationInfoController", "T_Out_of_range", "Out of range");
    data->quality = info.isDefaultCalibration()
                        ? QStringLiteral(" ")
                        : qualityText(kStandardMode, su::condQualityToStandardQuality(info.quality()), 0);
    // The temperatures are Celsius; they are shown in the instrument's unit, Celsius without one.
    const TemperatureController* temperature = info.temperatureController();
    // The unit and the converted values below must come from the same controller, or a number
    // would stand beside the wrong unit. The pointer may be null here.
    data->temperatureUnit = TemperatureController::unitTextOf(temperature);
    const double standard = info.standard();
    const double standardTemperature = info.standardTemperature();
    // Both at 0 means no standard is known, and both texts stay unset. One non-zero value is
    // enough, so a standard measured at 0 degrees Celsius is still shown.
    if (standard != 0.0 || standardTemperature != 0.0) {
        // Six significant digits without trailing zeros: 1413 reads "1413" and 12.88 reads
        // "12.88", while 1000000 would read "1e+06".
        data->standard = QString::number(standard, 'g', 6) + " " + info.standardUnit();
        data->standardTemperature = QString::number(
            temperature ? temperature->temperatureValue(standardTemperature) : standardTemperature, 'f', 1);
    }
    data->isAutoCalibration = info.isAutoCalibration();
    // The source's text is first turned into an identifier and then into the text to show, so the
    // row does not depend on the source's own wording.
    data->temperatureCompensation = korvane::frontend::sensors::temperatureCompensationText(
        korvane::frontend::sensors::temperatureCompensationToId(info.temperatureCompensation()));
    // Works on text and holds no unit; the display step adds it when the text is not empty.
    data->referenceTemperature = TemperatureController::celsiusTextIn(temperature, info.temperatureRef());
    return data;
}

namespace {

// Calls the value functions at once, in list order, and keeps just the resulting texts. The
// functions may therefore refer to locals of the caller, as none is kept after the return. An
// empty function would throw.
QList<QPair<QString, QString>> evaluate(const std::vector<RowEntry>& entries) {
    QList<QPair<QString, QString>> rows;
    for (const auto& [label, value] : entries) rows.append({label, value()});
    return rows;
}

}  // namespace

// Takes over the Data object, which lives until the method returns; the value functions below
// refer to it.
void SensorCalibrationInfoController::pHCalibrationDataDisplayToUi(std::unique_ptr<Data> data) {
    calibrationInfoRows.clear();
    const Data& d = *data;
    // Nine fixed rows. Quality has index 6 and the user name index 7, which the insertion of the
    // points below relies on.
    calibrationInfoRows = evaluate({
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_name", "Sensor name"), [&] { return d.sensorName; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_model", "Sensor model"), [&] { return d.sensorModel; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Serial_number", "Serial number"), [&] { return d.serialNumber; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Date_and_time", "Date and time"), [&] { return d.dateTime; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Slope_Offset_", "Slope [Offset]"), [&] { return d.slope + " mV/pH [" + d.offset + " mV]"; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Slope_Zero_point_", "Slope [Zero point]"),
         [&] { return d.slopePercent + " %  [pH " + d.zeroPoint + "]"; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Quality", "Quality"), [&] { return d.quality; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_User_name", "User name"), [&] { return d.userName; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Comment", "Comment"), [&] { return d.comment; }},
    });
    // The shortest list sets the number of rows, so no index can run past the end of another list.
    const int points = std::min({d.bufferValues.size(), d.bufferTemperatures.size(), d.measuredValues.size(),
                                 d.measuredTemperatures.size()});
    for (int k = 0; k < points; ++k) {
        // The test is made on the text to be shown, which has one decimal, so the small tolerance
        // matches zero alone: "0.0" becomes "NA" and "25.0" keeps its value and unit.
        const QString bufferTemperature = std::fabs(d.bufferTemperatures[k].toFloat()) < 1e-6
                                              ? QCoreApplication::translate("SensorCalibrationInfoController", "T_NA", "NA")
                                              : d.bufferTemperatures[k] + " " + d.temperatureUnit;
        QString measuredTemperature = d.measuredTemperatures[k] + " " + d.temperatureUnit;
        // The mark goes after the unit and on the measured temperature only, not on that of the
        // buffer.
        if (d.isManualTemperatureComp) measuredTemperature += " " + manualTemperatureMark;
        // Puts the points between quality and user name, in their own order. Two points take
        // indexes 7 and 8 and move the user name to 9. Adding or removing a row before the user
        // name means changing the 7.
        calibrationInfoRows.insert(7 + k, {d.bufferValues[k] + " / " + bufferTemperature,
                                           d.measuredValues[k] + " mV" + " / " + measuredTemperature});
    }
}

void SensorCalibrationInfoController::o2CalibrationDataDisplayToUi(std::unique_ptr<Data> data) {
    calibrationInfoRows.clear();
    const Data& d = *data;
    // Eight fixed rows, with date and time at index 4 and quality at index 5.
    calibrationInfoRows = evaluate({
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_name", "Sensor name"), [&] { return d.sensorName; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_model", "Sensor model"), [&] { return d.sensorModel; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Serial_number", "Serial number"), [&] { return d.serialNumber; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Cap_number", "Cap number"), [&] { return d.capNumber; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Date_and_time", "Date and time"), [&] { return d.dateTime; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Quality", "Quality"), [&] { return d.quality; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_User_name", "User name"), [&] { return d.userName; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Comment", "Comment"), [&] { return d.comment; }},
    });
    // Index 5 places the slope after the date and before the quality, which moves down by one.
    // Without a slope there is no row at all, not a blank one.
    if (!d.slope.isEmpty()) calibrationInfoRows.insert(5, {QCoreApplication::translate("SensorCalibrationInfoController", "T_Slope", "Slope"), d.slope});
}

// Writes the conductivity rows. The set of rows is fixed: a missing value leaves its text blank
// and does not remove the row, so the positions stay the same for every record.
void SensorCalibrationInfoController::condCalibrationDataDisplayToUi(std::unique_ptr<Data> data) {
    calibrationInfoRows.clear();
    const Data& d = *data;
    calibrationInfoRows = evaluate({
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_name", "Sensor name"), [&] { return d.sensorName; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_model", "Sensor model"), [&] { return d.sensorModel; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Serial_number", "Serial number"), [&] { return d.serialNumber; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Date_and_time", "Date and time"), [&] { return d.dateTime; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Calibration_Type", "Calibration Type"),
         [&] {
             // The flag alone cannot say "unknown", so an empty standard temperature, the sign
             // that no standard is known, blanks the type as well.
             if (d.standardTemperature.isEmpty()) return QString();
             return d.isAutoCalibration ? QCoreApplication::translate("SensorCalibrationInfoController", "T_Automatic", "Automatic") : QCoreApplication::translate("SensorCalibrationInfoController", "T_Manual_calibration_type", "Manual");
         }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Cell_constant", "Cell constant"), [&] { return d.cellConstant; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Standard", "Standard"), [&] { return d.standard; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Standard_Temperature", "Standard Temperature"),
         [&] { return d.standardTemperature.isEmpty() ? QString() : d.standardTemperature + " " + d.temperatureUnit; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Reference_temperature", "Reference temperature"),
         [&] { return d.referenceTemperature.isEmpty() ? QString() : d.referenceTemperature + " " + d.temperatureUnit; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Temperature_compensation", "Temperature compensation"), [&] { return d.temperatureCompensation; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_quality", "Sensor Quality"), [&] { return d.quality; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_User_name", "User name"), [&] { return d.userName; }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Comment", "Comment"), [&] { return d.comment; }},
    });
}

// Reads the source directly while evaluate runs, so the source must stay valid until then. The
// time is converted here, as fillCommon is not used for turbidity.
void SensorCalibrationInfoController::turbidityCalibrationDataDisplayToUi(ISensorCalibrationInfo& info) {
    calibrationInfoRows.clear();
    // Read once, so that the three rows depending on it agree with each other.
    const bool isDefault = info.isDefaultCalibration();
    // A calibration with three points shows "3", the standards text and a rating. A default one
    // shows an empty count, "Factory calibration" and a blank quality, and its count, standards
    // and rating are not asked for.
    calibrationInfoRows = evaluate({
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_name", "Sensor name"), [&] { return info.sensorName(); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_model", "Sensor model"), [&] { return info.sensorModel(); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Serial_number", "Serial number"), [&] { return info.sensorSerial(); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Date_and_time", "Date and time"), [&] { return localDateTime(info.resultTime()); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Calibration_Points", "Calibration Points"),
         [&] { return isDefault ? QString() : QString::number(info.calibrationPointCount()); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Standards", "Standards"),
         [&] { return isDefault ? QCoreApplication::translate("SensorCalibrationInfoController", "T_Factory_calibration", "Factory calibration") : info.standardsText(); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Sensor_quality", "Sensor Quality"),
         [&] {
             // The raw turbidity rating has its own mapping to the standard quality, as the other
             // sensor kinds do.
             return isDefault ? QStringLiteral(" ")
                              : qualityText(kStandardMode, su::turbQualityToStandardQuality(info.quality()), 0);
         }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_User_name", "User name"), [&] { return info.resultUser(); }},
        {QCoreApplication::translate("SensorCalibrationInfoController", "T_Comment", "Comment"), [&] { return info.comment(); }},
    });
}

}  // namespace korvane::frontend
