#pragma once

#include "korvane_datastructures_datatransfer.pb.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvane {

namespace dbprovider {
class IDBProviderFactory;
}
namespace projectconfig {
class DbConfig;
}
namespace applicationsettings {
class SystemImportRestore;
}

// A system restore a kill cut short. From before the restore starts until it ends a marker file in
// the private dump folder names the import and the live database it began with. At the next start
// a leftover temporary database is dropped and, where the live database is still that one, the
// live trail records the import as refused because it was cut.
class CutRestore {
public:
    using Request = proto::korvane::ds::datatransfer::DataImportRequest;

    CutRestore(std::shared_ptr<dbprovider::IDBProviderFactory> providers,
               std::shared_ptr<projectconfig::DbConfig> config,
               std::shared_ptr<applicationsettings::SystemImportRestore> restore, QString markerPath = defaultMarkerPath());

    // The marker in the private dump folder.
    static QString defaultMarkerPath();

    // Writes the marker, created exclusively, once an earlier cut restore is told; false when it
    // cannot be written.
    bool begin(const Request& request);
    // Removes the marker.
    void end();
    // Cleans and tells a restore cut short; false leaves it for the next start.
    bool cleanAtStart();
    // True once cleanAtStart told a restore cut short before it went live: that import was not done.
    bool importNotDone() const { return notDone; }

private:
    struct Marker {
        QString database;  // the live database's oid when the restore began
        Request request;
    };
    std::optional<Marker> readMarker() const;

    std::shared_ptr<dbprovider::IDBProviderFactory> providers;
    std::shared_ptr<projectconfig::DbConfig> config;
    std::shared_ptr<applicationsettings::SystemImportRestore> restore;
    QString markerPath;
    bool notDone = false;
};

}  // namespace korvane
