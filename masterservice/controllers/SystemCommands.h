#pragma once

#include <QString>
#include <QStringList>

namespace korvane::masterservice {

// "sudo <arguments>" through the program table, waited for without limit; true on exit status 0.
bool runWithSudo(const QStringList& arguments);

// "sudo systemctl reboot --no-wall".
bool rebootSystem();

}  // namespace korvane::masterservice
