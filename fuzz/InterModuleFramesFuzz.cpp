// Bytes from the analog board's serial line: frames, and the messages their payloads carry.
#include "InterModuleFrame.h"
#include "korvane_inter_lab_comm.pb.h"

namespace {

// Only a payload that parsed gets its size computed, which makes the run walk the decoded fields
// as well; a refused one is simply dropped.
template <class Message>
void parseAs(const korvane::intermodule::Bytes& payload) {
    Message message;
    if (message.ParseFromArray(payload.data(), static_cast<int>(payload.size()))) message.ByteSizeLong();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane::intermodule;
    std::size_t at = 0;
    // Walks the input as one stream, moving on by what ParseFrame consumed. Incomplete ends the
    // walk because no more bytes will follow, and so does a count of zero, which would repeat the
    // same offset for ever. Other failures still advance, so frames behind a bad one are reached.
    while (at < size) {
        Frame frame;
        std::size_t consumed = 0;
        const ParseResult result = ParseFrame(data + at, size - at, frame, consumed);
        if (result == ParseResult::Incomplete || consumed == 0) break;
        at += consumed;
        if (result != ParseResult::Complete) continue;
        parseAs<TrmSoftwareVersion>(frame.payload);
        parseAs<TrmSerialNumber>(frame.payload);
        parseAs<TrmDeviceInfoData>(frame.payload);
        parseAs<TrmGetMeasurementVals>(frame.payload);
        parseAs<TrmAnalogMeasConfig>(frame.payload);
        parseAs<TrmAnalogGetFactoryCal>(frame.payload);
        parseAs<TrmAnalogCalibData>(frame.payload);
        parseAs<TrmMessageReply>(frame.payload);
    }
    return 0;
}
