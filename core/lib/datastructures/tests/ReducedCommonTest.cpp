// The protocol command line's reduced common file, built into a program of its own.
#include "korvane_datastructures_common.pb.h"

#include <google/protobuf/util/json_util.h>
#include <gtest/gtest.h>

TEST(ReducedCommon, UnlabelledFieldsArePrintedEvenWhenEmpty) {
    proto::korvane::ds::common::CmdExeStatus record;
    record.set_cmd_execution_status("SUCCESSFUL");
    record.set_cmd_result("PASSED");
    google::protobuf::util::JsonPrintOptions options;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string json;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(record, &json, options).ok());
    EXPECT_EQ(json, R"({"id":"","cmd_execution_status":"SUCCESSFUL","cmd_result":"PASSED","debug_info":""})");
    // Only CmdExeStatus exists in this copy.
    EXPECT_EQ(record.GetDescriptor()->file()->message_type_count(), 1);
}
