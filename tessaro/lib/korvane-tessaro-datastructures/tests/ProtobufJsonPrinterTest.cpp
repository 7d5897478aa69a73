// Pins the behaviour of the protobuf 3.21 JSON printer that the stored forms rely on.
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"
#include "korvane_datastructures_methodsetting.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/any.pb.h>
#include <google/protobuf/util/json_util.h>

#include <limits>

namespace {

// Prints with the three options that the stored forms differ in. A failure is recorded with EXPECT
// because the fatal ASSERT macros work only in functions returning void.
std::string printed(const google::protobuf::Message& message, bool whitespace, bool defaults, bool declaredNames)
{
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = whitespace;
    options.always_print_primitive_fields = defaults;
    options.preserve_proto_field_names = declaredNames;
    std::string text;
    EXPECT_TRUE(google::protobuf::util::MessageToJsonString(message, &text, options).ok());
    return text;
}

} // namespace

TEST(ProtobufJsonPrinter, WholeDoublesNaNAndDefaults)
{
    proto::korvane::ds::measurement::RidUridMeasurement point;
    // The three values cover the number formats: a whole double loses its decimal part (25.0
    // prints as 25), while NaN and infinity become strings.
    point.set_our_sour_value(25.0);
    point.set_temperature(std::numeric_limits<double>::quiet_NaN());
    point.set_do_value(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(printed(point, false, true, true),
              "{\"time\":\"\",\"our_sour_value\":25,\"temperature\":\"NaN\",\"do_value\":\"-Infinity\"}");
    // Without defaults the empty time disappears, and without declared names our_sour_value
    // becomes ourSourValue. Text written with one set of options therefore differs in its keys
    // from text written with the other.
    EXPECT_EQ(printed(point, false, false, false), "{\"ourSourValue\":25,\"temperature\":\"NaN\",\"doValue\":\"-Infinity\"}");
}

TEST(ProtobufJsonPrinter, OptionalFieldsPrintOnlyWhenSet)
{
    proto::korvane::ds::measurement::MeasurementResults set;
    // Printing defaults covers plain fields and empty lists, but not fields with explicit
    // presence, so the session uuid is missing here.
    EXPECT_EQ(printed(set, false, true, true),
              "{\"comment\":\"\",\"sample_id\":\"\",\"username\":\"\",\"methodName\":\"\",\"result\":[]}");
    // Setting the optional field to an empty text is enough to make it present, and so printed.
    set.set_measurementlogsessionuuid("");
    EXPECT_NE(printed(set, false, true, true).find("\"measurementLogSessionUuid\":\"\""), std::string::npos);
}

TEST(ProtobufJsonPrinter, ReadableFormIndentsOneMemberPerLine)
{
    proto::korvane::ds::methodsetting::RidUridMethodSetting setting;
    setting.set_method_type("OUR");
    setting.set_min_ending_do(2.0);
    // The readable form indents by one space per level and ends with a line break, which matters
    // wherever the text is compared or measured as a whole.
    EXPECT_EQ(printed(setting, true, true, true),
              "{\n \"method_type\": \"OUR\",\n \"dilution_factor\": 0,\n \"min_time\": 0,\n \"max_time\": 0,\n"
              " \"min_beginning_do\": 0,\n \"min_ending_do\": 2,\n \"solid_weight\": 0,\n"
              " \"temp_correction\": \"\"\n}\n");
}

TEST(ProtobufJsonPrinter, ExportItemsAreRecognisedByFullName)
{
    google::protobuf::Any any;
    // Packing stores the full message name, package included, in the type URL. Renaming a message
    // or moving it to another package would stop packed items from being recognised.
    any.PackFrom(proto::korvane::ds::measurement::PrintStandardColumnList());
    EXPECT_EQ(any.type_url(), "type.googleapis.com/proto.korvane.ds.measurement.PrintStandardColumnList");
    any.PackFrom(proto::korvane::ds::measurementlog::MeasurementLogExport());
    EXPECT_EQ(any.type_url(), "type.googleapis.com/proto.korvane.ds.measurementlog.MeasurementLogExport");
    EXPECT_FALSE(any.Is<proto::korvane::ds::measurement::MeasurementResults>());
    // The spelling of this name is part of that identifier and has to stay as it is.
    EXPECT_EQ(proto::korvane::ds::measurement::UniqueRsultsListResponse::descriptor()->full_name(),
              "proto.korvane.ds.measurement.UniqueRsultsListResponse");

    proto::korvane::ds::measurementlog::MeasurementLogExport bundle;
    // The printer writes a CSV settings message once it is set; the export of measurement results,
    // in contrast, leaves it out.
    bundle.mutable_csv_export()->set_separator(";");
    EXPECT_NE(printed(bundle, false, true, true).find("\"csv_export\":{"), std::string::npos);
}
