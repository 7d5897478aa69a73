/*
 * Offers one network's name and wired settings to QML as properties that can be read, written and
 * watched. Setters change this object alone and send nothing to the backend;
 * NetworkAdapterController writes settings through its own call and builds a new object at each
 * fetch.
 */
#pragma once

#include <QObject>
#include <QString>

// One network of the list: its name and wired settings.
class NetworkAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString ipAddress READ ipAddress WRITE setIpAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(QString gateway READ gateway WRITE setGateway NOTIFY gatewayChanged)
    Q_PROPERTY(QString netmask READ netmask WRITE setNetmask NOTIFY netmaskChanged)
    Q_PROPERTY(bool dhcpEnabled READ dhcpEnabled WRITE setDhcpEnabled NOTIFY dhcpEnabledChanged)
    Q_PROPERTY(QString dns READ dns WRITE setDns NOTIFY dnsChanged)

public:
    // Sets the members directly, so construction emits no change signal.
    NetworkAdapter(QObject* parent, const QString& name, const QString& ipAddress, const QString& gateway,
                   const QString& netmask, bool dhcpEnabled, const QString& dns);

    QString name() const { return m_name; }
    QString ipAddress() const { return m_ipAddress; }
    QString gateway() const { return m_gateway; }
    QString netmask() const { return m_netmask; }
    bool dhcpEnabled() const { return m_dhcpEnabled; }
    QString dns() const { return m_dns; }

    void setName(const QString& value);
    void setIpAddress(const QString& value);
    void setGateway(const QString& value);
    void setNetmask(const QString& value);
    void setDhcpEnabled(bool value);
    void setDns(const QString& value);

signals:
    // The signals carry no value; a receiver reads the property again.
    void nameChanged();
    void ipAddressChanged();
    void gatewayChanged();
    void netmaskChanged();
    void dhcpEnabledChanged();
    void dnsChanged();

private:
    // Addresses are kept as text just as given; nothing here checks their form.
    QString m_name, m_ipAddress, m_gateway, m_netmask;
    bool m_dhcpEnabled = false;
    QString m_dns;
};
