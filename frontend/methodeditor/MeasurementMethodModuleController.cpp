/*
 * Runs the measurement module of a method: it owns the measured values, the pick lists the form
 * shows, and the conversion to and from the proto module. refreshChannels rebuilds the channel
 * list together with a map of connected sensors, and populateAdapterFromDevice later reads that
 * map to copy a sensor's data into one value. Mode and speed lists depend on the measured value
 * type and are rebuilt as new models when asked for. Changes to a value's settings are passed on
 * as configurationChanged through the connections made in connectValue.
 */
#include "frontend/methodeditor/MeasurementMethodModuleController.h"

#include "frontend/constants/MeasuredValueKinds.h"
#include "frontend/constants/MethodEditorNames.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/methodeditor/MeasuredValueMethodModuleAdapter.h"
#include "frontend/methodeditor/MeasuredValueTypeCatalog.h"
#include "frontend/methodeditor/MethodModuleConstants.h"
#include "helpers/MethodModuleForms.h"
#include "logging/Logger.h"

#include <QCoreApplication>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;
using korvane::logging::logWarning;
namespace names = korvane::frontend::constants;

// The order matters: the id lists are filled before models are made from them, and speedList
// before updateFilteredSpeedModel looks up its labels. The lists, models and values all get this
// object as parent.
MeasurementMethodModuleController::MeasurementMethodModuleController(QObject* parent, DeviceChannelRegistry* channelRegistry)
    : MethodModuleControllerBase(QStringLiteral("MeasurementModuleController"), parent),
      registry(channelRegistry),
      modeList(new IdValueList(this)),
      channelList(new IdValueList(this)),
      typeList(new IdValueList(this)),
      measurementModeList(new IdValueList(this)),
      speedList(new IdValueList(this)),
      timeUnitList(new IdValueList(this)),
      filteredSpeedList(new IdValueList(this)) {
    modeList->append(QStringLiteral("continuous"),
                     QCoreApplication::translate("MeasurementMethodModuleController", "T_Continuous", "Continuous"));
    // These default entries serve only until refreshChannels replaces them.
    DeviceChannelRegistry::appendDefaultChannels(channelList);
    for (const QString& type : allTypes()) typeList->append(type, typeDisplayName(type));
    // The labels of measuringSpeedIds(), in its order.
    const QStringList speedLabels{
        QCoreApplication::translate("MeasurementMethodModuleController", "T_Normal", "Normal"),
        QCoreApplication::translate("MeasurementMethodModuleController", "T_Fast", "Fast"),
        QCoreApplication::translate("MeasurementMethodModuleController", "T_Fixed_waiting_time", "Fixed waiting time"),
        QCoreApplication::translate("MeasurementMethodModuleController", "T_Auto_Read", "Auto Read"),
        QCoreApplication::translate("MeasurementMethodModuleController", "T_Individual", "Individual")};
    const QStringList speedIds = measuringSpeedIds();
    // Ids and labels are paired by position, so a new speed id needs a label at the same place
    // above. With fewer labels than ids, at() would read past the end.
    for (int i = 0; i < speedIds.size(); ++i) speedList->append(speedIds.at(i), speedLabels.at(i));
    timeUnitList->append(QStringLiteral("seconds"), QCoreApplication::translate("MeasurementMethodModuleController", "T_Seconds", "Seconds"));
    timeUnitList->append(QStringLiteral("minutes"), QCoreApplication::translate("MeasurementMethodModuleController", "T_Minutes", "Minutes"));
    timeUnitList->append(QStringLiteral("hours"), QCoreApplication::translate("MeasurementMethodModuleController", "T_Hours", "Hours"));
    modes = new GenericListModel(modeList->list(), 0, this);
    channels = new GenericListModel(channelList->list(), 0, this);
    types = new GenericListModel(typeList->list(), 0, this);
    timeUnits = new GenericListModel(timeUnitList->list(), 0, this);
    // A new value starts with type pH, so both type-dependent lists start with pH as well.
    updateMeasurementModeModel(names::MEASURED_VALUE_KIND_PH);
    updateFilteredSpeedModel(names::MEASURED_VALUE_KIND_PH);
    // The module starts with one measured value, so the form has something to show before a method
    // is loaded.
    addMeasuredValue();
    logTrace() << "MeasurementMethodModuleController - initialized with defaults";
}

void MeasurementMethodModuleController::setMode(const QString& value) {
    // Setting the same mode again emits nothing, so a two-way binding in QML does not loop or
    // report a change that did not happen.
    if (value == modeText) return;
    modeText = value;
    emit modeChanged();
    emit configurationChanged();
}

QVariantList MeasurementMethodModuleController::measuredValues() const {
    QVariantList list;
    // The cast to QObject* lets QML use the entries as objects. The list holds pointers only, and
    // the controller stays the owner.
    for (auto* value : values) list << QVariant::fromValue(static_cast<QObject*>(value));
    return list;
}

bool MeasurementMethodModuleController::allValuesConfigured() const {
    // A module without values counts as not configured. Otherwise a single value with an empty
    // channel or one of the "none" ids is enough to answer false.
    if (values.isEmpty()) return false;
    for (auto* value : values) {
        const QString channel = value->channel();
        if (channel.isEmpty() || channel.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ||
            channel == names::CHANNEL_NONE)
            return false;
    }
    return true;
}

// Call this once for each value, because a second call would send each change twice. Qt drops the
// connections when the value is destroyed.
void MeasurementMethodModuleController::connectValue(MeasuredValueMethodModuleAdapter* value) {
    using A = MeasuredValueMethodModuleAdapter;
    connect(value, &A::channelChanged, this, &MeasurementMethodModuleController::allValuesConfiguredChanged);
    // These signals take no arguments and so share one pointer type, which lets a single loop
    // connect them. Sensor details such as the serial number or error code are left out, so a
    // change in those alone does not count as a changed configuration.
    for (auto signal : {&A::channelChanged, &A::sensorNameChanged, &A::measuredValueTypeChanged, &A::measurementModeChanged,
                        &A::measuringSpeedChanged, &A::fixedWaitingTimeChanged, &A::individualMinWaitingTimeChanged,
                        &A::individualMaxWaitingTimeChanged, &A::individualMeasuringTimeChanged, &A::individualDriftChanged,
                        &A::dampingLevelChanged, &A::unitChanged, &A::totalTimeChanged, &A::measuringIntervalChanged})
        connect(value, signal, this, &MethodModuleControllerBase::configurationChanged);
}

void MeasurementMethodModuleController::addMeasuredValue() {
    // At the limit the list stays as it is and no signal is sent, so the caller sees nothing but
    // the warning.
    if (values.size() >= MAX_MEASURED_VALUES) {
        logWarning() << "MeasurementMethodModuleController::addMeasuredValue - maximum of " << MAX_MEASURED_VALUES
                     << " measured values reached";
        return;
    }
    // Numbered after the existing values: with two in the list, the new one is 3.
    auto* value = new MeasuredValueMethodModuleAdapter(values.size() + 1, this);
    connectValue(value);
    values << value;
    emit measuredValuesChanged();
    emit allValuesConfiguredChanged();
    emit configurationChanged();
    logTrace() << "MeasurementMethodModuleController::addMeasuredValue - added MV" << values.size();
}

void MeasurementMethodModuleController::removeMeasuredValue(int index) {
    if (index < 0 || index >= values.size()) {
        logWarning() << "MeasurementMethodModuleController::removeMeasuredValue - invalid index " << index;
        return;
    }
    // The value leaves the list at once but is deleted only when control returns to the event
    // loop, because QML may still be using it in the call that led here.
    values.takeAt(index)->deleteLater();
    // Closes the gap in the numbers. Removing the first of three values turns the former 2 and 3
    // into 1 and 2. This comes before the signals so that listeners read the new numbers.
    for (int i = 0; i < values.size(); ++i) values[i]->setValueNumber(i + 1);
    emit measuredValuesChanged();
    emit allValuesConfiguredChanged();
    emit configurationChanged();
    logTrace() << "MeasurementMethodModuleController::removeMeasuredValue - removed MV at index" << index;
}

// Without a sensor type of the same kind, the list holds all modes of the measured value type. An
// unknown type leaves it empty.
void MeasurementMethodModuleController::updateMeasurementModeModel(const QString& measuredValueType, const QString& sensorType) {
    measurementModeList->clear();
    for (const auto& entry : measurementModes(measuredValueType, sensorType)) measurementModeList->append(entry.id, entry.label);
    // QML may still hold the replaced model.
    if (measurementModesModel) measurementModesModel->deleteLater();
    // The model is a new object each time, so the signal below is what makes QML bindings pick up
    // the new pointer.
    measurementModesModel = new GenericListModel(measurementModeList->list(), 0, this);
    emit measurementModeModelChanged();
    logTrace() << "MeasurementMethodModuleController::updateMeasurementModeModel - updated for type:"
               << measuredValueType.toStdString() << "count:" << measurementModeList->list().size();
}

bool MeasurementMethodModuleController::typeSupportsAllSpeeds(const QString& measuredValueType) const {
    // True for pH and ORP, false for O2, conductivity and turbidity.
    return isPotentiometric(measuredValueType);
}

void MeasurementMethodModuleController::updateFilteredSpeedModel(const QString& measuredValueType) {
    filteredSpeedList->clear();
    // The allowed ids come from the measured value type and their labels from the full speed list,
    // so an id must be in speedList to get a proper label.
    for (const QString& id : measuringSpeedIdsFor(measuredValueType)) filteredSpeedList->append(id, speedList->valueForId(id));
    // Deleted later for the same reason as the measurement mode model. The check covers the first
    // call, when there is no model yet.
    if (filteredSpeeds) filteredSpeeds->deleteLater();
    filteredSpeeds = new GenericListModel(filteredSpeedList->list(), 0, this);
    emit filteredSpeedModelChanged();
    logTrace() << "MeasurementMethodModuleController::updateFilteredSpeedModel - updated for type:"
               << measuredValueType.toStdString() << "count:" << filteredSpeedList->list().size();
}

void MeasurementMethodModuleController::refreshChannels(int) {
    logTrace() << "MeasurementMethodModuleController::refreshChannels - refreshing channels";
    channelList->clear();
    // Cleared with the list so that a sensor unplugged since the last refresh is no longer found
    // by populateAdapterFromDevice.
    connectedSensors.clear();
    // Maps each channel in use to the label saved with it. If two values use the same channel, the
    // label of the later one is kept.
    QHash<QString, QString> stored;
    for (auto* value : values)
        if (!value->channel().isEmpty() && value->channel() != QLatin1String("none"))
            stored.insert(value->channel(), value->channelDisplayLabel());
    if (registry) {
        // Fills both the visible list and the map of connected sensors in one call, so the two
        // describe the same moment.
        registry->buildChannelList(channelList, &connectedSensors, stored, false, slotChannelIds());
    } else {
        // Without a registry the sensor map stays empty, so populateAdapterFromDevice treats each
        // channel as not connected.
        logWarning() << "MeasurementMethodModuleController::refreshChannels - no DeviceChannel registry, using defaults";
        DeviceChannelRegistry::appendDefaultChannels(channelList);
    }
    // Unlike the mode and speed models, this one is kept and given a new list, so its pointer
    // stays valid for QML.
    channels->setList(channelList->list());
    emit channelModelChanged();
}

// Copies the sensor behind a channel into one value. It relies on the map from the last
// refreshChannels and does not set the channel itself.
void MeasurementMethodModuleController::populateAdapterFromDevice(int index, const QString& channelId) {
    if (index < 0 || index >= values.size()) {
        logWarning() << "MeasurementMethodModuleController::populateAdapterFromDevice - invalid index " << index;
        return;
    }
    MeasuredValueMethodModuleAdapter* value = values[index];
    const auto found = connectedSensors.constFind(channelId);
    if (found == connectedSensors.cend()) {
        // A sensor channel that is not connected now keeps its stored details, so opening a method
        // without the sensor attached does not wipe them.
        if (channelId.startsWith(names::CHANNEL_SENSOR_PREFIX)) {
            logTrace() << "MeasurementMethodModuleController::populateAdapterFromDevice -" << channelId.toStdString()
                       << "not connected, keeping the stored sensor info";
            return;
        }
        // Any other channel without a sensor clears the sensor fields. The type, mode and timing
        // settings are left as they are.
        value->setIsWirelessSensor(false);
        value->setIsAnalogSensor(false);
        value->setProductId(0);
        value->setUniqueId(QString());
        value->setSnNumber(QString());
        value->setLocation(QString());
        value->setErrorCode(0);
        value->setChannelDisplayLabel(QString());
        value->setSensorType(QString());
        value->setSensorName(QString());
        value->setSelectedSensorDisplayName(QString());
        return;
    }
    const DeviceChannelInfo& info = found.value();
    // Must be read before setSnNumber below overwrites the old number, or it would be true each
    // time.
    const bool sameSensor = value->snNumber() == info.snNumber;
    value->setIsWirelessSensor(info.isWirelessSensor);
    value->setIsAnalogSensor(info.isAnalogSensor);
    value->setProductId(info.productId);
    value->setUniqueId(info.uniqueId);
    value->setSnNumber(info.snNumber);
    value->setLocation(info.location);
    value->setErrorCode(info.errorCode);
    value->setChannelDisplayLabel(info.displayLabel);
    value->setSensorType(info.sensorType);
    value->setSensorName(info.sensorType);
    const QString type = typeForSensorType(info.sensorType);
    // The sensor's details are already stored at this point. If its type maps to no measured value
    // type, the value keeps its current type and mode.
    if (type.isEmpty()) return;
    value->setMeasuredValueType(type);
    // Selecting the same sensor again must not replace a mode the user has picked since. Only a
    // different serial number leads on to the sensor's own mode.
    if (sameSensor) return;
    for (const auto& entry : measurementModes(type, info.sensorType)) {
        // The device reports the bare mode, but the value stores the composed id: a reported "X"
        // matches an entry with modeId "X" and is stored as, say, "X|mV". Without a match the mode
        // is not touched here.
        if (entry.modeId == info.measurementMode) {
            value->setMeasurementMode(entry.id);
            break;
        }
    }
}

QVariantMap MeasurementMethodModuleController::getConfiguration() const {
    QVariantMap map{{QStringLiteral("mode"), modeText}, {QStringLiteral("measuredValueCount"), values.size()}};
    // Keys count from 1 like the values themselves, so two values give measuredValue1DisplayName
    // and measuredValue2DisplayName beside a count of 2.
    for (int i = 0; i < values.size(); ++i)
        map.insert(QStringLiteral("measuredValue%1DisplayName").arg(i + 1), values[i]->displayName());
    return map;
}

QStringList MeasurementMethodModuleController::getSummaryItems() const {
    // The mode's label comes first, then one line for each value in list order. The text "Mode" is
    // looked up under the form's translation context, not the controller's.
    QStringList lines{QStringLiteral("%1: %2").arg(QCoreApplication::translate("MeasurementMethodModuleForm", "T_Modus", "Mode"),
                                                   modeList->valueForId(modeText))};
    for (auto* value : values) lines << value->displayName();
    return lines;
}

// Values are written in list order. That order carries their numbering, since fromProto numbers
// the entries by position.
GenericMethodModule MeasurementMethodModuleController::toProto() const {
    GenericMethodModule module = moduleHeader();
    auto* settings = module.mutable_tessaro()->mutable_measurement();
    settings->set_mode(measurementModeFromText(modeText.toStdString()));
    for (auto* value : values) value->toProto(settings->add_measuredvalues());
    return module;
}

void MeasurementMethodModuleController::fromProto(const GenericMethodModule& module) {
    // A module of another kind leaves the current values and mode untouched and emits nothing.
    if (!module.has_tessaro() || !module.tessaro().has_measurement()) {
        logWarning() << "MeasurementMethodModuleController::fromProto - No measurement settings found in proto";
        return;
    }
    const auto& settings = module.tessaro().measurement();
    modeText = QString::fromStdString(measurementModeText(settings.mode()));
    // A mode without a known text falls back to continuous, the one mode the list offers.
    if (modeText.isEmpty()) modeText = QStringLiteral("continuous");
    qDeleteAll(values);
    values.clear();
    for (int i = 0; i < settings.measuredvalues_size(); ++i) {
        auto* value = new MeasuredValueMethodModuleAdapter(i + 1, this);
        // Loading comes before connecting, so the signals fired while reading do not reach the
        // controller when the list is only partly built.
        value->fromProto(settings.measuredvalues(i));
        connectValue(value);
        values << value;
    }
    // Keeps at least one value after loading, as in the constructor, even if the stored module has
    // none.
    if (values.isEmpty()) addMeasuredValue();
    // Must follow the loop above, because it collects the channels and labels of the loaded
    // values.
    refreshChannels();
    emit modeChanged();
    emit measuredValuesChanged();
    // Repeats each value's signals now that the list is complete and connected. This also brings
    // allValuesConfiguredChanged and configurationChanged, which were not emitted for the loaded
    // values before.
    for (auto* value : values) value->emitAllChanged();
}

MethodModuleInfo MeasurementMethodModuleController::moduleInfo() const {
    return {names::METHOD_MODULE_MEASUREMENT,
            QStringLiteral("qrc:/tessaro/qml/Method/methodModules/measurement/MeasurementMethodModuleForm.qml")};
}

MethodModuleName MeasurementMethodModuleController::moduleName() const {
    // The macro only marks the text for translation and returns it untranslated, so the result
    // does not depend on the language at the time of the call.
    return {"MeasurementMethodModuleController", QT_TRANSLATE_NOOP3("MeasurementMethodModuleController", "T_Measurement", "Measurement")};
}

void MeasurementMethodModuleController::onLanguageChanged() {
    // Channels are rebuilt before the base class handles the change, so the channel model is
    // already renewed when that runs.
    refreshChannels();
    MethodModuleControllerBase::onLanguageChanged();
}

}  // namespace korvane::tessaro::frontend::methodeditor
