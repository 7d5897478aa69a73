/*
 * Holds fixed English texts, two indents and a directory for the licence view; the texts do not
 * pass through translation here.
 */
#pragma once

#include <QString>

// Texts of the licence view.
namespace korvane::frontend::constants {

// "third‑party" with the non-breaking hyphen U+2011.
inline const QString LICENSE_SOURCE_NOTICE = QStringLiteral(
    "Upon request, our Technical Support team (Service > Technical Support) can provide the source code for "
    "libraries/ components (where required by their licenses), as well as a complete list and license texts of "
    "all third\u2011party libraries and system components included in this product.");
// The colon belongs to the heading, and so does the blank after the slash.
inline const QString LICENSE_HEADING_THIRD_PARTY = QStringLiteral("Third-Party Libraries/ Components:");
inline const QString LICENSE_HEADING_APPLICATION = QStringLiteral("Application Libraries:");
inline const QString LICENSE_HEADING_SYSTEM = QStringLiteral("System Components:");
// Four blanks here and eight for an item, so items stand one step deeper.
inline const QString LICENSE_INDENT = QStringLiteral("    ");
inline const QString LICENSE_ITEM_INDENT = QStringLiteral("        ");
// No trailing slash: a file name needs a separator before it.
inline const QString SYSTEM_LICENSES_DIR = QStringLiteral("/usr/share/common-licenses");

}  // namespace korvane::frontend::constants
