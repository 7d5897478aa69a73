/*
 * Turns the command line into a Scenario and settings for the two optional boards, then builds one
 * Simulator and serves until a stop signal. Board settings are only collected while parsing and
 * are applied before start(), which launches the boards. The pty paths and "ready" are printed
 * once start() has succeeded. A signal handler and the poll loop share one flag, through which the
 * program ends in the normal way and the Simulator's destructor runs.
 */
#include "Simulator.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// Atomic because it is set in a signal handler and read by Simulator::run().
std::atomic<bool> stopRequested{false};
// Does nothing but set the flag, as little else is allowed in a signal handler. The loop sees it
// when the signal interrupts poll(), or at the latest when the 200 ms timeout ends.
void onSignal(int) { stopRequested = true; }

// The text is one raw string that ends at the first closing parenthesis followed directly by a
// double quote, so the help must not contain that pair.
void printHelp() {
    std::cout <<
        R"(korvane-sim [options]
Simulated sensor adapters on pseudo-terminals for korvane-probelinkd.

  --slot <S>=<kind>[:value[:temperature]]
                       put a sensor into slot S (A1, A2 on adapter A; B1, B2 on adapter B);
                       kind: ph, orp, cond, oxygen, turbidity, bod, ralvik
                       (amperometric BOD probe, class 2), oxygen2 (class-2 oxygen), central; value and
                       temperature make its reading constant (value in mV, uS, mbar or NTU)
  --scenario <file>    JSON scenario (see below); merged with --slot
  --adapters <1|2>     number of adapters (default 2)
  --firmware <A|B>=<version>
                       adapter firmware version (default 0.63.5)
  --link-dir <dir>     create <dir>/uartA, <dir>/uartB and <dir>/by-path/... links to the ptys
                       (point KORVANE_SERIAL_BY_PATH at <dir>/by-path for port discovery)
  --control <path>     control socket standing in for the USB hub (default
                       $KORVANE_SIM_CONTROL or /tmp/korvane-sim.control; "" for none).
                       One line per connection: "query <hubport>" or "cycle <hubport>";
                       the answer is the hub tool's status text. Adapter A is on hub port 3,
                       adapter B on hub port 4; a cycle keeps the adapter off for 1 s.
                       "sensor <A1|A2|B1|B2> <settings>" sets a sensor's reading while it
                       runs: comma-separated key=value pairs course=constant|ramp|noise|
                       step|frozen|stairs, value=<n>, temperature=<degC>, amplitude=<n>,
                       slope=<n per s>; without value= the course starts from the reading
                       now. For an oxygen sensor, cap=<serial> (up to 11 characters) with
                       capSlope=<slope adjustment> (default 1) fits a new cap: its factory
                       calibration becomes the newest record, the sensor reports the new cap
                       (status bit 1) until it is restarted and is then found anew.
                       The answer is "ok" or "error: ...".
  --analog-board       serve a simulated analog board on a pty of its own
                       (inter-module frames, 38400 8N1; link <dir>/analog)
  --analog <settings>  the same, with settings: comma-separated key=value pairs
                       mv=<mV>, temp=<degC>, measError=<error code>, deviceType=<n>,
                       version=<a.b.c>, serial=<first>:<second>,
                       modes=<primary>:<temperature> (stored configuration, default 0:0),
                       fault=none|silence|late|crc with count=<n> (-1 = until changed),
                       delay=<ms> (late, default 350) and command=<code> (only that command)
                       The control socket takes the same settings as "analog <settings>",
                       and "analog history" lists the command codes received so far.
  --bulp-board         serve a simulated power board with its bootloader on a pty of its own
                       (inter-module frames and the bootloader protocol; link <dir>/bulp)
  --bulp <settings>    the same, with settings: comma-separated key=value pairs
                       version=<a.b.c>, serial=<first>:<second>, current=<n>[:<n>...],
                       timers=<5 values>, timersFixed=0|1; the bootloader's btlVersion=<n>,
                       cpu=<name>, app=<name>, range=<start>:<size>, erase=<ms>;
                       fault=none|silence|crc|busy|nak|lost|badsum|flash|reset with
                       count=<n> (-1 = until changed); pace=<baud>.
                       Control socket: "bulp <settings>", "bulp history",
                       "bulp dump <path>", "bulp bytes".
                       Each adapter carries such a co-processor too: "A.1000" and "A.1250"
                       enter its bootloader on the adapter's pty, "A.2007#<text>" stores a
                       text that "A.2006" returns; control with "adapter A <settings>" etc.
  -h, --help           this text

Scenario file:
  {"adapters": 2, "firmware": {"A": "0.63.5"},
   "slots": {"A1": {"kind": "ph", "serial": "PH1", "historyRecords": 1,
                    "value": {"course": "ramp", "value": 0, "slope": 0.5},
                    "temperature": 25},
             "A2": {"kind": "central", "wirelessSensors": ["WPH-SIM,W1,1105"]}},
   "faults": [{"type": "silence", "adapter": "A", "at": 5, "duration": 8}]}
  Courses: constant (value), ramp (value, slope per s), noise (value, amplitude),
  step (value, to, at s), frozen (value, never changes),
  stairs (value, plus slope after every 'at' seconds).
  A central lists its "wirelessSensors" (model, serial, hexadecimal device code) in its scan
  list; a connect selection puts them on sub-slots 2 to 4, where they answer like wired ones.
  Faults (adapter, optional slot 1/2, at = seconds after start, count = requests affected):
  silence (duration s), garbage, trailing (a byte after the line end), wrongClass,
  crc (bad block checksum), lostAfterCycle (count power cycles leave the adapter away
  until the next cycle), remove (the sensor is unplugged at 'at'), newSerial (a sensor
  with another serial number takes the slot at 'at'), aliasRefused (alias writes refused), settingsRefused
  (settings writes refused), wirelessAbsent (count connect selections are taken but the
  selected wireless sensors never answer). Each selection prints "central selection <slot> <args>".
  partialIdentity (duration s): the slot reports an identity that is not fully read.
  Each sensor restart (A.9250) prints "sensor restart <slot> <serial>".
  Central faults (subSlot 1 to 3, default 1): keyPress, longKeyPress, readOnly set the
  sub-slot's status bit in count status replies once a sensor connected there has
  answered three measurement requests;
  scanStuck (count stop-scan requests are acknowledged but the scan goes on, so selections
  stay rejected); notListed (count selections naming a sensor are answered "?-56");
  centralBusy (likewise "?-57"); selectionInvalid (likewise "?-1");
  wirelessUninitialised (the sensors of one accepted selection answer only the identity
  request on their sub-slots, for duration s when it is given, else for good);
  wirelessLost (the sensor of the sub-slot goes away after its fifth measurement request).
  A central prints "central scan start <slot>", "central key ack <slot> <args>"
  and "central restart <slot>".

On start it prints "uartA: <pty>", "uartB: <pty>", "analog: <pty>" (with an analog board),
"bulp: <pty>" (with a power board),
"control: <path>" and "ready".
)";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvane::sim;
    Scenario scenario;
    const char* controlEnv = std::getenv("KORVANE_SIM_CONTROL");
    // An unset or empty variable gives the default path. The --control option replaces either one,
    // and an empty path given there reaches start() as "no control socket".
    std::string controlPath = (controlEnv && *controlEnv) ? controlEnv : "/tmp/korvane-sim.control";
    std::string linkDir, error;
    // One entry per option, in command-line order. They are kept until the scenario is complete,
    // because the Simulator that takes them copies the scenario when it is built.
    std::vector<std::string> analogSettings, bulpSettings;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the next argument as the value of the current option. It captures i by reference,
        // so the loop also moves on: with "--slot" at index 1 it returns argv[2], and the loop
        // continues at 3. Call it once per option, since each call uses up an argument. The next
        // argument is taken whatever it looks like, even when it starts with "--".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << argument << " needs a value\n";
                // Leaving from inside the lambda is fine at this point, as no Simulator exists yet
                // whose destructor would have a socket file to remove.
                std::exit(2);
            }
            return argv[++i];
        };
        if (argument == "-h" || argument == "--help") {
            printHelp();
            return 0;
        } else if (argument == "--slot") {
            // --slot and --scenario fill the same scenario object in the order given, so both can
            // be used in one command.
            if (!ParseSlotOption(value(), scenario, error)) {
                std::cerr << error << "\n";
                return 2;
            }
        } else if (argument == "--scenario") {
            if (!LoadScenarioFile(value(), scenario, error)) {
                std::cerr << error << "\n";
                return 2;
            }
        } else if (argument == "--adapters") {
            // Only a number that reads as 1 gives one adapter; "2", "5" or a word all give two.
            // The count therefore stays within the two letters that start() knows.
            scenario.adapters = std::atoi(value().c_str()) == 1 ? 1 : 2;
        } else if (argument == "--firmware") {
            const std::string text = value();
            // The length is tested first, so the two index checks stay within the text. The
            // shortest accepted form is "A=0"; "B=0.63.5" stores "0.63.5" under 'B'.
            if (text.size() < 3 || (text[0] != 'A' && text[0] != 'B') || text[1] != '=') {
                std::cerr << "bad --firmware " << text << "\n";
                return 2;
            }
            scenario.firmware[text[0]] = text.substr(2);
        } else if (argument == "--analog-board") {
            // The empty entry alone is enough to switch the board on, since each entry leads to
            // one enableAnalogBoard() call below. With "--analog-board --analog mv=120" there are
            // two entries and two calls, but still one board.
            analogSettings.emplace_back();
        } else if (argument == "--analog") {
            analogSettings.push_back(value());
        } else if (argument == "--bulp-board") {
            // Works like --analog-board: an empty entry creates the power board with its defaults
            // unless --bulp entries change them.
            bulpSettings.emplace_back();
        } else if (argument == "--bulp") {
            bulpSettings.push_back(value());
        } else if (argument == "--link-dir") {
            linkDir = value();
        } else if (argument == "--control") {
            controlPath = value();
        } else {
            std::cerr << "unknown option " << argument << " (see --help)\n";
            return 2;
        }
    }
    // Installed before the Simulator starts, so a signal that arrives during start() is remembered
    // and run() returns at once.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A control client may close before its answer is written. Ignoring SIGPIPE turns that into a
    // failed write(), which serveControl() passes over, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    Simulator simulator(scenario, controlPath, linkDir);
    for (const auto& settings : analogSettings) {
        // Must come before start(), which starts only boards that already exist. Bad settings
        // count as a usage error and exit with 2, like the parsing errors above.
        if (!simulator.enableAnalogBoard(settings, error)) {
            std::cerr << "bad --analog: " << error << "\n";
            return 2;
        }
    }
    for (const auto& settings : bulpSettings) {
        if (!simulator.enableBulpBoard(settings, error)) {
            std::cerr << "bad --bulp: " << error << "\n";
            return 2;
        }
    }
    // Exit code 1 marks a failure of the running system, such as a pty or socket that cannot be
    // opened, and keeps it apart from the usage errors.
    if (!simulator.start(error)) {
        std::cerr << "korvane-sim: " << error << "\n";
        return 1;
    }
    const auto paths = simulator.ptyPaths();
    // The paths come in channel order, adapter A first, and start() makes at most two channels, so
    // the index fits this array.
    const char letters[] = {'A', 'B'};
    for (std::size_t i = 0; i < paths.size(); ++i) std::cout << "uart" << letters[i] << ": " << paths[i] << "\n";
    // The path is empty when no board was enabled, and the line is then left out.
    if (!simulator.analogPtyPath().empty()) std::cout << "analog: " << simulator.analogPtyPath() << "\n";
    if (!simulator.bulpPtyPath().empty()) std::cout << "bulp: " << simulator.bulpPtyPath() << "\n";
    // Printed after start(), so the ptys, the socket and the links have been set up by then.
    // std::endl flushes all the lines above too, which lets a program reading through a pipe wait
    // for "ready".
    std::cout << "control: " << simulator.controlPath() << "\n" << "ready" << std::endl;
    // Blocks until the flag is set. Returning from main() then destroys the Simulator, which
    // closes the control socket and removes its file.
    simulator.run(stopRequested);
    return 0;
}
