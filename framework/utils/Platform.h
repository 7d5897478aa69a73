#pragma once

#include <QString>

namespace korvane::utils {

// The kind of machine a service runs on and where its file tree lies. Code that behaves
// differently on the instrument takes one of these, so that the instrument's branch can run
// inside a temporary directory.
struct Platform {
    bool targetHardware = false;
    QString rootPrefix;     // put in front of the instrument's fixed paths; empty in a service
    QString homeDirectory;  // the user's home directory on a development computer

    // The running process: isTargetHardware(), no prefix, Qt's home directory.
    static Platform current();

    // A fixed absolute path of the instrument, below the root prefix.
    QString rooted(const QString& absolutePath) const { return rootPrefix + absolutePath; }
};

}  // namespace korvane::utils
