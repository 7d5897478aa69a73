/*
 * Serves the date/time interface by passing both calls on to the shared application settings
 * store. It keeps no copy of the settings, and the reply is whatever the store writes into it.
 */
#pragma once

#include <memory>

#include "datetime/DateTimeDatabaseInterface.h"
#include "dblayer/ApplicationSettingsDatabaseInterface.h"

namespace korvane::tessaro::datetime {

// The date/time record of the settings store.
class DateTimeDatabaseImpl : public korvane::datetime::DateTimeDatabaseInterface {
public:
    explicit DateTimeDatabaseImpl(std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> store)
        : store(std::move(store)) {}
    void GetDateTimeSettings(proto::korvane::ds::appsettings::DateTimeSettingsResponse* reply) override {
        store->GetDateTimeSettings(reply);
    }
    void UpdateDateTimeSettings(const proto::korvane::ds::appsettings::DateTimeSettings& settings,
                                proto::korvane::ds::status::RequestStatus* reply) override {
        store->UpdateDateTimeSettings(settings, reply);
    }

private:
    // Both methods use this pointer without a check, so it must not be null.
    std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> store;
};

}  // namespace korvane::tessaro::datetime
