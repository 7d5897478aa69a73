// The schema files as the peers compile them: packages, imports, declaration order, the
// field-number gaps and which fields carry explicit presence.
#include "korvane_datastructures_genericmethod.pb.h"
#include "korvane_datastructures_methodsetting.pb.h"
#include "korvane_datastructures_system_datatransfer_legacy.pb.h"
#include "korvane_datastructures_tessaro_appsettings.pb.h"
#include "korvane_tessaro_audittrail.pb.h"

#include "korvane_datastructures_autoread.pb.h"
#include "korvane_datastructures_buffer_datatransfer.pb.h"
#include "korvane_datastructures_buffer_datatransfer_legacy.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <string>
#include <vector>

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;

namespace {

// Looks a field up by number in the pool of schemas compiled into the program. The result is
// nullptr both when no message has this name and when the message has no field with this number,
// so callers that use the result check it first or compare it with nullptr.
const google::protobuf::FieldDescriptor* field(const std::string& message, int number)
{
    const auto* type = DescriptorPool::generated_pool()->FindMessageTypeByName(message);
    return type ? type->FindFieldByNumber(number) : nullptr;
}

// The expected outline of one schema file. Only declarations at the top level count as messages
// and enums, and the imports are listed in the order in which the file declares them.
struct FileRow {
    std::string file;
    std::string package;
    int messages;
    int enums;
    std::vector<std::string> imports;
};

} // namespace

TEST(SchemaLayout, FilesPackagesAndImports)
{
    const std::string status = "korvane_datastructures_status.proto";
    const std::string common = "korvane_datastructures_common.proto";
    const std::string ph = "korvane_datastructures_phcalibration.proto";
    const std::string modules = "proto.korvane.ds.tessaro.methodsetting.methodModules";
    // Each row gives file name, package, message count, enum count and imports. For example, the
    // auto read schema has 4 messages, 3 enums and the status file as its one import. Adding a
    // message or an import to a schema means changing its row as well.
    const std::vector<FileRow> rows{
        {"korvane_datastructures_measurement.proto", "proto.korvane.ds.measurement", 16, 0,
         {status, common, "korvane_datastructures_calibration.proto", "korvane_datastructures_sensors_messages.proto"}},
        {"korvane_datastructures_autoread.proto", "proto.korvane.ds.autoread", 4, 3, {status}},
        {"korvane_datastructures_measurementlog.proto", "proto.korvane.ds.measurementlog", 13, 0, {status, common}},
        {"korvane_datastructures_buffer_datatransfer.proto", "proto.korvane.ds.datatransfer", 2, 0,
         {"korvane_datastructures_datatransfer.proto", ph}},
        {"korvane_datastructures_buffer_datatransfer_legacy.proto", "proto.korvane.ds.datatransfer", 3, 0, {ph}},
        {"korvane_datastructures_system_datatransfer_legacy.proto", "proto.korvane.ds.datatransfer", 3, 0, {}},
        {"korvane_datastructures_methodsetting.proto", "proto.korvane.ds.methodsetting", 4, 0, {status, common}},
        {"korvane_datastructures_tessaro_appsettings.proto", "proto.korvane.ds.tessaro.appsettings", 4, 0,
         {status, common}},
        {"korvane_datastructures_methodmodule_general_settings.proto", modules, 1, 0, {}},
        {"korvane_datastructures_methodmodule_measurement_settings.proto", modules, 1, 0, {}},
        {"korvane_datastructures_methodmodule_resultexport_settings.proto", modules, 1, 0, {}},
        {"korvane_datastructures_methodmodule.proto", "proto.korvane.ds.tessaro.methodsetting", 1, 0,
         {"korvane_datastructures_methodmodule_general_settings.proto",
          "korvane_datastructures_methodmodule_measurement_settings.proto",
          "korvane_datastructures_methodmodule_resultexport_settings.proto"}},
        {"korvane_datastructures_genericmethod.proto", "proto.korvane.ds.tessaro.methodsetting", 15, 0,
         {status, common, "korvane_datastructures_methodmodule.proto", "korvane_datastructures_method_kind.proto"}},
        {"korvane_tessaro_audittrail.proto", "proto.korvane.tessaro.audittrail", 2, 0, {common}},
    };
    for (const auto& row : rows) {
        const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(row.file);
        // A missing file ends the test here, before the pointer is used, and the streamed name
        // tells which row was at fault.
        ASSERT_NE(file, nullptr) << row.file;
        // The syntax matters for the presence test below: in proto3 a plain scalar field does not
        // record whether it was set, unless it is declared optional.
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3) << row.file;
        EXPECT_EQ(file->package(), row.package) << row.file;
        // Nested types do not count here, so moving a message into or out of another one changes
        // this number even when the fields stay the same.
        EXPECT_EQ(file->message_type_count(), row.messages) << row.file;
        EXPECT_EQ(file->enum_type_count(), row.enums) << row.file;
        EXPECT_EQ(file->service_count(), 0) << row.file;
        std::vector<std::string> imports;
        // Gathers the direct imports by name. The comparison is between vectors, so a changed
        // order fails as well as a missing or additional import.
        for (int i = 0; i < file->dependency_count(); ++i) {
            imports.push_back(file->dependency(i)->name());
        }
        EXPECT_EQ(imports, row.imports) << row.file;
    }
    // No null check is needed: the first row names the same file, and the loop above would have
    // ended the test had it been missing.
    const FileDescriptor* results =
        DescriptorPool::generated_pool()->FindFileByName("korvane_datastructures_measurement.proto");
    // Holds 16 names, the same count as in the first row. The loop below runs over the count in
    // the schema, so a new message needs an entry here at its place in the file and a higher
    // number in that row.
    const char* order[] = {"Result", "RidUridResult", "RidUridMeasurement", "MeasurementResults",
                           "AddMeasurementResults", "ResultFilters", "CalibrationResultFilters",
                           "MeasurementResultsResponse", "PrintChartImage", "PrintStandardColumn",
                           "PrintStandardColumnList", "ResultsList", "UniqueRsultsListResponse", "UniqueResult",
                           "CalibrationResult", "StoredResultsTable"};
    for (int i = 0; i < results->message_type_count(); ++i) {
        EXPECT_EQ(results->message_type(i)->name(), order[i]);
    }
}

TEST(SchemaLayout, GapsInFieldNumbers)
{
    const std::string modules = "proto.korvane.ds.tessaro.methodsetting.methodModules.";
    // Fields are identified by number in serialized data, so a gap must stay a gap: a new field
    // placed on an unused number could be filled from old data that meant something else. The next
    // number is checked by name to show that the numbering starts at 2.
    EXPECT_EQ(field("proto.korvane.ds.methodsetting.RidUridMethodSetting", 1), nullptr);
    EXPECT_EQ(field("proto.korvane.ds.methodsetting.RidUridMethodSetting", 2)->name(), "method_type");
    for (int n : {6, 8}) {
        EXPECT_EQ(field(modules + "GeneralSettings", n), nullptr);
    }
    // After these unused numbers the fields go on with measuredValues at 6; closing the gap would
    // make existing data unreadable under the new numbers.
    for (int n : {2, 3, 4, 5}) {
        EXPECT_EQ(field(modules + "MeasurementSettings", n), nullptr);
    }
    EXPECT_EQ(field(modules + "MeasurementSettings", 6)->name(), "measuredValues");
    EXPECT_EQ(field(modules + "ResultExportSettings", 2), nullptr);
    // The legacy transfer messages keep their own names and numbers, because files in that format
    // are still read.
    EXPECT_EQ(field("proto.korvane.ds.datatransfer.BufferTransferMetaDataLegacy", 3)->name(), "sourceTessaroSerial");
    EXPECT_EQ(field("proto.korvane.ds.datatransfer.DataTransferMetaDataLegacy", 5)->name(), "formatVersion");
}

TEST(SchemaLayout, ExplicitPresence)
{
    // For these fields unset and set to the default are two different states. Losing presence
    // would make an explicit zero or empty text look as if it had never been given.
    const std::vector<std::pair<std::string, int>> withPresence{
        {"proto.korvane.ds.measurement.Result", 18},
        {"proto.korvane.ds.measurement.Result", 19},
        {"proto.korvane.ds.measurement.MeasurementResults", 8},
        {"proto.korvane.ds.measurement.CalibrationResultFilters", 4},
        {"proto.korvane.ds.measurement.CalibrationResultFilters", 5},
        {"proto.korvane.ds.measurement.CalibrationResultFilters", 6},
        {"proto.korvane.ds.measurement.PrintStandardColumnList", 6},
        {"proto.korvane.ds.measurement.ResultsList", 3},
        {"proto.korvane.tessaro.audittrail.AuditTrailCalibrationFinished", 2},
    };
    for (const auto& [message, number] : withPresence) {
        const auto* f = field(message, number);
        // Ends the test with the message name and number if the field is gone, since the next
        // check would otherwise use a null pointer.
        ASSERT_NE(f, nullptr) << message << " " << number;
        EXPECT_TRUE(f->has_presence()) << message << " " << number;
    }
    // These fields have no such distinction: a value equal to the default is not serialized, and a
    // reader sees the same as for a field never set. Making one of them optional would add a
    // has-method and change what is written for defaults.
    const std::vector<std::pair<std::string, int>> withoutPresence{
        {"proto.korvane.ds.measurement.Result", 17},
        {"proto.korvane.ds.measurement.ResultFilters", 9},
        {"proto.korvane.ds.tessaro.appsettings.MiscSettings", 3},
        {"proto.korvane.ds.measurementlog.MeasurementLogValue", 2},
        {"proto.korvane.tessaro.audittrail.AuditTrailCalibrationFinished", 1},
    };
    for (const auto& [message, number] : withoutPresence) {
        const auto* f = field(message, number);
        ASSERT_NE(f, nullptr) << message << " " << number;
        EXPECT_FALSE(f->has_presence()) << message << " " << number;
    }
}
