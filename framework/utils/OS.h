#pragma once

#include "Platform.h"

#include <string>
#include <vector>

// File-system and operating-system operations of the services. On the instrument protected
// files are removed through sudo; elsewhere the services work in the home directory directly.
// No operation throws for an ordinary failure: it logs and returns false.
class OS {
public:
    OS() = delete;

    // Runs a program (first word) with its arguments, without a shell; true on exit status 0.
    static bool execute_linux_command(const std::vector<std::string>& command);

    // "sudo rm -r -- path", only for a path inside the application directory tree.
    static bool removewithsudo(const std::string& path,
                               const korvane::utils::Platform& platform = korvane::utils::Platform::current());
    static bool remove_file_if_exists(const std::string& path);
    static bool remove_file_auto(const std::string& path,
                                 const korvane::utils::Platform& platform = korvane::utils::Platform::current());
    static bool remove_all_if_exists(const std::string& path);

    static bool create_dirs(const std::string& path,
                            const korvane::utils::Platform& platform = korvane::utils::Platform::current());
    static bool create_dir(const std::string& path);
    static bool create_file(const std::string& path, const std::string& content);

    static std::string get_loggedin_username();
};
