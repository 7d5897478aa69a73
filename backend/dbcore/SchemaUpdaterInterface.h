#pragma once

#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <string>

#include "utils/TlVersion.h"

namespace korvane::dbcore {

// One step of the schema chain. update runs on the update connection inside the
// framework's transaction; everything the step writes (tables, default rows) commits with
// the recorded version or not at all, so a step never commits or rolls back itself.
class SchemaUpdaterInterface {
public:
    virtual ~SchemaUpdaterInterface() = default;
    virtual TlVersion version() const = 0;
    virtual bool update(QSqlDatabase& connection) = 0;
    virtual std::string description() const = 0;
};

using SchemaUpdaterFactory = std::function<std::unique_ptr<SchemaUpdaterInterface>()>;

}  // namespace korvane::dbcore
