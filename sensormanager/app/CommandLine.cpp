/*
 * Turns the arguments into a map from option name, without its dashes, to value. Flags are kept
 * with an empty value, so presence has to be asked with HasOption, and a repeated option keeps its
 * last value.
 */
#include "app/CommandLine.h"

#include <cstring>

OptionMap ParseCommandLine(int argc, const char* const* argv) {
    OptionMap options;
    // The next argument is taken as the value unless it starts with a dash, so such a value needs
    // the form --key=value. The captured i moves on, which keeps the loop from reading the value
    // again.
    auto takeValue = [&](int& i, const std::string& key) {
        if (i + 1 < argc && argv[i + 1][0] != '-') options[key] = argv[++i];
        else options[key] = "";
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.size() > 1000) break;
        if (argument.compare(0, 2, "--") == 0) {
            const auto equals = argument.find('=');
            if (equals != std::string::npos) options[argument.substr(2, equals - 2)] = argument.substr(equals + 1);
            else takeValue(i, argument.substr(2));
        } else if (argument.size() == 2 && argument[0] == '-') {
            takeValue(i, argument.substr(1));
        } else if (argument == "-lp") {
            // The help advertises the short form of the port listing.
            options["lp"] = "";
        }
    }
    return options;
}

bool HasOption(const OptionMap& options, const char* key, const char* alternative) {
    return options.count(key) || (alternative && options.count(alternative));
}

std::string OptionValue(const OptionMap& options, const char* key, const char* alternative) {
    auto it = options.find(key);
    if (it != options.end()) return it->second;
    if (alternative && (it = options.find(alternative)) != options.end()) return it->second;
    return {};
}
