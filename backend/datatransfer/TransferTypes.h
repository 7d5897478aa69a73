#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_datatransfer.pb.h"

namespace korvane::datatransfer {

namespace dt = proto::korvane::ds::datatransfer;
namespace common = proto::korvane::ds::common;
using StatusType = common::DataTransferStatusType;

}  // namespace korvane::datatransfer
