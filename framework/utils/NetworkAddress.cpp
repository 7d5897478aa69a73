/*
 * Checks texts that should be IPv4 addresses or host names, and lists the machine's own IPv4
 * addresses. The host check tries the address form first and falls back to the name pattern.
 */
#include "NetworkAddress.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QStringList>

namespace korvane::utils {

namespace {
constexpr int MAX_OCTET = 255;
constexpr std::size_t MAX_HOST_NAME = 253;
}

QRegularExpression ipv4AddressPattern() {
    return QRegularExpression(QRegularExpression::anchoredPattern(R"((\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))"));
}

bool isValidIpAddress(const QString& text) {
    if (text.size() > 15) return false;
    const QRegularExpressionMatch match = ipv4AddressPattern().match(text);
    if (!match.hasMatch()) return false;
    for (int group = 1; group <= 4; ++group) {
        if (match.captured(group).toInt() > MAX_OCTET) return false;
    }
    return true;
}

QString getLocalIpv4Addresses() {
    const QHostAddress loopback(QHostAddress::LocalHost);
    QStringList addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != loopback) {
            addresses << address.toString();
        }
    }
    return addresses.join(", ");
}

bool isHostNameOrIpv4(const std::string& text) {
    if (text.empty() || text.size() > MAX_HOST_NAME) return false;
    const QString name = QString::fromStdString(text);
    if (isValidIpAddress(name)) return true;
    static const QRegularExpression hostName(
        "^(?=.{1,253}$)(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*"
        "(?=[A-Za-z0-9-]*[A-Za-z-])[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\z");
    return hostName.match(name).hasMatch();
}

}  // namespace korvane::utils
