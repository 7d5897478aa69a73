// The records cut runs keep on disk, and how a sensor's record is known for a run's own.
#include "calibrationdata/AcceptedResult.h"
#include "calibrationdata/LeftCalibrationResults.h"
#include "calibrationdata/PendingCalibrationResults.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace calpb = proto::korvane::ds::calibration;
using korvane::sensor::isRunRecord;
using korvane::sensor::PendingCalibrationResults;
using korvane::sensor::RecordMark;
using korvane::sensor::sameCalibrationTime;
using Found = PendingCalibrationResults::Found;

TEST(RunRecord, TimesAreTheSameInstantToTheSecond) {
    struct Case { const char* first; const char* second; bool same; };
    const Case cases[] = {
        {"2027-01-02T15:04:05+0100", "2027-01-02T14:04:05+0000", true},
        {"2027-01-02T15:04:05+0100", "2027-01-02T15:04:05Z", false},
        {"2027-01-02T15:04:05+0100", "2027-01-02T15:04:06+0100", false},
        {"2027-01-02T15:04:05+0100", "2027-01-02T15:04:04+0100", false},
        {"2027-01-02T15:04:05+0100", "not a time", false},
        {"", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameCalibrationTime(c.first, c.second), c.same) << c.first << " / " << c.second;
}

TEST(RunRecord, IsKnownByItsUserTimeAndValuesTogether) {
    const std::string at = "2027-01-02T15:04:05+0100";
    const RecordMark run{"anna.berg", at, {0.487, 0.0}};
    struct Case { const char* what; RecordMark run; RecordMark record; bool own; };
    const Case cases[] = {
        {"the run's own", run, {"anna.berg", at, {0.487, 0.0}}, true},
        {"as the sensor keeps it (single precision)", run, {"anna.berg", at, {static_cast<float>(0.487), 0.0}}, true},
        {"in another zone", run, {"anna.berg", "2027-01-02T14:04:05+0000", {0.487, 0.0}}, true},
        {"any shorter part of the user", run, {"anna.b", at, {0.487, 0.0}}, false},
        {"a long user cut to the sensor's field", {"anna.bergmann-lindqvist", at, {0.487}},
         {"anna.bergmann-l", at, {0.487}}, true},
        {"a long user cut to the field's full width", {"anna.bergmann-lindqvist", at, {0.487}},
         {"anna.bergmann-li", at, {0.487}}, true},
        {"a long user cut shorter than the field", {"anna.bergmann-lindqvist", at, {0.487}},
         {"anna.bergmann", at, {0.487}}, false},
        {"a same-second record of a user whose name begins the run's", {"admin", at, {0.487}}, {"ad", at, {0.487}},
         false},
        {"same user and second, another value", run, {"anna.berg", at, {0.470, 0.0}}, false},
        {"same user and second, a return to the default", run, {"anna.berg", at, {0.487, 1.0}}, false},
        {"a user longer than the run's", run, {"anna.bergmann", at, {0.487, 0.0}}, false},
        {"another user", run, {"bob", at, {0.487, 0.0}}, false},
        {"no user, for a run of a user", run, {"", at, {0.487, 0.0}}, false},
        {"the next second", run, {"anna.berg", "2027-01-02T15:04:06+0100", {0.487, 0.0}}, false},
        {"empty users, same second and values", {"", at, {0.492}}, {"", at, {0.492}}, true},
        {"empty users, same second, another value", {"", at, {0.492}}, {"", at, {0.460}}, false},
        {"a user, for a run without one", {"", at, {0.492}}, {"ada", at, {0.492}}, false},
        {"fewer values", run, {"anna.berg", at, {0.487}}, false},
        {"zero against a tiny value", {"", at, {0.0}}, {"", at, {1e-6}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isRunRecord(c.run, c.record), c.own) << c.what;
}

calpb::CalibrationResult result(const std::string& sensor, const std::string& item,
                                calpb::CalibrationType kind = calpb::kPh) {
    calpb::CalibrationResult kept;
    kept.set_device_id(sensor);
    kept.set_calib_type(kind);
    kept.mutable_header()->set_itemuuid(item);
    return kept;
}

class PendingResults : public ::testing::Test {
protected:
    std::string dir() const { return temp.path().toStdString() + "/pending"; }
    std::vector<std::string> loaded(const PendingCalibrationResults& store) const {
        std::vector<std::string> items;
        for (const auto& name : store.records()) {
            const auto kept = store.load(name);
            if (kept.found == Found::kRecord) items.push_back(kept.result.header().itemuuid());
        }
        std::sort(items.begin(), items.end());
        return items;
    }
    QTemporaryDir temp;
    PendingCalibrationResults ph{dir(), calpb::kPh};
    PendingCalibrationResults cond{dir(), calpb::kCond};
};

TEST_F(PendingResults, KeepsEveryRunOfASensorAndEachKindItsOwn) {
    ASSERT_TRUE(ph.keep(result("s1", "{r1}")));
    ASSERT_TRUE(ph.keep(result("s1", "{r2}")));
    ASSERT_TRUE(cond.keep(result("s1", "{r3}", calpb::kCond)));
    EXPECT_EQ(loaded(ph), (std::vector<std::string>{"{r1}", "{r2}"}));
    EXPECT_EQ(loaded(cond), (std::vector<std::string>{"{r3}"}));

    ph.remove("s1", "{r1}");
    EXPECT_EQ(loaded(ph), (std::vector<std::string>{"{r2}"}));
    ph.remove("s1", "{r3}");  // another kind's: left alone
    EXPECT_EQ(loaded(cond), (std::vector<std::string>{"{r3}"}));
}

TEST_F(PendingResults, RefusesWhatCouldNotBeFoundAgain) {
    const calpb::CalibrationResult refused[] = {result("", "{r1}"), result("s1", ""), result("s1", "{r1}", calpb::kCond)};
    for (const auto& kept : refused) EXPECT_FALSE(ph.keep(kept)) << kept.DebugString();
    EXPECT_TRUE(ph.records().empty());
    EXPECT_TRUE(PendingCalibrationResults("", calpb::kPh).keep(result("s1", "{r1}")));

    // A value that is not a number reads back as written.
    calpb::CalibrationResult unmeasured = result("s1", "{r2}");
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    info.mutable_payload()->set_doffset(std::numeric_limits<double>::quiet_NaN());
    unmeasured.mutable_calib_data()->PackFrom(info);
    EXPECT_TRUE(ph.keep(unmeasured));
}

TEST_F(PendingResults, ReadsAnEarlierReleasesRecordOfItsKindOnly) {
    fs::create_directories(dir());
    const std::string earlier = dir() + "/" + QByteArray("s1").toHex().toStdString() + ".pb";
    std::ofstream(earlier) << result("s1", "{old}", calpb::kCond).SerializeAsString();
    EXPECT_EQ(ph.load(fs::path(earlier).filename()).found, Found::kOtherKind);
    EXPECT_EQ(loaded(cond), (std::vector<std::string>{"{old}"}));
    cond.remove("s1", "{old}");
    EXPECT_FALSE(fs::exists(earlier));
}

TEST_F(PendingResults, WhatDoesNotReadIsToldAtOnceAndSetAsideUnderItsOwnName) {
    ASSERT_TRUE(ph.keep(result("s1", "{r1}")));
    const std::string name = ph.records().front();
    const std::string path = dir() + "/" + name;
    ASSERT_EQ(::mkfifo((dir() + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(dir() + "/fifo", dir() + "/kPh-fifo.pb");
    struct Case { const char* what; std::function<void()> make; };
    const Case cases[] = {
        {"truncated", [&] { fs::resize_file(path, 3); }},
        {"another sensor's under this name", [&] { std::ofstream(path) << result("s2", "{r1}").SerializeAsString(); }},
        {"no result at all", [&] { std::ofstream(path) << "not a result"; }},
    };
    int setAside = 0;
    for (const Case& c : cases) {
        c.make();
        const auto kept = ph.load(name);
        EXPECT_EQ(kept.found, Found::kUnreadable) << c.what;
        EXPECT_NE(kept.why, "") << c.what;
        EXPECT_NE(ph.setAside(name), "") << c.what;
        ++setAside;
        EXPECT_FALSE(fs::exists(path)) << c.what;
        ASSERT_TRUE(ph.keep(result("s1", "{r1}")));
    }
    std::size_t asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir()))
        if (entry.path().filename().string().find(".set-aside") != std::string::npos) ++asideFiles;
    EXPECT_EQ(asideFiles, static_cast<std::size_t>(setAside));

    const auto started = std::chrono::steady_clock::now();
    const auto fifo = ph.load("kPh-fifo.pb");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(fifo.found, Found::kUnreadable);
    EXPECT_NE(fifo.why.find("no regular file"), std::string::npos) << fifo.why;
    // A record that vanished between the listing and the read is nothing, not unreadable.
    EXPECT_EQ(ph.load("kPh-gone.pb").found, Found::kNothing);
}

using Fate = calpb::KeptResultFate;

// What the store answers for a request, as "item fate" texts in name order.
std::vector<std::string> fatesOf(const PendingCalibrationResults& store, calpb::KeptResultFatesRequest request) {
    calpb::KeptResultFatesResponse reply;
    store.answerFates(request, reply);
    EXPECT_TRUE(reply.status().successfull());
    std::vector<std::string> told;
    for (const auto& fate : reply.fates())
        told.push_back(fate.item_uuid() + " " + Fate::Fate_Name(fate.fate()) + " " + fate.sensor_calibration_id());
    std::sort(told.begin(), told.end());
    return told;
}

calpb::KeptResultFatesRequest ofSensor(const std::string& sensor, const std::string& since = "") {
    calpb::KeptResultFatesRequest request;
    request.set_sensor_id(sensor);
    request.set_since(since);
    return request;
}

TEST_F(PendingResults, WhatBecameOfEachKeptResultIsAnsweredAlsoAfterARestart) {
    // A file's time is the kernel's coarse clock: a bound of a second before the run, as the
    // interface asks.
    const std::string before =
        QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODateWithMs).toStdString();
    calpb::CalibrationResult taken = result("s1", "{r1}");
    ASSERT_TRUE(ph.keep(taken));
    ASSERT_TRUE(ph.keep(result("s1", "{r2}")));
    ASSERT_TRUE(ph.keep(result("s2", "{r3}")));
    ASSERT_TRUE(cond.keep(result("s1", "{r4}", calpb::kCond)));
    taken.set_sensor_calibration_internal_id("c1");
    ASSERT_TRUE(ph.settle(taken, Fate::STORED));
    ASSERT_TRUE(ph.settle(result("s1", "{r2}"), Fate::NOT_TAKEN));
    EXPECT_EQ(loaded(ph), (std::vector<std::string>{"{r3}"}));

    // Another instance on the same folder, as after a restart.
    const PendingCalibrationResults restarted(dir(), calpb::kPh);
    EXPECT_EQ(fatesOf(restarted, ofSensor("s1")), (std::vector<std::string>{"{r1} STORED c1", "{r2} NOT_TAKEN "}));
    EXPECT_EQ(fatesOf(restarted, ofSensor("s1", before)), fatesOf(restarted, ofSensor("s1")));
    EXPECT_EQ(fatesOf(restarted, ofSensor("s2")), (std::vector<std::string>{"{r3} KEPT "}));
    EXPECT_EQ(fatesOf(cond, ofSensor("s1")), (std::vector<std::string>{"{r4} KEPT "}));
    // Only what was kept since the run began; a bound that does not read limits nothing.
    EXPECT_TRUE(fatesOf(restarted, ofSensor("s1", "2999-01-01T00:00:00.000Z")).empty());
    EXPECT_EQ(fatesOf(restarted, ofSensor("s1", "not a time")).size(), 2u);
    EXPECT_EQ(fatesOf(restarted, ofSensor("")).size(), 3u);
    // Settled again once its record is gone (the run's transfer, then the settle), a result keeps
    // the time it was kept at.
    const auto keptAtOf = [&](const std::string& item) {
        calpb::KeptResultFatesResponse reply;
        restarted.answerFates(ofSensor("s1"), reply);
        for (const auto& fate : reply.fates())
            if (fate.item_uuid() == item) return fate.kept_at();
        return std::string("none");
    };
    const std::string keptAt = keptAtOf("{r1}");
    ASSERT_FALSE(keptAt.empty());
    ASSERT_TRUE(ph.settle(taken, Fate::STORED));
    EXPECT_EQ(keptAtOf("{r1}"), keptAt);
    // Settled once no longer kept (a second store of the same result), a fate has no kept time:
    // it is of no run begun after it was settled.
    ASSERT_TRUE(ph.settle(result("s5", "{r5}"), Fate::STORED));
    EXPECT_EQ(fatesOf(ph, ofSensor("s5", before)), (std::vector<std::string>{"{r5} STORED "}));
    const std::string later = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs).toStdString();
    EXPECT_TRUE(fatesOf(ph, ofSensor("s5", later)).empty());
}

TEST_F(PendingResults, ARecordSetAsideIsToldWithItsSensorUntilAcknowledged) {
    ASSERT_TRUE(ph.keep(result("s2", "{r3}")));
    const std::string name = ph.records().front();
    fs::resize_file(dir() + "/" + name, 3);
    const std::string aside = ph.setAside(name, "truncated");
    ASSERT_NE(aside, "");

    calpb::KeptResultFatesRequest unread;
    unread.set_unacknowledged_set_aside_only(true);
    calpb::KeptResultFatesResponse reply;
    PendingCalibrationResults(dir(), calpb::kPh).answerFates(unread, reply);
    ASSERT_EQ(reply.fates_size(), 1);
    const Fate told = reply.fates(0);
    EXPECT_EQ(told.fate(), Fate::SET_ASIDE);
    EXPECT_EQ(told.sensor_id(), "s2");
    EXPECT_EQ(told.why(), "truncated");
    EXPECT_EQ(dir() + "/" + told.record(), aside);
    EXPECT_EQ(fatesOf(ph, ofSensor("s2")), (std::vector<std::string>{" SET_ASIDE "}));
    reply.Clear();
    cond.answerFates(unread, reply);
    EXPECT_EQ(reply.fates_size(), 0) << "another kind's";

    proto::korvane::ds::status::RequestStatus status;
    calpb::KeptResultFateAcknowledgement ack;
    ack.set_record("kPh-nothing.pb.set-aside");
    ph.acknowledge(ack, status);
    EXPECT_FALSE(status.successfull());
    ack.set_record(told.record());
    ph.acknowledge(ack, status);
    EXPECT_TRUE(status.successfull());
    reply.Clear();
    ph.answerFates(unread, reply);
    EXPECT_EQ(reply.fates_size(), 0);
    // Still answered as what became of it.
    EXPECT_EQ(fatesOf(ph, ofSensor("s2")).size(), 1u);
}

TEST_F(PendingResults, TheRecordedFatesAreBoundedButThoseOfRecordsSetAsideStay) {
    ASSERT_TRUE(ph.keep(result("s2", "{unread}")));
    const std::string name = ph.records().front();
    fs::resize_file(dir() + "/" + name, 3);
    ASSERT_NE(ph.setAside(name, "truncated"), "");
    // Older than any fate is kept for, and the oldest of more than the bound.
    const auto ageFates = [&] {
        for (const auto& entry : fs::directory_iterator(dir() + "-settled"))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() -
                                                  std::chrono::hours(24 * (korvane::sensor::KeptResultFates::kMaxAgeDays + 1)));
    };
    ageFates();
    const int beyond = korvane::sensor::KeptResultFates::kMaxRecords + 3;
    for (int i = 0; i < beyond; ++i) ASSERT_TRUE(ph.settle(result("s1", "{r" + std::to_string(i) + "}"), Fate::NOT_TAKEN));
    EXPECT_EQ(fatesOf(ph, ofSensor("s1")).size(), static_cast<std::size_t>(korvane::sensor::KeptResultFates::kMaxRecords));

    calpb::KeptResultFatesRequest unread;
    unread.set_unacknowledged_set_aside_only(true);
    calpb::KeptResultFatesResponse reply;
    ph.answerFates(unread, reply);
    ASSERT_EQ(reply.fates_size(), 1) << "not yet told, it is never pruned";
    calpb::KeptResultFateAcknowledgement ack;
    ack.set_record(reply.fates(0).record());
    proto::korvane::ds::status::RequestStatus status;
    ph.acknowledge(ack, status);
    ASSERT_TRUE(status.successfull());
    // Told, it stays as what became of the record, which stays as well.
    ageFates();
    ASSERT_TRUE(ph.settle(result("s1", "{more}"), Fate::NOT_TAKEN));
    EXPECT_EQ(fatesOf(ph, ofSensor("s2")), (std::vector<std::string>{" SET_ASIDE "}));
    reply.Clear();
    ph.answerFates(unread, reply);
    EXPECT_EQ(reply.fates_size(), 0);
}

// A record set aside whose fate was never written (the backend ended between the two, or the
// write failed) is told all the same, once; and one of another kind is left to its kind.
TEST_F(PendingResults, ARecordSetAsideWithoutItsFateIsToldAtTheNextPass) {
    ASSERT_TRUE(ph.keep(result("s2", "{r3}")));
    ASSERT_TRUE(cond.keep(result("s3", "{r4}", calpb::kCond)));
    for (const std::string& name : {ph.records().front(), cond.records().front()})
        fs::rename(dir() + "/" + name, dir() + "/" + name + ".set-aside");
    calpb::KeptResultFatesRequest unread;
    unread.set_unacknowledged_set_aside_only(true);
    const auto told = [&] {
        calpb::KeptResultFatesResponse reply;
        ph.answerFates(unread, reply);
        return reply;
    };
    ASSERT_EQ(told().fates_size(), 0);

    ph.recordUntoldSetAside();
    const calpb::KeptResultFatesResponse reply = told();
    ASSERT_EQ(reply.fates_size(), 1);
    EXPECT_EQ(reply.fates(0).sensor_id(), "s2");
    EXPECT_TRUE(fs::exists(dir() + "/" + reply.fates(0).record()));
    calpb::KeptResultFateAcknowledgement ack;
    ack.set_record(reply.fates(0).record());
    proto::korvane::ds::status::RequestStatus status;
    ph.acknowledge(ack, status);
    ASSERT_TRUE(status.successfull());
    // Told once: the next pass leaves its fate as the user left it.
    ph.recordUntoldSetAside();
    EXPECT_EQ(told().fates_size(), 0);
}

// What a pass over the folder finds under a record's name that serves no result: an entry that
// is no regular file, a result of another kind, a record whose set-aside was cut between its two
// names. Each is set aside and told once, however many passes follow, and logged once.
TEST_F(PendingResults, WhatServesNoResultIsSetAsideAndToldOnceOverManyPasses) {
    ASSERT_TRUE(ph.keep(result("s1", "{cut}")));
    const std::string cut = ph.records().front();
    fs::resize_file(dir() + "/" + cut, 3);
    // Cut between the link and the unlink of its set-aside.
    ASSERT_EQ(::link((dir() + "/" + cut).c_str(), (dir() + "/" + cut + ".set-aside").c_str()), 0);
    ASSERT_TRUE(cond.keep(result("s1", "{cond}", calpb::kCond)));
    const std::string otherKind = "kPh-" + QByteArray("s1").toHex().toStdString() + "-" +
                                  QByteArray("{cond}").toHex().toStdString() + ".pb";
    fs::rename(dir() + "/" + cond.records().front(), dir() + "/" + otherKind);
    fs::create_directory(dir() + "/kPh-folder.pb");
    ASSERT_EQ(::mkfifo((dir() + "/kPh-fifo.pb").c_str(), 0600), 0);
    fs::create_symlink(dir() + "/nowhere", dir() + "/kPh-link.pb");

    korvane::sensor::LeftCalibrationResults left(
        std::make_shared<PendingCalibrationResults>(dir(), calpb::kPh), nullptr,
        [](calpb::CalibrationResult&) { return korvane::sensor::LeftCalibrationResults::Holding::kUnknown; }, "Test");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (int pass = 0; pass < 3; ++pass) left.pass(nullptr);
    const std::string log = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    int lines = 0;
    for (auto at = log.find("does not read"); at != std::string::npos; at = log.find("does not read", at + 1)) ++lines;
    EXPECT_EQ(lines, 5) << log;

    EXPECT_TRUE(ph.records().empty());
    for (const std::string& name : {cut, otherKind, std::string("kPh-folder.pb"), std::string("kPh-fifo.pb"),
                                    std::string("kPh-link.pb")}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir() + "/" + name))) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir() + "/" + name + ".set-aside"))) << name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir() + "/" + name + ".set-aside.2"))) << name;
    }
    calpb::KeptResultFatesRequest unread;
    unread.set_unacknowledged_set_aside_only(true);
    calpb::KeptResultFatesResponse reply;
    ph.answerFates(unread, reply);
    std::vector<std::string> told;
    for (const auto& fate : reply.fates()) told.push_back(fate.record());
    std::sort(told.begin(), told.end());
    std::vector<std::string> asideNames{cut + ".set-aside", "kPh-fifo.pb.set-aside", "kPh-folder.pb.set-aside",
                                        "kPh-link.pb.set-aside", otherKind + ".set-aside"};
    std::sort(asideNames.begin(), asideNames.end());
    EXPECT_EQ(told, asideNames);
}

// The temporaries of writes a killed process left, of records and of fates, go at the next
// pass; a write under way keeps its own.
TEST_F(PendingResults, APassRemovesTheTemporariesOfKilledWrites) {
    ASSERT_TRUE(ph.settle(result("s1", "{r1}"), Fate::NOT_TAKEN));
    fs::create_directories(dir());
    const std::string record = dir() + "/.kPh-7331-7b72327d.pb.Ab12Cd";
    const std::string fate = dir() + "-settled/.kPh-7331-7b72327d.fate.Ef34Gh";
    for (const std::string& path : {record, fate}) {
        std::ofstream(path) << "half";
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    korvane::sensor::LeftCalibrationResults left(
        std::make_shared<PendingCalibrationResults>(dir(), calpb::kPh), nullptr,
        [](calpb::CalibrationResult&) { return korvane::sensor::LeftCalibrationResults::Holding::kUnknown; }, "Test");
    // Begun after the backend started: not a killed write's (file times follow a coarse clock).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string live = dir() + "/.kPh-7331-7b72337d.pb.Ij56Kl";
    std::ofstream(live) << "half";
    left.pass(nullptr);
    EXPECT_FALSE(fs::exists(record));
    EXPECT_FALSE(fs::exists(fate));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_EQ(fatesOf(ph, ofSensor("s1")), (std::vector<std::string>{"{r1} NOT_TAKEN "}));
}

// Cut between the write of its fate and the removal of its record, a result is answered by its
// fate alone, never as kept as well.
TEST_F(PendingResults, AResultWhoseFateIsWrittenIsNotAnsweredKeptToo) {
    const calpb::CalibrationResult taken = result("s1", "{r1}");
    ASSERT_TRUE(ph.keep(taken));
    const std::string path = dir() + "/" + ph.records().front();
    // The record as it stood, its time with it.
    fs::create_hard_link(path, path + ".copy");
    ASSERT_TRUE(ph.settle(taken, Fate::STORED));
    fs::rename(path + ".copy", path);
    EXPECT_EQ(fatesOf(ph, ofSensor("s1")), (std::vector<std::string>{"{r1} STORED "}));
}

// A result refused and then kept again for a retry (the same item) is answered by the fate of
// its new keep: kept while its write may land, then what became of it; never by the earlier
// keep's NOT_TAKEN.
TEST_F(PendingResults, AResultKeptAgainIsAnsweredByItsOwnFate) {
    calpb::CalibrationResult retried = result("s1", "{r1}");
    ASSERT_TRUE(ph.keep(retried));
    ASSERT_TRUE(ph.settle(retried, Fate::NOT_TAKEN));
    EXPECT_EQ(fatesOf(ph, ofSensor("s1")), (std::vector<std::string>{"{r1} NOT_TAKEN "}));
    // The file system's clock ticks coarsely: the retry comes a tick later, as a user's does.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(ph.keep(retried));
    EXPECT_EQ(fatesOf(ph, ofSensor("s1")), (std::vector<std::string>{"{r1} KEPT "}));
    EXPECT_EQ(fatesOf(PendingCalibrationResults(dir(), calpb::kPh), ofSensor("s1")),
              (std::vector<std::string>{"{r1} KEPT "}));
    retried.set_sensor_calibration_internal_id("c7");
    ASSERT_TRUE(ph.settle(retried, Fate::STORED));
    EXPECT_EQ(fatesOf(ph, ofSensor("s1")), (std::vector<std::string>{"{r1} STORED c7"}));
}

// A result that cannot be kept (here the system refuses the write, as a full disk does) says
// why in the transfer's text; the path stays in the log.
TEST_F(PendingResults, AResultThatCannotBeKeptSaysWhy) {
    auto big = std::make_shared<calpb::CalibrationResult>(result("s1", "{r1}"));
    big->set_methodname(std::string(8192, 'x'));
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 1024;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    korvane::sensor::AcceptedResult accepted;
    accepted.keepIn(std::make_shared<PendingCalibrationResults>(dir(), calpb::kPh));
    const bool kept = accepted.keep(big);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(kept);
    EXPECT_EQ(accepted.notKeptText(),
              "The result could not be kept before the sensor write (" + std::string(std::strerror(EFBIG)) + ").");
    EXPECT_TRUE(ph.records().empty());
}

}  // namespace
