#pragma once

#include "clients/PhCalibrationServiceClient.h"

#include <string>
#include <variant>
#include <vector>

namespace korvane::datatransfer {

// What one buffer import wrote, so that a failed run can be taken back: records it created
// are deleted, same-named records it replaced get their former content back as the version in
// force. Undone in reverse order of writing. Each step on its own is one database write, so a
// run cut short leaves every name with its former or its new record in force.
class BufferImportUndo {
public:
    BufferImportUndo(clients::PhCalibrationServiceClient& phCalibration, std::string userUuid);

    void createdBuffer(const std::string& itemUuid);
    void createdBufferset(const std::string& itemUuid);
    void replaced(const proto::korvane::ds::phcal::PhBuffer& former);
    void replaced(const proto::korvane::ds::phcal::PhBufferset& former);

    // False when a step could not be taken back (logged).
    bool undoAll();

private:
    struct Created {
        bool buffer;
        std::string itemUuid;
    };
    using Former = std::variant<proto::korvane::ds::phcal::PhBuffer, proto::korvane::ds::phcal::PhBufferset>;

    bool undo(const Created& step);
    bool undo(const Former& step);

    clients::PhCalibrationServiceClient& phCalibration;
    std::string userUuid;
    std::vector<std::variant<Created, Former>> steps;
};

}  // namespace korvane::datatransfer
