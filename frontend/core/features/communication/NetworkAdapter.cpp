/*
 * Stores one network's values and announces each change by a signal. One macro writes all the
 * setters, so they share the same steps: compare, store, then emit.
 */
#include "frontend/core/features/communication/NetworkAdapter.h"

NetworkAdapter::NetworkAdapter(QObject* parent, const QString& name, const QString& ipAddress, const QString& gateway,
                               const QString& netmask, bool dhcpEnabled, const QString& dns)
    : QObject(parent),
      m_name(name),
      m_ipAddress(ipAddress),
      m_gateway(gateway),
      m_netmask(netmask),
      m_dhcpEnabled(dhcpEnabled),
      m_dns(dns) {}

// An equal value returns early, so setting the same DNS twice signals once and two-way bindings do
// not loop. The signal comes after the store, so a handler reading the property gets the new
// value.
#define KORVANE_SETTER(name, type, member, signal) \
    void NetworkAdapter::name(type value) {        \
        if (value == member) return;               \
        member = value;                            \
        emit signal();                             \
    }
KORVANE_SETTER(setName, const QString&, m_name, nameChanged)
KORVANE_SETTER(setIpAddress, const QString&, m_ipAddress, ipAddressChanged)
KORVANE_SETTER(setGateway, const QString&, m_gateway, gatewayChanged)
KORVANE_SETTER(setNetmask, const QString&, m_netmask, netmaskChanged)
KORVANE_SETTER(setDhcpEnabled, bool, m_dhcpEnabled, dhcpEnabledChanged)
KORVANE_SETTER(setDns, const QString&, m_dns, dnsChanged)
#undef KORVANE_SETTER
