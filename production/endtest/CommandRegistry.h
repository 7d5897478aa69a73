#pragma once

#include <QProcessEnvironment>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

using CmdHandlerCreator = std::function<std::shared_ptr<BaseCmdHandler>()>;

// The display variables given to the programs the tool starts (nothing of its own environment).
std::optional<QProcessEnvironment> MakeGuiProcessEnvironment();

// The built-in commands: word, help text and creator, in registration order.
class CommandRegistry {
public:
    struct Entry {
        std::string_view name;
        std::string_view help;
        CmdHandlerCreator create;
    };

    static std::shared_ptr<BaseCmdHandler> Create(const std::string& word);
    static bool HasCreator(const std::string& word);
    // Gives a listed row its creator; a word the registry does not list is ignored.
    static void SetCreator(std::string_view word, CmdHandlerCreator create);
    // The row's help text; empty for a word the registry does not list.
    static std::string_view HelpText(std::string_view word);
    static std::vector<std::string_view> GetHelpTexts();

    void Add(Entry entry);

private:
    std::vector<std::string> order;
    std::map<std::string, Entry, std::less<>> entries;
};

}  // namespace korvane::tools::prod
