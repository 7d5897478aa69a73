/*
 * Changes a sensor's reading course, temperature or cap from a line of text while the simulator
 * runs. Simulator::sensorControl splits off the slot, finds the adapter by its letter and passes
 * it the settings with the current time. SimAdapter::setSensorCourse edits copies and stores them
 * once the whole list has been accepted, so a rejected command changes nothing. Both answer with
 * one line, either "ok" or a text that starts with "error:".
 */
#include "SimAdapter.h"
#include "Simulator.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

// The "sensor" control: a sensor's reading course set while the simulator runs.
namespace korvane::sim {
namespace {

bool courseKindOf(const std::string& name, Course::Kind& kind) {
    static const std::map<std::string, Course::Kind> kinds = {
        {"constant", Course::Kind::Constant}, {"ramp", Course::Kind::Ramp},     {"noise", Course::Kind::Noise},
        {"step", Course::Kind::Step},         {"frozen", Course::Kind::Frozen}, {"stairs", Course::Kind::Stairs}};
    const auto found = kinds.find(name);
    if (found == kinds.end()) return false;
    kind = found->second;
    return true;
}

// The whole text must be a number, so "7.0x" fails. Empty text needs its own test because strtod
// then stops at the end of the text as well. value is written even on false.
bool numberOf(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

std::string SimAdapter::setSensorCourse(int slotNumber, const std::string& settings, double now) {
    if (slotNumber < 1 || slotNumber > 2 || !slots[slotNumber - 1].sensor) return "error: no sensor in that slot\n";
    SensorSpec spec = *slots[slotNumber - 1].sensor;
    // Starting from the present course keeps what the command does not mention: "slope=0.1" alone
    // leaves the course kind unchanged.
    Course course = spec.value;
    bool valueGiven = false;
    std::optional<std::pair<std::string, float>> cap;
    std::optional<float> capSlope;
    std::stringstream items(settings);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto equals = item.find('=');
        const std::string key = item.substr(0, equals);
        const std::string text = equals == std::string::npos ? "" : item.substr(equals + 1);
        double number = 0;
        if (key == "course") {
            if (!courseKindOf(text, course.kind)) return "error: unknown course " + text + "\n";
            continue;
        }
        if (key == "cap") {
            if (spec.kind != "oxygen") return "error: only an oxygen sensor has a cap to change\n";
            // Matches SimSensorMemory::fitCap, which takes fewer than 12 characters.
            if (text.empty() || text.size() > 11) return "error: a cap serial has 1 to 11 characters\n";
            // The slope is 1 unless capSlope is given. The two may come in either order, so they
            // are joined after the loop.
            cap = std::make_pair(text, 1.0f);
            continue;
        }
        if (!numberOf(text, number)) return "error: expected key=number, got '" + item + "'\n";
        if (key == "value") {
            course.value = number;
            valueGiven = true;
        } else if (key == "temperature") {
            // A new temperature is constant from now on, whatever course it followed before.
            spec.temperature = Course{};
            spec.temperature.value = number;
        } else if (key == "amplitude") {
            course.amplitude = number;
        } else if (key == "slope") {
            course.slope = number;
        } else if (key == "capSlope") {
            capSlope = static_cast<float>(number);
        } else {
            return "error: unknown setting " + key + "\n";
        }
    }
    // Courses run on the simulator's clock: a ramp or stairs set now starts from its value now.
    if (!valueGiven) course.value = spec.value.valueAt(now);
    // valueAt adds slope times the full running time, so that share is taken off first. Value 7
    // with slope 0.1 set at second 100 is stored as -3 and reads 7 at second 100 and 8 at second
    // 110.
    if (course.kind == Course::Kind::Ramp) course.value -= course.slope * now;
    // The same for the stairs already passed. Their edges stay on multiples of at: with at 10 and
    // a change at second 25, the next stair comes at second 30.
    if (course.kind == Course::Kind::Stairs && course.at > 0) course.value -= course.slope * std::floor(now / course.at);
    if (capSlope && !cap) return "error: capSlope goes with cap\n";
    if (cap && capSlope) cap->second = *capSlope;
    spec.value = course;
    slots[slotNumber - 1].sensor = spec;
    // Only left in the slot here; this method makes no calibration record.
    if (cap) slots[slotNumber - 1].capToFit = cap;
    return "ok\n";
}

std::string Simulator::sensorControl(const std::string& arguments) {
    const auto blank = arguments.find(' ');
    const std::string slot = arguments.substr(0, blank);
    // Only the digit is checked here; a wrong letter matches no adapter and gets the error at the
    // end.
    if (slot.size() != 2 || (slot[1] != '1' && slot[1] != '2'))
        return "error: expected 'sensor <A1|A2|B1|B2> value=...,temperature=...'\n";
    const std::string settings = blank == std::string::npos ? "" : arguments.substr(blank + 1);
    for (auto& channel : channels)
        if (channel.adapter->letter() == slot[0]) return channel.adapter->setSensorCourse(slot[1] - '0', settings, now());
    return "error: no adapter " + slot.substr(0, 1) + "\n";
}

}  // namespace korvane::sim
