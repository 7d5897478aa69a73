#include "CommandRegistry.h"

#include "CommandHelpTexts.h"

namespace korvane::tools::prod {

namespace {
// Every row of the help table; the built-in commands give their rows creators (SetCreator).
// A row without one is only listed.
CommandRegistry& GetRegistry() {
    static CommandRegistry registry = [] {
        CommandRegistry built;
        for (const CommandHelp& row : CommandHelpTexts()) built.Add({row.name, row.help, nullptr});
        return built;
    }();
    return registry;
}
}  // namespace

std::optional<QProcessEnvironment> MakeGuiProcessEnvironment() {
    QProcessEnvironment environment;
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("QT_QPA_EGLFS_ALWAYS_SET_MODE", "1");
    environment.insert("QT_QPA_EGLFS_KMS_CONFIG", "/etc/eglfs_kms.config");
    environment.insert("QT_WAYLAND_SHELL_INTEGRATION", "xdg-shell");
    environment.insert("WAYLAND_DISPLAY", "/run/wayland-0");
    environment.insert("XDG_RUNTIME_DIR", "/run/");
    return environment;
}

void CommandRegistry::Add(Entry entry) {
    const std::string name(entry.name);
    if (entries.find(name) == entries.end()) order.push_back(name);
    entries[name] = std::move(entry);
}

std::shared_ptr<BaseCmdHandler> CommandRegistry::Create(const std::string& word) {
    const auto& all = GetRegistry().entries;
    const auto it = all.find(word);
    if (it == all.end() || !it->second.create) return nullptr;
    return it->second.create();
}

bool CommandRegistry::HasCreator(const std::string& word) {
    const auto& all = GetRegistry().entries;
    const auto it = all.find(word);
    return it != all.end() && static_cast<bool>(it->second.create);
}

void CommandRegistry::SetCreator(std::string_view word, CmdHandlerCreator create) {
    auto& all = GetRegistry().entries;
    const auto it = all.find(word);
    if (it != all.end()) it->second.create = std::move(create);
}

std::string_view CommandRegistry::HelpText(std::string_view word) {
    const auto& all = GetRegistry().entries;
    const auto it = all.find(word);
    return it == all.end() ? std::string_view() : it->second.help;
}

std::vector<std::string_view> CommandRegistry::GetHelpTexts() {
    const CommandRegistry& registry = GetRegistry();
    std::vector<std::string_view> texts;
    for (const auto& name : registry.order) {
        const std::string_view help = registry.entries.at(name).help;
        if (!help.empty()) texts.push_back(help);
    }
    return texts;
}

}  // namespace korvane::tools::prod
