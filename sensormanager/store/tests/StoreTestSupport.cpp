/*
 * Implements the fake port layer on an in-memory map of FakeSensor entries, together with the
 * fixture's file helpers. Calls that take a sensor id and touch its data look it up first and
 * report 0 or false when it is unknown, leaving output arguments untouched. Flags in the entry
 * make chosen reads or writes fail. SetUp points the store at the temporary directory and installs
 * the fake, and TearDown removes the fake again.
 */
#include "StoreTestSupport.h"

#include "store/FileTextCache.h"
#include "store/SensorDataDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace sensorstore;

int FakePortFacade::VEX_GetSensorClass(const std::string& id, SensorIdentityRecord& identity) {
    FakeSensor* s = find(id);
    if (!s) return 0;
    identity = s->identity;
    return s->classCode;
}

// With readsAnew set, reading changes state: the time advances before it is copied out, so a
// sensor starting at 0 reports 1, then 2.
bool FakePortFacade::VEX_GetLastMeasurement(const std::string& id, float& a, float& b, int64_t& measuredAtMs) {
    FakeSensor* s = find(id);
    if (!s || !s->hasMeasurement) return false;
    a = s->first;
    b = s->second;
    if (s->readsAnew) ++s->measuredAtMs;
    measuredAtMs = s->measuredAtMs;
    return true;
}

bool FakePortFacade::VEX_GetCapInfo(const std::string& id, OxygenCapRecord& cap) {
    FakeSensor* s = find(id);
    if (!s || !s->capKnown) return false;
    cap = s->cap;
    return true;
}

// The return value is the cursor for the next call, and 0 ends the walk. With two records, cursor
// 0 returns 1, cursor 1 returns 2 and cursor 2 returns 0.
uint16_t FakePortFacade::VEX_GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) {
    FakeSensor* s = find(id);
    if (!s || !s->historyReadable || cursor >= s->history.size()) return 0;
    record = s->history[cursor];
    return static_cast<uint16_t>(cursor + 1);
}

// An empty vector stands for a sensor without an initial record, so that case reads as a failure.
bool FakePortFacade::VEX_GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) {
    FakeSensor* s = find(id);
    if (!s || s->initialHmk.empty()) return false;
    record = s->initialHmk;
    return true;
}

bool FakePortFacade::VEX_WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    FakeSensor* s = find(id);
    if (!s) return false;
    s->initialHmk = record;
    ++s->hmkWrites;
    return true;
}

namespace {
// Shared by the pH, lyr and conductivity writes, which therefore feed one history and one counter.
bool writeCurrent(FakeSensor* s, const std::vector<uint8_t>& record) {
    if (!s) return false;
    // The new record goes to the front so that cursor 0 reads the latest. The resize below then
    // cuts from the tail: an eleventh write drops the oldest.
    s->history.insert(s->history.begin(), record);
    // A sensor keeps its newest ten.
    if (s->history.size() > 10) s->history.resize(10);
    ++s->calibrationWrites;
    return true;
}
}  // namespace

bool FakePortFacade::VEX_WritePhCalibration(const std::string& id, const std::vector<uint8_t>& r) {
    return writeCurrent(find(id), r);
}
bool FakePortFacade::VEX_WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& r) {
    return writeCurrent(find(id), r);
}
bool FakePortFacade::VEX_WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& r) {
    return writeCurrent(find(id), r);
}

// settingsReadable blocks the three settings reads but not the matching writes, so a test can
// write to a sensor whose settings cannot be read.
bool FakePortFacade::VEX_GetPhSettings(const std::string& id, PhSettings& s) {
    FakeSensor* f = find(id);
    if (!f || !f->settingsReadable) return false;
    s = f->ph;
    return true;
}
bool FakePortFacade::VEX_GetCondSettings(const std::string& id, CondSettings& s) {
    FakeSensor* f = find(id);
    if (!f || !f->settingsReadable) return false;
    s = f->cond;
    return true;
}
bool FakePortFacade::VEX_GetTurbiditySettings(const std::string& id, TurbiditySettings& s) {
    FakeSensor* f = find(id);
    if (!f || !f->settingsReadable) return false;
    s = f->turbidity;
    return true;
}
bool FakePortFacade::VEX_SetPhSettings(const std::string& id, const PhSettings& s) {
    FakeSensor* f = find(id);
    if (!f) return false;
    f->ph = s;
    return true;
}
bool FakePortFacade::VEX_SetCondSettings(const std::string& id, const CondSettings& s) {
    FakeSensor* f = find(id);
    if (!f) return false;
    f->cond = s;
    return true;
}
bool FakePortFacade::VEX_SetTurbiditySettings(const std::string& id, const TurbiditySettings& s) {
    FakeSensor* f = find(id);
    if (!f) return false;
    f->turbidity = s;
    return true;
}
bool FakePortFacade::VEX_SetSlopeAdjust(const std::string& id, float value) {
    FakeSensor* f = find(id);
    if (!f) return false;
    f->slopeAdjust = value;
    return true;
}
// A refused write leaves the previous t90 in place, which lets a test tell refusal from success.
bool FakePortFacade::VEX_SetT90(const std::string& id, float value) {
    FakeSensor* f = find(id);
    if (!f || !f->acceptT90) return false;
    f->t90 = value;
    return true;
}
bool FakePortFacade::VEX_GetRalvixCapData(const std::string& id, RalvixCapData& cap) {
    FakeSensor* f = find(id);
    if (!f || !f->ralvixCapReadable) return false;
    cap = f->ralvixCap;
    return true;
}
// The code is kept apart from ralvixCap, so a later VEX_GetRalvixCapData does not reflect it.
bool FakePortFacade::VEX_SetRalvixCapCode(const std::string& id, const std::string& capCode) {
    FakeSensor* f = find(id);
    if (!f) return false;
    f->writtenCapCode = capCode;
    return true;
}
// Stored in the identity, so the next VEX_GetSensorClass returns the new alias.
bool FakePortFacade::VEX_SetSensorAlias(const std::string& id, const std::string& alias) {
    FakeSensor* f = find(id);
    if (!f) return false;
    f->identity.alias = alias;
    return true;
}
// Appends in the map's sorted order without clearing what the caller's vector already holds.
void FakePortFacade::VEX_GetSensorNames(std::vector<std::string>& ids) {
    for (const auto& entry : sensors) ids.push_back(entry.first);
}

void StoreTest::SetUp() {
    // A fatal failure here makes googletest skip the test body, so no test runs without a usable
    // directory.
    ASSERT_TRUE(dir.isValid());
    setSensorManagerDataDirectory(dataDir());
    setSensorPortFacade(port);
}

// The facade is set process-wide, so it is detached here to keep one test's sensors out of the
// next.
void StoreTest::TearDown() { setSensorPortFacade(nullptr); }

FakeSensor& StoreTest::addSensor(const std::string& id, int classCode, uint16_t productCode) {
    // Creates the entry or reuses an existing one, whose other fields then stay as they were. The
    // reference remains usable after more sensors are added, because std::map does not move its
    // elements.
    FakeSensor& s = port->sensors[id];
    s.classCode = classCode;
    s.identity.productCode = productCode;
    s.identity.model = "MODEL-" + id;
    s.identity.serialNo = "SN-" + id;
    s.identity.swVersion = "1.23";
    return s;
}

// The marker text separates a file that cannot be opened from an empty one, which returns an empty
// string.
std::string StoreTest::readFile(const std::string& relative) const {
    QFile file(dir.filePath(QString::fromStdString(relative)));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

void StoreTest::writeFile(const std::string& relative, const std::string& text) const {
    const QString path = dir.filePath(QString::fromStdString(relative));
    // Creates the parent folders first, since opening a file for writing does not;
    // o1/settings/settings.json needs two of them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    sensorstore::forgetFileTexts();  // written behind the store's back
}

bool StoreTest::exists(const std::string& relative) const {
    return QFileInfo::exists(dir.filePath(QString::fromStdString(relative)));
}

JsonDocument parsed(const std::string& text) {
    JsonDocument d;
    d.Parse(text.c_str());
    // A non-fatal check: bad JSON marks the test as failed, but the document is still returned and
    // the caller goes on.
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}
