/*
 * Turns channel keys into the texts shown to the user, and fills a channel list with the slots,
 * the sensors connected at that moment and the stored channels that match neither.
 * buildChannelList clears both outputs, adds the static part, lets addConnectedSensors append to
 * the list and the info map together, and then uses that map to find the stored channels left
 * over. Nothing is cached between calls, so a list shows what the sensor controller reported when
 * the list was built.
 */
#include "frontend/methodeditor/DeviceChannelRegistry.h"

#include "frontend/constants/MethodEditorNames.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListController.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QSet>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;
namespace names = korvane::frontend::constants;

const QStringList& slotChannelIds() { return names::SENSOR_SLOT_CHANNELS; }

DeviceChannelRegistry::DeviceChannelRegistry(korvane::frontend::sensors::SensorListController* s, QObject* parent)
    : QObject(parent), sensors(s) {}

// The second argument of translate is the lookup key and the English words are only its
// disambiguation, so the readable text comes from the loaded catalogue. Without a match Qt returns
// the T_ key itself.
QString DeviceChannelRegistry::channelDisplayLabel(const QString& key) {
    if (key == names::CHANNEL_NONE) return QCoreApplication::translate("DeviceChannelRegistry", "T_None", "None");
    if (key == names::CHANNEL_1_VEX) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_A", "Slot A");
    if (key == names::CHANNEL_2_VEX) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_B", "Slot B");
    if (key == names::CHANNEL_3_VEX) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_C", "Slot C");
    if (key == names::CHANNEL_4_VEX) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_D", "Slot D");
    if (key == names::CHANNEL_WIRELESS)
        return QCoreApplication::translate("DeviceChannelRegistry", "T_Wireless", "Wireless");
    if (key.startsWith(names::CHANNEL_SENSOR_PREFIX))
        return QStringLiteral("SN ") + key.mid(names::CHANNEL_SENSOR_PREFIX.size());
    return key;
}

void DeviceChannelRegistry::appendDefaultChannels(IdValueList* list) {
    if (!list) return;
    for (const QString& id : slotChannelIds()) list->append(id, channelDisplayLabel(id));
}

// Appends without clearing, so a caller that wants a fresh result empties both containers first,
// as buildChannelList does.
bool DeviceChannelRegistry::addConnectedSensors(IdValueList* list, QHash<QString, DeviceChannelInfo>* infos) const {
    if (!sensors || !list || !infos) return false;
    for (const auto& adapter : sensors->connectedSensors()) {
        if (!adapter) continue;
        const auto& info = adapter->measureInfo();
        const QString serial = QString::fromStdString(info.sensor_info().serial_no());
        if (serial.isEmpty()) continue;
        const QString id = names::CHANNEL_SENSOR_PREFIX + serial;
        // The map doubles as the duplicate check and keeps list and map in step: a key already
        // present gets neither a second row nor a new record.
        if (infos->contains(id)) continue;
        DeviceChannelInfo record;
        record.id = id;
        record.sensorType = QString::fromStdString(info.sensor_info().type());
        const QString model = QString::fromStdString(info.sensor_info().model());
        // A sensor of model M1, type pH and serial 77 is shown as "M1 - 77"; without a model it
        // becomes "pH - 77".
        record.displayLabel = (model.isEmpty() ? record.sensorType : model) + QStringLiteral(" - ") + serial;
        record.measurementMode = QString::fromStdString(info.sensor_settings().measurement_mode());
        if (record.measurementMode.isEmpty()) record.measurementMode = adapter->currentSensorMode();
        record.isWirelessSensor = adapter->channelType() == TlEnums::SensorChannelType::Wireless;
        record.uniqueId = QString::fromStdString(info.sensor_info().unique_id());
        record.snNumber = serial;
        list->append(id, record.displayLabel);
        infos->insert(id, record);
        logTrace() << "DeviceChannelRegistry::addConnectedSensors - added" << id.toStdString() << "("
                   << record.displayLabel.toStdString() << ")";
    }
    return true;
}

bool DeviceChannelRegistry::buildChannelList(IdValueList* list, QHash<QString, DeviceChannelInfo>* infos,
                                             const QHash<QString, QString>& storedChannels, bool includeNone,
                                             const QStringList& staticChannels) const {
    if (!list || !infos) return false;
    list->clear();
    infos->clear();
    if (includeNone)
        list->append(names::CHANNEL_NONE, QCoreApplication::translate("DeviceChannelRegistry", "T_None", "None"));
    for (const QString& id : staticChannels) list->append(id, channelDisplayLabel(id));
    // Has to run before the known keys are collected, because it fills infos. A false result does
    // not stop the build: without a sensor list, stored sensor channels are then listed as
    // unavailable.
    const bool connected = addConnectedSensors(list, infos);
    QSet<QString> known(staticChannels.begin(), staticChannels.end());
    if (includeNone) known.insert(names::CHANNEL_NONE);
    for (auto it = infos->cbegin(); it != infos->cend(); ++it) known.insert(it.key());
    // QHash has no fixed order, so several unavailable rows may change places from one run to the
    // next.
    for (auto it = storedChannels.cbegin(); it != storedChannels.cend(); ++it) {
        const QString& id = it.key();
        // The none key is skipped even when includeNone is false, so a stored none is not shown as
        // an unavailable channel.
        if (id.isEmpty() || known.contains(id) || id == names::CHANNEL_NONE) continue;
        // A stored key made of the sensor prefix and 123, with an empty label, reads "SN 123
        // (unavailable)"; a stored label would take the place of "SN 123".
        const QString base = it.value().isEmpty() ? channelDisplayLabel(id) : it.value();
        list->append(id, base + QStringLiteral(" (") +
                             QCoreApplication::translate("DeviceChannelRegistry", "T_unavailable", "unavailable") +
                             QStringLiteral(")"));
        known.insert(id);
        logTrace() << "DeviceChannelRegistry::buildChannelList - added unavailable channel:" << id.toStdString();
    }
    logTrace() << "DeviceChannelRegistry::buildChannelList - total channels:" << list->list().size()
               << "connected sensors read:" << (connected ? "true" : "false");
    return connected;
}

}  // namespace korvane::tessaro::frontend::methodeditor
