#pragma once

#include <QString>

#include <string>

namespace korvane::frontend {

// A reason the backend gives for refusing an import (the approvals, the location, the file
// check, an export made with user management off, the general text of the refusal's status) in
// the interface's language; empty for any other text.
QString importRefusalText(const std::string& backendText);

}  // namespace korvane::frontend
