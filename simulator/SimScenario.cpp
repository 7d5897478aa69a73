/*
 * Describes a simulated setup and computes what its sensors read at a given time. ParseSlotOption
 * and LoadScenarioFile both fill a Scenario: they start each slot from DefaultSensor, lay the
 * given values over it and replace an earlier entry for the same slot, while faults from a file
 * are appended. Both return false with an error text. The file loader merges as it reads, so after
 * a failure the scenario may already hold part of the file. Course::valueAt later turns a stored
 * course into a number.
 */
#include "SimScenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <random>

namespace korvane::sim {

// Seconds count from the simulator's start, not from the moment a course was set, so code that
// changes a course during a run has to shift its start value. Apart from noise, the result depends
// only on the course and the time.
double Course::valueAt(double seconds) const {
    switch (kind) {
    case Kind::Constant:
    case Kind::Frozen: return value;
    case Kind::Ramp: return value + slope * seconds;
    // The step's own instant already gives the new value.
    case Kind::Step: return seconds < at ? value : to;
    // With value 5, slope 2 and at 10, second 25 lies on stair floor(2.5) = 2 and reads 9. A stair
    // length of 0 would divide by zero, so such a course stays at its value.
    case Kind::Stairs: return at > 0 ? value + slope * std::floor(seconds / at) : value;
    case Kind::Noise: {
        // The fixed seed repeats the same sequence in each run. All noise courses read on one
        // thread draw from this generator, so a reading depends on the order of calls; one
        // generator per thread needs no lock.
        static thread_local std::mt19937 generator(12345);
        std::uniform_real_distribution<double> spread(-amplitude, amplitude);
        return value + spread(generator);
    }
    }
    return value;
}

namespace {

Course constant(double v) {
    Course c;
    c.value = v;
    return c;
}

Course noise(double v, double amplitude) {
    Course c;
    c.kind = Course::Kind::Noise;
    c.value = v;
    c.amplitude = amplitude;
    return c;
}

// A bare number is shorthand for a constant course; otherwise the fields of an object are read,
// and those left out become 0.
bool parseCourse(const QJsonValue& json, Course& course, std::string& error) {
    if (json.isDouble()) {
        course = constant(json.toDouble());
        return true;
    }
    const QJsonObject o = json.toObject();
    const QString kind = o.value("course").toString("constant");
    // The kind's default course is dropped here, so a file's noise course must give its own
    // amplitude and centre.
    course = Course{};
    // "start" counts only when "value" is missing or not a number:
    // {"course":"ramp","start":7,"slope":0.1} begins at 7 and reads 10 after 30 s.
    course.value = o.value("value").toDouble(o.value("start").toDouble());
    course.slope = o.value("slope").toDouble();
    course.amplitude = o.value("amplitude").toDouble();
    course.to = o.value("to").toDouble();
    course.at = o.value("at").toDouble();
    if (kind == "constant") course.kind = Course::Kind::Constant;
    else if (kind == "ramp") course.kind = Course::Kind::Ramp;
    else if (kind == "noise") course.kind = Course::Kind::Noise;
    else if (kind == "step") course.kind = Course::Kind::Step;
    else if (kind == "frozen") course.kind = Course::Kind::Frozen;
    else if (kind == "stairs") course.kind = Course::Kind::Stairs;
    else {
        error = "unknown course " + kind.toStdString();
        return false;
    }
    return true;
}

// mbar around 200 mbar.
constexpr double kSettledOxygenSpread = 0.02;

bool validSlotKey(const std::string& key) {
    return key.size() == 2 && (key[0] == 'A' || key[0] == 'B') && (key[1] == '1' || key[1] == '2');
}

}  // namespace

// Kind and temperature are set even when the kind turns out unknown. Fields not named here, such
// as serial, keep what the caller had, so callers pass a fresh spec.
bool DefaultSensor(const std::string& kind, SensorSpec& spec) {
    spec.kind = kind;
    spec.temperature = constant(25.0);
    if (kind == "ph") spec.value = noise(0.0, 0.2);
    else if (kind == "orp") spec.value = noise(220.0, 0.5);
    else if (kind == "cond") spec.value = noise(1413.0, 1.0);
    // A settled optical oxygen sensor: its spread (0.01 %) stays well inside what a calibration
    // accepts (0.05 %), so the first attempt after the slope's correction passes; a noisier course
    // is a scenario file's "noise" course.
    else if (kind == "oxygen") spec.value = noise(200.0, kSettledOxygenSpread);
    else if (kind == "turbidity") spec.value = noise(1.5, 0.05);
    else if (kind == "bod" || kind == "oxygen2") spec.value = noise(200.0, kSettledOxygenSpread);
    else if (kind == "ralvik") spec.value = noise(4456.0, 2.0);  // nA: 200 mbar at 22.28 nA/mbar
    else if (kind == "central") spec.value = constant(0);
    else return false;
    return true;
}

bool ParseSlotOption(const std::string& text, Scenario& scenario, std::string& error) {
    const auto equals = text.find('=');
    // Without an equals sign this takes the whole text; the check below then rejects it.
    const std::string key = text.substr(0, equals);
    if (equals == std::string::npos || !validSlotKey(key)) {
        error = "bad slot '" + text + "' (expected A1, A2, B1 or B2 = kind)";
        return false;
    }
    std::string rest = text.substr(equals + 1);
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // "ph:7:25" gives "ph", "7" and "25". The loop stores a part before it can end, so parts[0]
    // exists even for empty text.
    for (;;) {
        const auto colon = rest.find(':', pos);
        parts.push_back(rest.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos));
        if (colon == std::string::npos) break;
        pos = colon + 1;
    }
    SensorSpec spec;
    if (!DefaultSensor(parts[0], spec)) {
        error = "unknown sensor kind '" + parts[0] + "'";
        return false;
    }
    try {
        // A given number replaces the kind's noise with a constant course, so "A1=ph:7" reads
        // exactly 7 each time.
        if (parts.size() > 1) spec.value = constant(std::stod(parts[1]));
        if (parts.size() > 2) spec.temperature = constant(std::stod(parts[2]));
    } catch (const std::exception&) {
        error = "bad number in slot '" + text + "'";
        return false;
    }
    spec.serial = "SIM" + key;
    // Stored only after all parts were accepted; a bad option leaves the scenario as it was.
    scenario.slots[key] = spec;
    return true;
}

bool LoadScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        error = path + ": " + parseError.errorString().toStdString();
        return false;
    }
    const QJsonObject root = document.object();
    // A file without the key keeps the count set before; a value that is not a whole number gives
    // 2.
    if (root.contains("adapters")) scenario.adapters = root.value("adapters").toInt(2);
    const QJsonObject firmware = root.value("firmware").toObject();
    // Other adapter letters are skipped without an error, whereas a bad slot key ends the load.
    for (auto it = firmware.begin(); it != firmware.end(); ++it)
        if (it.key() == "A" || it.key() == "B") scenario.firmware[it.key().toStdString()[0]] = it.value().toString().toStdString();
    const QJsonObject slots = root.value("slots").toObject();
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        const std::string key = it.key().toStdString();
        const QJsonObject o = it.value().toObject();
        SensorSpec spec;
        if (!validSlotKey(key) || !DefaultSensor(o.value("kind").toString().toStdString(), spec)) {
            error = "bad slot " + key;
            return false;
        }
        spec.serial = o.value("serial").toString(QString::fromStdString("SIM" + key)).toStdString();
        // Without the key the kind's default course stays.
        if (o.contains("value") && !parseCourse(o.value("value"), spec.value, error)) return false;
        if (o.contains("temperature") && !parseCourse(o.value("temperature"), spec.temperature, error)) return false;
        spec.historyRecords = o.value("historyRecords").toInt(1);
        for (const auto& sensor : o.value("wirelessSensors").toArray()) spec.wirelessSensors.push_back(sensor.toString().toStdString());
        scenario.slots[key] = spec;
    }
    for (const auto& value : root.value("faults").toArray()) {
        const QJsonObject o = value.toObject();
        Fault fault;
        fault.type = o.value("type").toString().toStdString();
        const std::string adapter = o.value("adapter").toString("A").toStdString();
        // An empty adapter text counts as A, like a missing one.
        fault.adapter = adapter.empty() ? 'A' : adapter[0];
        fault.slot = o.value("slot").toInt(0);
        fault.at = o.value("at").toDouble(0);
        fault.duration = o.value("duration").toDouble(0);
        fault.count = o.value("count").toInt(1);
        fault.subSlot = o.value("subSlot").toInt(1);
        // A file that uses a type not listed here is rejected, so a new fault type must be added
        // to this list too.
        static const char* known[] = {"silence", "garbage", "trailing", "wrongClass", "crc", "lostAfterCycle", "remove",
                                      "newSerial", "aliasRefused", "settingsRefused",
                                      "wirelessAbsent", "partialIdentity", "keyPress", "longKeyPress", "readOnly",
                                      "scanStuck", "notListed", "wirelessLost", "centralBusy",
                                      "wirelessUninitialised", "selectionInvalid"};
        bool ok = false;
        for (const char* k : known) ok = ok || fault.type == k;
        if (!ok) {
            error = "unknown fault " + fault.type;
            return false;
        }
        scenario.faults.push_back(fault);
    }
    return true;
}

}  // namespace korvane::sim
