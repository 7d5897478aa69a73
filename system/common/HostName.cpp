/*
 * Decides by two patterns whether a text can name a host.
 */
#include "HostName.h"

#include "utils/NetworkAddress.h"

#include <QRegularExpression>

namespace korvane::system {

bool isHostNameOrIpv4(const std::string& text) {
    const QString name = QString::fromStdString(text);
    static const QRegularExpression dottedNumbers(QStringLiteral("^[0-9.]+$"));
    if (dottedNumbers.match(name).hasMatch()) return utils::isValidIpAddress(name);
    static const QRegularExpression hostName(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return hostName.match(name).hasMatch();
}

}  // namespace korvane::system
