/*
 * Pins down the order in which ServiceParts starts and stops its parts, including a start that
 * fails halfway. Each RecordingPart writes to one journal shared by the whole test, and the
 * finished journal is compared with the expected sequence. The journal is held by reference, so it
 * must be declared before the parts and outlive them.
 */
#include "serviceinit/ServicePart.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using korvane::serviceinit::ServicePart;
using korvane::serviceinit::ServiceParts;

namespace {

// Records its start and stop in a shared journal; answers or throws as it is told.
class RecordingPart : public ServicePart {
public:
    enum class Start { Ok, Refuse, Throw };
    RecordingPart(std::string n, std::vector<std::string>& j, Start s = Start::Ok)
        : label(std::move(n)), journal(j), start(s) {}
    const char* name() const override { return label.c_str(); }
    bool initialize() override {
        // Throws before it writes to the journal, whereas a refusal is recorded first. That is why
        // the expected journals of the two failures differ.
        if (start == Start::Throw) throw std::runtime_error("broken");
        journal.push_back("start " + label);
        return start == Start::Ok;
    }
    void uninitialize() override { journal.push_back("stop " + label); }

private:
    std::string label;
    std::vector<std::string>& journal;
    Start start;
};

TEST(ServiceParts, StartInListedOrderAndStopInReverseOnce) {
    std::vector<std::string> journal;
    ServiceParts parts;
    parts.add(std::make_shared<RecordingPart>("database", journal))
        .add(std::make_shared<RecordingPart>("services", journal))
        .add(std::make_shared<RecordingPart>("server", journal));
    ASSERT_TRUE(parts.start());
    parts.stop();
    // The second stop must add nothing to the journal.
    parts.stop();
    EXPECT_EQ(journal, (std::vector<std::string>{"start database", "start services", "start server", "stop server",
                                                 "stop services", "stop database"}));
}

TEST(ServiceParts, ARefusalOrAThrowStopsOnlyThePartsAlreadyStarted) {
    for (auto failing : {RecordingPart::Start::Refuse, RecordingPart::Start::Throw}) {
        std::vector<std::string> journal;
        {
            // The inner scope destroys the parts before the journal is read, so anything their
            // destruction might stop is included in the comparison.
            ServiceParts parts;
            parts.add(std::make_shared<RecordingPart>("database", journal))
                .add(std::make_shared<RecordingPart>("server", journal, failing))
                .add(std::make_shared<RecordingPart>("never", journal));
            if (failing == RecordingPart::Start::Throw) EXPECT_THROW(parts.start(), std::runtime_error);
            else EXPECT_FALSE(parts.start());
        }
        // A refusal gives start database, start server, stop database; a throw gives the same
        // without start server. In neither case is the failing part stopped or the third one
        // started.
        std::vector<std::string> expected{"start database"};
        if (failing == RecordingPart::Start::Refuse) expected.push_back("start server");
        expected.push_back("stop database");
        EXPECT_EQ(journal, expected);
    }
}

}  // namespace
