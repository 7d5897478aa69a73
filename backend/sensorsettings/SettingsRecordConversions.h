#pragma once

#include "dto/SettingsRecords.h"

#include "korvane_datastructures_sensorsettings.pb.h"

#include <string>

// A sensor's settings record as the settings message of its type, and back. The record's
// "sensor" is read, never written.
namespace korvane::sensorsettings {

namespace sspb = proto::korvane::ds::sensorsetting;
namespace dto = korvane::tessaro::vex::dto;

sspb::SensorSettingsPh toMessage(const dto::PhSettingsDto& record);
sspb::SensorSettingsLyr toMessage(const dto::LyrSettingsDto& record);
sspb::SensorSettingsConductivity toMessage(const dto::CondSettingsDto& record);
sspb::SensorSettingsOrp toMessage(const dto::OrpSettingsDto& record);
sspb::SensorSettingsTurbidity toMessage(const dto::TurbSettingsDto& record);
sspb::SensorSettingsBod toMessage(const dto::BodSettingsDto& record);

dto::PhSettingsDto toRecord(const sspb::SensorSettingsPh& message);
dto::LyrSettingsDto toRecord(const sspb::SensorSettingsLyr& message);
dto::CondSettingsDto toRecord(const sspb::SensorSettingsConductivity& message);
dto::OrpSettingsDto toRecord(const sspb::SensorSettingsOrp& message);
dto::TurbSettingsDto toRecord(const sspb::SensorSettingsTurbidity& message);
dto::BodSettingsDto toRecord(const sspb::SensorSettingsBod& message);

// t90 as shown: the number cut toward zero to a whole number, as decimal text.
std::string responseTimeText(double t90);
// t90 as sent: the leading number of the text; 0 when there is none or it is out of range.
double responseTimeValue(const std::string& text);

}  // namespace korvane::sensorsettings
