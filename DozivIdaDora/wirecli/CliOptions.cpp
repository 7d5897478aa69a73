/*
 * Reads the command line into CliOptions and prints the help and the command list. parseOptions
 * loops over getopt: help, version, list and an unknown option print their text and end the run
 * with false, while -b ends the parsing at once with true. A run without -b must name a valid
 * command code. Codes are hexadecimal both in the list and after -c.
 */
#include "CliOptions.h"

#include "korvane_inter_lab_comm.pb.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace korvane::wirecli {

void printHelp() {
    std::cout << " __________________________________\n"
                 "< Need help with DozivIdaDora CLI? >\n"
                 " ----------------------------------\n"
                 "        \\   ^__^\n"
                 "         \\  (oo)\\_______\n"
                 "            (__)\\       )\\/\\\n"
                 "                ||----w |\n"
                 "                ||     ||\n"
                 "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\n"
                 "DozivIdaDora (Interdevice Laboratory Communication) is the low level communication protocol between\n"
                 "the main CPU and several modules, like BULP, dosing module and stirrer.\n"
                 "\n"
                 "Usage: ./korvane-wirecli [OPTIONS]\n"
                 "OPTIONS available:\n"
                 "\t-t/-p Serial device to send data (if not specified, default device "
              << kDefaultDevice << " is used)\n"
              << "\t-c Command to send (hex)\n"
                 "\t-b Set BULP configuration file (path to json-file)\n"
                 "\t-d Print Debug messages\n";
    for (int i = 1; i <= 6; ++i) std::cout << "\t-" << i << " Payload " << i << " (dec)\n";
    std::cout << "\t-v Print version of DozivIdaDora CLI\n"
                 "\t-h Print help\n"
                 "\t-a Print List of all commands\n"
                 "\n"
                 "Example: sudo ./korvane-wirecli -p /dev/ttyUSB0 -c 113 -1 1000"
              << std::endl;
}

void printCommandList() {
    std::cout << "List of all commands (hex):" << std::endl;
    // Starts at 1 because parseOptions refuses 0; numbers in between that the enum does not define
    // are skipped.
    for (int code = 1; code <= TrmCommand_MAX; ++code)
        if (TrmCommand_IsValid(code))
            std::cout << " - " << std::hex << code << std::dec << "\t" << TrmCommand_Name(static_cast<TrmCommand>(code))
                      << "\n";
    std::cout << std::flush;
}

bool parseOptions(int argc, char** argv, CliOptions& options) {
    if (argc < 2) {
        std::cout << "Too less arguments provided." << std::endl;
        printHelp();
        return false;
    }
    optind = 0;  // a full restart of getopt, so that a process may parse more than once
    int option;
    // A colon marks an option that takes a value, found in optarg: p, t, c, b and 1 to 6.
    while ((option = ::getopt(argc, argv, "hdt:p:c:b:1:2:3:4:5:6:av")) != -1) {
        switch (option) {
        case '1': case '2': case '3': case '4': case '5': case '6':
            // '1' maps to index 0 and '6' to index 5. A payload left out stays 0, so it cannot be
            // told from an explicit 0.
            options.payload[static_cast<std::size_t>(option - '1')] = std::atof(optarg);
            break;
        case 'a':
            printCommandList();
            return false;
        case 'b':
            // Whatever follows -b is not read, so -d and -p have to stand before it, and the check
            // of the command code below is not reached.
            options.bulpConfigPath = optarg;
            options.bulpConfigRequested = true;
            return true;
        case 'c':
            // 113 is read as 0x113, which is 275. Text without hex digits gives 0, which is
            // refused below.
            options.command = static_cast<int32_t>(std::strtol(optarg, nullptr, 16));
            break;
        case 'd':
            options.debug = true;
            break;
        case 'h':
            printHelp();
            return false;
        case 'p': case 't':
            options.devicePath = optarg;
            break;
        case 'v':
            std::cout << "v" << kVersion << std::endl;
            return false;
        default: {
            char hex[8];
            // getopt returns '?' for an unknown option or a missing value, which is printed as 63
            // and 3F.
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(option) & 0xFF);
            std::cout << "Wrong argument provided:" << option << "! (Hex: " << hex << ")" << std::endl;
            printHelp();
            return false;
        }
        }
    }
    if (options.command == 0 || !TrmCommand_IsValid(options.command)) {
        std::cout << "Command not valid." << std::endl;
        printHelp();
        return false;
    }
    if (options.debug) {
        std::cout << "[DEBUG] Provided arguments: ";
        for (int i = 0; i < argc; ++i) std::cout << argv[i] << ", ";
        std::cout << std::endl;
    }
    return true;
}

}  // namespace korvane::wirecli
