#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <memory>
#include <string>

#include "dblayer/ApplicationSettingsManagement.h"

namespace korvane::tessaro::dblayer {

// Writes default settings rows for a schema step through the settings layer, on the step's
// own update connection: the rows commit with the step's version or not at all.
class DefaultSettingsWrites {
public:
    using Layer = korvane::dblayer::ApplicationSettingsManagement;
    // The texts a failed write reports: the "Db Error" prefix of its log lines and the text
    // of the exception that ends the step.
    struct FailureTexts {
        std::string logPrefix;
        std::string exceptionText;
    };

    explicit DefaultSettingsWrites(const QSqlDatabase& updateConnection);

    // Creates the record of a default message under its header's item identifier and a new
    // version identifier; Create is the layer's operation for the message's kind.
    template <class Settings, class Create>
    void create(const Settings& settings, Create createOperation, const FailureTexts& texts) {
        Layer::RequestStatus status;
        (layer.*createOperation)(settings, &status,
                                 QUuid::fromString(QString::fromStdString(settings.header().itemuuid())),
                                 QUuid::createUuid());
        require(status, texts);
    }
    // Appends a version with the default message to the record of its kind.
    template <class Settings, class Update>
    void update(const Settings& settings, Update updateOperation, const FailureTexts& texts) {
        Layer::RequestStatus status;
        (layer.*updateOperation)(settings, &status);
        require(status, texts);
    }

private:
    // Logs the status's error and debug text after the prefix and throws when it failed.
    static void require(const Layer::RequestStatus& status, const FailureTexts& texts);

    Layer layer;
};

}  // namespace korvane::tessaro::dblayer
