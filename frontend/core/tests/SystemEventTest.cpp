// The system-event listener over a real notification stream and the controller's power button,
// orientation (kept on the instrument in a temporary root) and power-off call.
#include "frontend/clients/SystemServiceNotificationClient.h"
#include "frontend/core/services/LocalSettings.h"
#include "frontend/core/services/SystemEventController.h"
#include "frontend/core/services/SystemEventListener.h"
#include "frontend/core/tests/StderrCapture.h"
#include "korvane_core_system_power.grpc.pb.h"
#include "utils/AppPaths.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <grpcpp/grpcpp.h>

using proto::korvane::ds::systemservice::SystemEventNotification;

namespace {

// A system service on loopback: every stream sends two power-button presses and stays open
// until it is cancelled; PowerOff answers with the configured outcome.
class SystemService final : public grpc::korvane::systemservice::notification::SystemServiceNotification::Service,
                            public grpc::korvane::systemservice::power::SystemServicePower::Service {
public:
    SystemService() {
        grpc::ServerBuilder builder;
        // Port 0 asks the system for a free port, and BuildAndStart() writes the chosen number
        // into the member. target() is therefore usable once the constructor has finished.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        // Both generated bases derive from grpc::Service, so passing plain "this" would be
        // ambiguous; the casts pick one service for each registration.
        builder.RegisterService(
            static_cast<grpc::korvane::systemservice::notification::SystemServiceNotification::Service*>(this));
        builder.RegisterService(static_cast<grpc::korvane::systemservice::power::SystemServicePower::Service*>(this));
        server = builder.BuildAndStart();
    }
    // The deadline of now cancels calls still running. Without it, Shutdown would wait for a
    // stream that itself waits to be cancelled.
    ~SystemService() override { server->Shutdown(std::chrono::system_clock::now()); }

    std::string target() const { return "127.0.0.1:" + std::to_string(port); }

    grpc::Status SystemEventNotificationStream(grpc::ServerContext* context, const google::protobuf::Empty*,
                                               grpc::ServerWriter<SystemEventNotification>* writer) override {
        for (int ts = 1; ts <= 2; ++ts) {
            SystemEventNotification notification;
            notification.set_event(proto::korvane::ds::systemservice::kPowerButtonPressed);
            notification.set_ts(ts);
            writer->Write(notification);
        }
        // Keeps the stream open after the two presses, so the listener's end comes from its own
        // stop and not from the server closing. Cancellation is noticed within about 5 ms.
        while (!context->IsCancelled()) {
            QThread::msleep(5);
        }
        return grpc::Status::CANCELLED;
    }

    grpc::Status PowerOff(grpc::ServerContext*, const google::protobuf::Empty*,
                          proto::korvane::ds::status::RequestStatus* reply) override {
        // A refusal travels in the reply while the call itself returns OK, which keeps it apart
        // from a connection failure.
        reply->set_successfull(powerOffSucceeds);
        return grpc::Status::OK;
    }

    // Read on a server thread, so tests set it before they send the request.
    bool powerOffSucceeds = true;

private:
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

// The instrument's file tree below a temporary root.
korvane::utils::Platform instrumentIn(const QTemporaryDir& root) {
    korvane::utils::Platform platform;
    platform.targetHardware = true;
    // Both paths lie below the temporary root, so settings written by a test vanish with the
    // directory and do not reach the machine's own files.
    platform.rootPrefix = root.path();
    platform.homeDirectory = root.path() + "/home";
    return platform;
}

}  // namespace

// Every test builds its own controller, so neither the button flag nor the angle carries over from
// one test to the next.
class SystemEventTest : public QObject {
    Q_OBJECT

private slots:
    void streamedPressesSetTheFlagOnceUntilReset() {
        SystemService service;
        SystemEventController controller(nullptr, korvane::utils::Platform{}, service.target());
        QSignalSpy changed(&controller, &SystemEventController::is_power_button_pressedChanged);
        QThread thread;
        // Created without a parent, because Qt does not move an object that has one to another
        // thread. Nothing else owns it; the connection to finished deletes it.
        auto* listener =
            new SystemEventListener(nullptr, std::make_shared<SystemServiceNotificationClient>(service.target()));
        listener->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, listener, &QObject::deleteLater);
        // The controller stays in the test's thread, so these deliveries are queued and need the
        // event loop that the QTRY macros run.
        QObject::connect(listener, &SystemEventListener::systemEventReceived, &controller,
                         &SystemEventController::systemEventReceivedX);
        QSemaphore ended;
        // startListening() occupies the listener's thread while the stream is open, and the
        // semaphore reports its return. With the listener as context object, the lambda runs in
        // that thread.
        QObject::connect(&thread, &QThread::started, listener, [listener, &ended] {
            listener->startListening();
            ended.release();
        });
        // Attached before the thread starts, so that no press can arrive uncounted.
        QSignalSpy received(listener, &SystemEventListener::systemEventReceived);
        thread.start();
        QTRY_COMPARE(received.size(), 2);
        QTRY_VERIFY(controller.is_power_button_pressed());
        // Delivers a second press that may still be queued. The count of 1 then shows that a press
        // with the flag already set emits no further change.
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);

        // Called directly from the test's thread: the listener's own thread is busy in
        // startListening() and could not process a queued call.
        listener->stopListening();
        QVERIFY(ended.tryAcquire(1, 5000));
        thread.quit();
        QVERIFY(thread.wait(5000));

        controller.reset_is_power_button_pressed();
        QVERIFY(!controller.is_power_button_pressed());
        // One change from the first press and one from the reset.
        QCOMPARE(changed.size(), 2);
    }

    void aNullEventIsLoggedAndIgnored() {
        SystemEventController controller(nullptr, korvane::utils::Platform{});
        StderrCapture capture;
        controller.systemEventReceivedX({});
        QVERIFY(capture.lines().filter("SystemEventController::systemEventReceivedX: event is null").size() == 1);
        QVERIFY(!controller.is_power_button_pressed());
    }

    void orientationTogglesAndTurnsTheWindow() {
        SystemEventController controller(nullptr, korvane::utils::Platform{});
        QQuickWindow window;
        controller.setMainWindow(&window);
        QSignalSpy changed(&controller, &SystemEventController::display_orientation_angle_Changed);
        controller.toggleDisplayOrientation();
        QCOMPARE(controller.display_orientation_angle(), 180);
        QCOMPARE(window.contentItem()->rotation(), 180.0);
        controller.toggleDisplayOrientation();
        QCOMPARE(controller.display_orientation_angle(), 0);
        controller.set_display_orientation_angle(90);
        controller.set_display_orientation_angle(90);
        // Changes to 180, to 0 and to 90 make three; setting 90 again adds none.
        QCOMPARE(changed.size(), 3);
        controller.toggleDisplayOrientation();
        // The toggle is no half turn added to the angle: from 90 it goes to 0, not to 270.
        QCOMPARE(controller.display_orientation_angle(), 0);
    }

    void offTheInstrumentNothingIsReadOrWritten() {
        QTemporaryDir root;
        korvane::utils::Platform platform = instrumentIn(root);
        QDir().mkpath(AppPaths::getProductLocalAppConfigDirectory(platform));
        const QString file = korvane::localSettingsFilePath(platform);
        // The temporary QSettings object writes its file when it is destroyed at the end of the
        // statement, so the value is on disk before the controller is built.
        QSettings(file, QSettings::IniFormat).setValue(SystemEventController::ORIENTATION_KEY, 180);
        // Changed only after the file was written at the instrument's path, so a readable value of
        // 180 exists that the controller has to leave alone.
        platform.targetHardware = false;
        SystemEventController controller(nullptr, platform);
        QCOMPARE(controller.display_orientation_angle(), 0);
        controller.toggleDisplayOrientation();
        // Two toggles end at 0. After a single one, a forbidden write would have stored 180, the
        // value already in the file, and the check below could not have noticed it.
        controller.toggleDisplayOrientation();
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(SystemEventController::ORIENTATION_KEY).toInt(), 180);
        QVERIFY(!QFile::exists(korvane::localSettingsFilePath(platform)));
    }

    void restoredOnTheInstrument_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("warned");
        QTest::newRow("upside down") << QVariant(180) << 180 << false;
        QTest::newRow("no key") << QVariant() << 0 << false;
        // 90 can be set at run time, but as a stored value it is rejected with a warning and
        // replaced by 0.
        QTest::newRow("another angle") << QVariant(90) << 0 << true;
        QTest::newRow("not a number") << QVariant("left") << 0 << true;
    }

    void restoredOnTheInstrument() {
        QFETCH(QVariant, stored);
        QFETCH(int, angle);
        QFETCH(bool, warned);
        QTemporaryDir root;
        const korvane::utils::Platform platform = instrumentIn(root);
        QDir().mkpath(AppPaths::getProductLocalAppConfigDirectory(platform));
        const QString file = korvane::localSettingsFilePath(platform);
        // The invalid QVariant of the "no key" row means that nothing is stored; that case falls
        // back to 0 without a warning.
        if (stored.isValid()) {
            QSettings(file, QSettings::IniFormat).setValue(SystemEventController::ORIENTATION_KEY, stored);
        }
        // Begins before the constructor, since that is where the settings are read and the warning
        // is logged.
        StderrCapture capture;
        SystemEventController controller(nullptr, platform);
        const QStringList lines = capture.lines();
        QCOMPARE(controller.display_orientation_angle(), angle);
        QCOMPARE(lines.filter("Error: Invalid display orientation angle in settings file.").size(), warned ? 1 : 0);
        // The file holds the angle in use right after construction, so a missing or rejected value
        // has been replaced by 0 there too.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(SystemEventController::ORIENTATION_KEY), QVariant(angle));

        controller.toggleDisplayOrientation();
        // A stored 180 becomes 0 after one toggle and a stored 0 becomes 180, which 180 - angle
        // covers for both.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(SystemEventController::ORIENTATION_KEY).toInt(),
                 180 - angle);
    }

    void powerOff_data() {
        QTest::addColumn<int>("service");  // 0 down, 1 refusing, 2 accepting
        QTest::addColumn<QString>("line");
        QTest::newRow("accepted") << 2 << "Power off command sent successfully.";
        QTest::newRow("refused") << 1 << "Error: Power off command failed.";
        QTest::newRow("service down") << 0 << "Error: Power off command failed.";
    }

    void powerOff() {
        QFETCH(int, service);
        QFETCH(QString, line);
        // Stays in use when service is 0: no test server is started, and the call has to fail on
        // the connection.
        std::string target = "127.0.0.1:1";
        std::unique_ptr<SystemService> system;
        if (service > 0) {
            system = std::make_unique<SystemService>();
            // Row value 2 accepts and 1 refuses. It is set before the controller that sends the
            // request exists.
            system->powerOffSucceeds = service == 2;
            target = system->target();
        }
        SystemEventController controller(nullptr, korvane::utils::Platform{}, target);
        controller.set_is_power_button_pressed(true);
        StderrCapture capture;
        controller.request_poweroff();
        QCOMPARE(capture.lines().filter(line).size(), 1);
        // The flag set above survives accepted, refused and failed requests alike;
        // request_poweroff() does not reset it.
        QVERIFY(controller.is_power_button_pressed());
    }
};

// A GUI application is needed here because one test creates a QQuickWindow.
QTEST_MAIN(SystemEventTest)
#include "SystemEventTest.moc"
