#pragma once

#include <memory>
#include <string>

// Query and power cycle of one port of the adapters' USB hub. The tool's output is
// returned as text; a powered port with a device reports "power enable connect".
class IHubControl {
public:
    virtual ~IHubControl() = default;
    virtual std::string Run(unsigned hubPort, bool queryOnly) = 0;
};

// The instrument's hub: "sudo /usr/sbin/uhubctl -L 2 -p <port> [-a cycle]".
class UhubctlHubControl : public IHubControl {
public:
    std::string Run(unsigned hubPort, bool queryOnly) override;
};

// A development machine: the simulator's control socket stands in for the hub.
// Requests are "query <port>" or "cycle <port>", one line; the answer is the tool's text.
class SimulatorHubControl : public IHubControl {
public:
    explicit SimulatorHubControl(std::string socketPath) : socketPath(std::move(socketPath)) {}
    std::string Run(unsigned hubPort, bool queryOnly) override;

private:
    std::string socketPath;
};

// The simulator's control socket path: KORVANE_SIM_CONTROL, else "/tmp/korvane-sim.control".
std::string DefaultSimulatorControlPath();

// The hub control in use: uhubctl on the instrument, the simulator elsewhere.
std::shared_ptr<IHubControl> GetHubControl();
void SetHubControl(std::shared_ptr<IHubControl> control);
