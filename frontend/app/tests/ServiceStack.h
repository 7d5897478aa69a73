#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <csignal>
#include <functional>
#include <memory>

// A program of the stack started as a process, its output (both channels) kept in a file, so that
// it never waits on a full pipe while its owner does not read; ended with SIGTERM (then killed)
// when the object goes.
class StackProcess {
public:
    StackProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                 const QString& directory);
    ~StackProcess();
    StackProcess(const StackProcess&) = delete;
    StackProcess& operator=(const StackProcess&) = delete;

    // Reads until the output holds the text; false when the process ends or the time is up.
    bool waitFor(const QString& text, int timeoutMs);
    QString output();
    // The port of the gRPC host's "is listening on: localhost:<port>" line; 0 before it.
    int reportedPort();
    // Sends the signal (SIGSTOP, SIGCONT, SIGKILL...) to the process.
    void signal(int number);
    // Waits until the process has ended; false when the time is up first.
    bool waitForEnd(int timeoutMs);
    // Whether the process is held by a stop signal (its state in /proc is "T").
    bool stopped();

private:
    QTemporaryFile log;
    qint64 logRead = 0;
    QProcess process;
    QString text;
};

// The simulator's hardware: its slots as a scenario text, or else as --slot values, and whether
// the analog board runs beside the adapters.
struct SimulatedHardware {
    QString scenario;
    bool analogBoard = false;
    QStringList slotValues{"A1=ph"};
    // The stand-in clock's line of its state ("TimeUSec=..."); empty: the real time.
    QString clock{};
    // korvane-probelinkd, korvane-sysgovd, korvane-ledgerd and the interface read the wall clock
    // through libfaketime from one offset file (ServiceStack::wallClockFile), which the stand-in's
    // set-time moves, as one system clock would; their steady clocks are untouched.
    bool movableWallClock = false;
};

// The instrument's services beside the interface: korvane-sim with a pH sensor, korvane-probelinkd
// on its adapters, korvane-sysgovd on a temporary root and, unless left out, korvane-ledgerd on a
// database of its own, when asked beside the master service's stand-in; each on a free loopback
// port.
class ServiceStack {
public:
    explicit ServiceStack(bool withLedgerd, SimulatedHardware hardware = SimulatedHardware());
    ~ServiceStack();

    // A stack made and started; while another test's services still hold the machine's
    // single-instance locks after start()'s own wait, a fresh stack is made and started again, for
    // up to four minutes. prepare runs on each fresh stack before its start. Null with the failing
    // program's output in why.
    static std::unique_ptr<ServiceStack> startWhenFree(QString& why, bool withLedgerd = true,
                                                       SimulatedHardware hardware = SimulatedHardware(),
                                                       const std::function<void(ServiceStack&)>& prepare = {});

    // A simulated stick below the USB base of the root, which korvane-ledgerd is told as its
    // storage root; before start. Its path.
    QString addStick(const QString& name = "stick1");
    // The files below the folder whose names end with the suffix, at any depth.
    static QStringList filesBelow(const QString& folder, const QString& suffix = {});
    // korvane-updater-sim on a free port with a signing key pair of this stack, whose public half
    // lies below the root where the interface reads it; after start. False with the reason in why.
    bool startUpdater(QString& why);
    // A package of a small image signed with that key, made by the packing script with its
    // default name into the folder; its path, or empty with the script's output in why.
    QString makeUpdatePackage(const QString& folder, const QString& version, QString& why);
    // The updater's record of the requests it took ("requests.jsonl").
    QString updaterRecord() const;
    // korvane-keystone-sim in place of the master service on a free port, recording what reaches
    // it, told to korvane-ledgerd; before start.
    void addMasterStandIn();
    // The stand-in's record of the calls that reached it, one JSON line each.
    QString masterRecord() const;
    // A variable korvane-ledgerd gets besides its own; before start.
    void addLedgerdEnvironment(const QString& name, const QString& value) { ledgerdExtra.append({name, value}); }
    // False with the failing program's output in why.
    bool start(QString& why);
    // The environment that points korvane-panelui at these services; once the updater runs, at
    // it too, with the root prefix for the USB base and the signing key.
    QProcessEnvironment paneluiEnvironment() const;
    StackProcess& sysgovd() { return *systemService; }
    StackProcess& ledgerd() { return *backend; }
    // korvane-probelinkd, which a test may hold (SIGSTOP) and let go on (SIGCONT): a stalled
    // sensor manager.
    StackProcess& probelinkd() { return *sensorManager; }
    // korvane-ledgerd's gRPC target, "127.0.0.1:<port>".
    QString ledgerdTarget() const { return QString("127.0.0.1:%1").arg(ledgerdPort); }
    QString sysgovdTarget() const { return QString("127.0.0.1:%1").arg(sysgovdPort); }
    // korvane-probelinkd's HTTP API, "http://127.0.0.1:<port>".
    QString sensorManagerUrl() const { return QString("http://127.0.0.1:%1").arg(httpPort); }
    // The root prefix of korvane-sysgovd; its stand-ins keep their state in "state/".
    QString root() const;
    // Ends korvane-ledgerd (SIGTERM); the restart keeps its port and database.
    void stopLedgerd();
    bool restartLedgerd(QString& why);
    // Ends korvane-ledgerd at once (SIGKILL), as a crash would, and starts it again on its port.
    bool killAndRestartLedgerd(QString& why);
    // Holds korvane-ledgerd (SIGSTOP) and lets it go on (SIGCONT): a stalled backend.
    void suspendLedgerd() { backend->signal(SIGSTOP); }
    void resumeLedgerd() { backend->signal(SIGCONT); }
    // The offset file of a movable wall clock: seconds from the true time, signed ("-3600").
    QString wallClockFile() const;
    // The name of korvane-ledgerd's database on the private cluster.
    QString database() const { return databaseName; }

private:
    bool seedPlatformRoot(QString& why);
    // The variables that put a process on the movable wall clock; none without one.
    QList<QPair<QString, QString>> wallClockEnvironment() const;
    bool startMasterStandIn(QString& why);
    // korvane-ledgerd on the port (0: a free one), told this stack's sensor manager.
    bool startLedgerd(int port, QString& why);

    bool withLedgerd;
    SimulatedHardware hardware;
    QList<QPair<QString, QString>> ledgerdExtra;
    QTemporaryDir dir;
    QString databaseName;
    int httpPort = 0;
    int sysgovdPort = 0;
    int ledgerdPort = 0;
    std::unique_ptr<StackProcess> simulator;
    std::unique_ptr<StackProcess> sensorManager;
    std::unique_ptr<StackProcess> systemService;
    std::unique_ptr<StackProcess> backend;
    std::unique_ptr<StackProcess> updater;
    int updaterPort = 0;
    std::unique_ptr<StackProcess> master;
    int masterPort = 0;
};
