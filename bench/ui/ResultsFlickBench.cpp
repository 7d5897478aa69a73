// A flick through the results history's page of 100 rows against a bare ListView of 100 text rows
// of the same size, in one run under Xvfb with the software back-end: the list moved from its top
// to its end a flick's step at a time, each step timed until its frame is drawn. The history
// shows a real results controller's page over a loopback service. Five alternated rounds a side,
// each one pass whose figure is the median of its steps.
#include "AlternatedRounds.h"
#include "LoopbackListing.h"
#include "frontend/app/QmlRegistration.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/results/ResultsController.h"
#include "korvane_measurementresults_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ms = proto::korvane::ds::measurement;

namespace {

// Shared by the service's page, the bare list's model and the check on the loaded history, so both
// sides always scroll the same number of rows.
constexpr int kRows = 100;
constexpr int kRounds = 5;
constexpr qreal kStep = 24;  // pixels a flick moves the list in one frame

// Answers without looking at the filters: every listing is the same page of ids "0" to "99", and
// every id gets a record made up on the spot. It holds no state, so calls that arrive in parallel
// need no lock.
class PageOfResults final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    grpc::Status GetFilterMeasurementResult(grpc::ServerContext*, const ms::ResultFilters*,
                                            ms::UniqueRsultsListResponse* reply) override {
        reply->mutable_status()->set_successfull(true);
        for (int i = 0; i < kRows; ++i) reply->add_uniqueresult()->set_uuid(std::to_string(i));
        // The total equals the page, so the listing announces nothing beyond these rows.
        reply->set_total_count(kRows);
        return grpc::Status::OK;
    }
    grpc::Status GetASpecificMeasurementResult(grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                               ms::MeasurementResultsResponse* reply) override {
        auto* record = reply->mutable_measurementresults();
        record->mutable_header()->set_itemuuid(request->uuid());
        record->mutable_header()->set_createdatts("2026-03-07T10:11:12+00:00");
        record->set_username("admin1");
        record->set_methodname("general measurement");
        // The only visible text that differs from row to row: uuid "42" gives "River-42", the same
        // text the bare list builds from its index.
        record->set_sample_id("River-" + request->uuid());
        auto* value = record->add_result();
        value->set_measuredvalue("7.01");
        value->set_measuredunit("pH");
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
};

// Replaces the process with xvfb-run, which starts this same program again with DISPLAY set; the
// second pass through here then returns at once. It has to run before the application object
// exists, because that is what connects to the display.
void ensureXServer(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return;
    std::vector<char*> arguments{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1280x800x24")};
    // Starts at argv[0], since xvfb-run needs the program's own path as the command to run.
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    execvp("xvfb-run", arguments.data());
    // Reached only when execvp fails, as a successful call does not return.
    std::perror("xvfb-run");
    std::exit(1);
}

// Blocks until the window has swapped a frame, or for 2 seconds at most, so a window that never
// draws yields a very slow sample instead of a hang.
void waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    // Requests a frame even when nothing in the scene has changed; without it a wait on an idle
    // window would run into the timeout.
    window.update();
    loop.exec();
}

// Every step's time from moving the list to its frame, in one pass from top to end.
std::vector<double> flickThrough(QQuickWindow& window, QQuickItem& list) {
    std::vector<double> samples;
    // The largest contentY that still fills the view. For example, 100 rows of 52 px in a view 400
    // px high give 5200 - 400 = 4800, hence 4800 / 24 = 200 steps.
    const qreal end = list.property("contentHeight").toReal() - list.height();
    {
        // The previous round left the list at its end. The jump back to the top gets its own frame
        // before any timer starts, so its cost stays out of the samples.
        list.setProperty("contentY", 0);
        waitForFrame(window);
        // Starts one step down because position 0 is already on screen, so each assignment really
        // moves the list. The pass stops at the last whole step: with an end of 4810 it finishes
        // at 4800.
        for (qreal y = kStep; y <= end; y += kStep) {
            QElapsedTimer timer;
            timer.start();
            list.setProperty("contentY", y);
            waitForFrame(window);
            samples.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    return samples;
}

// Needs at least one value. With an even count it takes the upper of the two middle values, so 1,
// 2, 3, 4 gives 3. The vector is a copy because nth_element reorders it.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Returns the window created by this call, or null if the QML failed or its root is not a window.
// The engine keeps the window and owns it.
QQuickWindow* load(QQmlApplicationEngine& engine, const QByteArray& qml) {
    const int before = engine.rootObjects().size();
    engine.loadData(qml);
    // The engine keeps the roots of earlier loads, so without this comparison a failed second load
    // would hand back the history window as if it were the bare one.
    if (engine.rootObjects().size() == before) return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().last());
}

}  // namespace

int main(int argc, char** argv) {
    ensureXServer(argc, argv);
    // Must be set before the first window is created, since Qt Quick picks its back-end then.
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    namespace registration = korvane::frontend::app::registration;
    // Types, constants and context properties are all put in place before the first load, because
    // the QML resolves its imports as it loads.
    CoreControllerModule module;
    TextEditController textEdit(nullptr, TextEditController::KeyboardLayout::Qwerty);
    SelectionController selection;
    KeyEmitterController keyEmitter;
    registration::registerStyleAndKitTypes();
    module.registerModule("Korvane.Core", 1, 0)->setTextEdit(&textEdit).setSelection(&selection).setKeyEmitter(&keyEmitter);
    module.initializeControllers();
    registration::registerSensorQmlTypes();
    registration::registerAppConstants();

    // Service, server, controller and engine are declared in order of dependence. Destruction runs
    // backwards, so the QML goes before the controller it refers to, and the server before the
    // service it calls.
    PageOfResults service;
    const korvane::bench::LoopbackServer server(service);
    ResultsController controller(nullptr, nullptr, nullptr, nullptr, nullptr, server.target());

    QQmlApplicationEngine engine;
    registration::publishSensorContextProperties(*engine.rootContext());
    registration::publishRootContextProperties(*engine.rootContext(), {});
    // Both names lead to the same controller; a context property does not take ownership of it.
    engine.rootContext()->setContextProperty("_results", &controller);
    engine.rootContext()->setContextProperty("_resultHistory", &controller);

    QQuickWindow* history = load(engine, "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport \"qrc:/tessaro/qml\"\n"
                                         "Window { width: 1024; height: 600; visible: true\n"
                                         "  MeasurementHistoryView { anchors.fill: parent } }");
    if (!history) {
        std::fprintf(stderr, "the results history did not load\n");
        return 1;
    }
    // The spy is connected before the filter is called, so a signal sent during the call is
    // counted too. The wait below is then skipped, as it would look for a further signal.
    QSignalSpy shown(&controller, &ResultsController::newListModelDataChanged);
    controller.filterListByDate(QVariantMap{{"startDate", "1.1.2024"}, {"endDate", "31.12.2026"}});
    if (shown.isEmpty()) shown.wait(60000);
    auto* historyList = history->findChild<QQuickItem*>("historyList");
    waitForFrame(*history);
    waitForFrame(*history);
    // Checks the model and the view separately: rows may have reached the controller without the
    // list showing them, and a shorter list would make the comparison meaningless.
    if (!historyList || controller.results()->rowCount() != kRows ||
        historyList->property("count").toInt() != kRows) {
        std::fprintf(stderr, "the history did not show a page of %d rows (model %d, list %d)\n", kRows,
                     controller.results()->rowCount(), historyList ? historyList->property("count").toInt() : -1);
        return 1;
    }
    // Taken from the laid-out history and written into the bare list's QML, so both sides have the
    // same visible area and draw about as many rows per frame.
    const QSizeF size = historyList->size();
    history->hide();

    // The bare list: the same rows' height and the same visible area.
    QQuickWindow* bare = load(engine, QString("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                              "Window { width: 1024; height: 600; visible: true\n"
                                              "  ListView { objectName: \"bareList\"; width: %1; height: %2; clip: true\n"
                                              "    model: %3\n"
                                              "    delegate: Text { width: ListView.view.width; height: 52; "
                                              "verticalAlignment: Text.AlignVCenter; text: \"River-\" + index } } }")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(kRows)
                                          .toUtf8());
    auto* bareList = bare ? bare->findChild<QQuickItem*>("bareList") : nullptr;
    if (!bareList) {
        std::fprintf(stderr, "the bare list did not load\n");
        return 1;
    }
    bare->hide();
    // Each side's window is shown for its round only.
    const auto pass = [](QQuickWindow& window, QQuickItem& list) {
        // The captures refer to the window and the list themselves, not to the parameters of the
        // outer lambda, so the closure stays valid after that lambda returns, as long as the
        // engine lives.
        return [&window, &list] {
            window.show();
            // The first frames after showing a window are waited out here, before the pass begins
            // its timing.
            waitForFrame(window);
            waitForFrame(window);
            const double ms = median(flickThrough(window, list));
            window.hide();
            return ms;
        };
    };
    std::printf("flick steps of %g px, Xvfb, software back-end\n", kStep);
    korvane::bench::alternatedRounds("flick through 100 rows of the history against a bare list", kRounds,
                                     pass(*history, *historyList), pass(*bare, *bareList),
                                     korvane::bench::ratioAtMost(1.5));
    return 0;
}
