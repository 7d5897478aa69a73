/*
 * Tests the start, status and stop words of asynchronous commands by running the tool against a
 * planted command, SLOW, that waits for a file. A test starts SLOW, lets it end through finish()
 * or the stop word, and polls the status word until the unit reaches the expected state. Files
 * under platform-state steer the systemd calls and record them.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "FactoryProbeFixture.h"
#include "LogbookParser.h"
#include "LogbookReader.h"
#include "ProcessTree.h"

namespace {

// Plants SLOW before each test and stops its unit afterwards. The release file is the switch
// between the test and the background run: while it is missing, SLOW keeps waiting.
class AsyncCommand : public FactoryProbeFixture {
protected:
    void SetUp() override {
        FactoryProbeFixture::SetUp();
        release = root() + "/release";
        // Runs until the test releases it, then answers with the text of the release file, or
        // stops the tool that runs it (which then fails its unit).
        plantCommand("SLOW", "while [ ! -f " + release + " ]; do sleep 0.02; done\nif [ -f " + release +
                                 ".kill ]; then kill -TERM $PPID; exec sleep 5; fi\ncat " + release);
    }
    // Runs the tool once and parses what it printed. Output that is no JSON object gives an empty
    // object, so the comparisons with expected texts fail instead of crashing.
    QJsonObject json(const QStringList& arguments) const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(probe(arguments).out)).object();
    }
    QJsonObject asyncStatus() const { return json({"X_ASYNC_STATUS_SLOW"}).value("result_any").toObject(); }
    void finish(const std::string& reply, bool fail = false) const {
        // The .kill file must exist before the release file, because the script looks for it just
        // once, right after the release file has appeared.
        if (fail) QFile(QString::fromStdString(release + ".kill")).open(QIODevice::WriteOnly);
        QFile file(QString::fromStdString(release));
        file.open(QIODevice::WriteOnly);
        file.write(reply.c_str());
    }
    // Polls up to 250 times with 20 ms between, so the pauses alone allow 5 seconds; the runs of
    // the tool come on top.
    bool waitForProcess(const QString& state) const {
        for (int i = 0; i < 250; ++i) {
            if (asyncStatus().value("async_process_status").toString() == state) return true;
            QThread::msleep(20);
        }
        return false;
    }
    void TearDown() override {
        // Without this stop, a test that never called finish() would leave SLOW looping in the
        // background.
        probe({"X_ASYNC_STOP_SLOW"});
        FactoryProbeFixture::TearDown();
    }
    std::string release;
};

const char* const kSlowReply = "{\"id\":\"SLOW\",\"cmd_execution_status\":\"SUCCESSFUL\",\"cmd_result\":\"PASSED\"}";

}  // namespace

TEST_F(AsyncCommand, NeverStartedIsInactiveWithAnUnknownStatus) {
    const QJsonObject status = asyncStatus();
    EXPECT_EQ(status.value("async_process_status").toString().toStdString(), "inactive");
    EXPECT_EQ(status.value("cmd_status").toObject().value("cmd_execution_status").toString().toStdString(), "UNKNOWN");
    EXPECT_EQ(status.value("cmd_status").toObject().value("id").toString().toStdString(), "SLOW");
    // The raw text is absent here, while a unit that was started has it, if only as an empty
    // string.
    EXPECT_FALSE(status.contains("cmd_status_raw"));
    // systemd refuses to stop a unit that was never loaded; that is no failure of the stop word.
    QFile answer(QString::fromStdString(root() + "/platform-state/systemctl-stop.exit"));
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
    // With 5 in this file the stop word still succeeds; StopOrResetThatFailsIsReported writes 1
    // and expects an error.
    answer.write("5");
    answer.close();
    EXPECT_EQ(json({"X_ASYNC_STOP_SLOW"}).value("cmd_execution_status").toString().toStdString(), "SUCCESSFUL");
    answer.remove();
    EXPECT_TRUE(json({"X_ASYNC_START_NOT_THERE"}).value("debug_info").toString().toStdString() == "Unsupported command");
}

TEST_F(AsyncCommand, StartRunsInTheBackgroundAndStatusFollowsTheUnit) {
    // The last argument holds a space, and the logbook check below expects it in the joined args.
    const QJsonObject started = json({"X_ASYNC_START_SLOW", "60", "a b"});
    EXPECT_EQ(started.value("cmd_result").toString().toStdString(), "ASYNC_STARTED");
    EXPECT_EQ(started.value("id").toString().toStdString(), "X_ASYNC_START_SLOW");
    QJsonObject status = asyncStatus();
    EXPECT_EQ(status.value("async_process_status").toString().toStdString(), "active");
    // The reply is still empty because SLOW has printed nothing yet.
    EXPECT_EQ(status.value("cmd_status_raw").toString().toStdString(), "");
    // A second start is refused while the unit is active, but it still leaves its own logbook
    // line.
    EXPECT_EQ(json({"X_ASYNC_START_SLOW"}).value("debug_info").toString().toStdString(), "already running");
    finish(kSlowReply);
    ASSERT_TRUE(waitForProcess("inactive"));
    status = asyncStatus();
    EXPECT_EQ(status.value("cmd_status").toObject().value("cmd_result").toString().toStdString(), "PASSED");
    // The background run logged itself with via=async; status polls left no line.
    std::vector<std::string> actions;
    for (const auto& line : logbookLines()) {
        const auto parsed = korvane::tools::prod::ParseLogbookLine(line);
        actions.push_back(parsed.action);
        if (parsed.action == "SLOW") {
            EXPECT_NE(line.find(" args=\"60 a b\""), std::string::npos) << line;
            EXPECT_NE(line.find(" via=async"), std::string::npos) << line;
        }
    }
    // SLOW comes last since its line is written when the run ends, after both start words were
    // logged.
    EXPECT_EQ(actions, (std::vector<std::string>{"X_ASYNC_START_SLOW", "X_ASYNC_START_SLOW", "SLOW"}));
    const auto calls = korvane::tools::prod::ReadNonEmptyLines(root() + "/platform-state/systemd-run.calls");
    // One call for two start words shows that the refused start launched no unit.
    ASSERT_EQ(calls.size(), 1u);
    // The recorded arguments are separated by tabs. The comparison stops at the first -p, so the
    // unit properties after it are not pinned here. The variable passed with -E is what makes the
    // background run log via=async.
    EXPECT_EQ(calls[0].substr(0, calls[0].find("\t-p")),
              "-u\tX_ASYNC_SYSTEMD_UNIT_SLOW\t--no-ask-password\t-E\tKVN_PROD_LOGBOOK_VIA=async");
}

// A background run's reply that does not read (here one on which protobuf's own reader would fail
// its fatal check) is shown raw beside the unknown status, by a status word that answers.
TEST_F(AsyncCommand, AReplyThatDoesNotReadIsShownRaw) {
    const std::string reply = R"({"id":"SLOW","result_any":{"@type":"type.googleapis.com/google.protobuf.Int32Value","value":1,"b":2}})";
    ASSERT_EQ(json({"X_ASYNC_START_SLOW"}).value("cmd_result").toString().toStdString(), "ASYNC_STARTED");
    finish(reply);
    ASSERT_TRUE(waitForProcess("inactive"));
    const QJsonObject status = asyncStatus();
    // The release file has no line end; the newline comes from the background tool, which prints
    // one after the trimmed reply.
    EXPECT_EQ(status.value("cmd_status_raw").toString().toStdString(), reply + "\n");
    EXPECT_EQ(status.value("cmd_status").toObject().value("id").toString().toStdString(), "SLOW");
    EXPECT_EQ(status.value("cmd_status").toObject().value("cmd_execution_status").toString().toStdString(), "UNKNOWN");
}

TEST_F(AsyncCommand, FailedRunBlocksStartsUntilStopResetsIt) {
    ASSERT_EQ(json({"X_ASYNC_START_SLOW"}).value("cmd_result").toString().toStdString(), "ASYNC_STARTED");
    // The script now sends SIGTERM to the tool that runs it, so the unit fails and no reply is
    // written.
    finish("", true);
    ASSERT_TRUE(waitForProcess("failed"));
    EXPECT_EQ(asyncStatus().value("cmd_status_raw").toString().toStdString(), "");
    EXPECT_EQ(json({"X_ASYNC_START_SLOW"}).value("debug_info").toString().toStdString(),
              "previous run failed; call X_ASYNC_STOP_SLOW first");
    EXPECT_EQ(json({"X_ASYNC_STOP_SLOW"}).value("cmd_execution_status").toString().toStdString(), "SUCCESSFUL");
    EXPECT_EQ(asyncStatus().value("async_process_status").toString().toStdString(), "inactive");
    // Both files must go before the next start, or the new run would end at once instead of
    // waiting.
    QFile::remove(QString::fromStdString(release));
    QFile::remove(QString::fromStdString(release + ".kill"));
    EXPECT_EQ(json({"X_ASYNC_START_SLOW"}).value("cmd_result").toString().toStdString(), "ASYNC_STARTED");
}

// Stopping and resetting are separate steps with separate messages, so each is made to fail in
// turn.
TEST_F(AsyncCommand, StopOrResetThatFailsIsReported) {
    ASSERT_EQ(json({"X_ASYNC_START_SLOW"}).value("cmd_result").toString().toStdString(), "ASYNC_STARTED");
    QFile answer(QString::fromStdString(root() + "/platform-state/systemctl-stop.exit"));
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
    answer.write("1");
    answer.close();
    QJsonObject stopped = json({"X_ASYNC_STOP_SLOW"});
    EXPECT_EQ(stopped.value("cmd_execution_status").toString().toStdString(), "ERROR");
    EXPECT_EQ(stopped.value("debug_info").toString().toStdString(), "failed to stop X_ASYNC_SYSTEMD_UNIT_SLOW");
    answer.remove();
    // The refused stop has left SLOW running, so it can still be brought to the failed state,
    // which the reset step needs.
    finish("", true);
    ASSERT_TRUE(waitForProcess("failed"));
    QFile reset(QString::fromStdString(root() + "/platform-state/systemctl-reset-failed.exit"));
    ASSERT_TRUE(reset.open(QIODevice::WriteOnly));
    reset.write("1");
    reset.close();
    stopped = json({"X_ASYNC_STOP_SLOW"});
    EXPECT_EQ(stopped.value("debug_info").toString().toStdString(), "failed to reset X_ASYNC_SYSTEMD_UNIT_SLOW");
    // Removed so that the stop in TearDown can reset the unit.
    reset.remove();
}

TEST_F(AsyncCommand, StopEndsTheBackgroundRun) {
    ASSERT_EQ(json({"X_ASYNC_START_SLOW"}).value("cmd_result").toString().toStdString(), "ASYNC_STARTED");
    // The pid is read while the unit runs, so that the last check can look at the process itself
    // and not just at the reported state.
    const auto pid = korvane::tools::prod::ReadFirstLine(root() + "/platform-state/units/X_ASYNC_SYSTEMD_UNIT_SLOW.pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(json({"X_ASYNC_STOP_SLOW"}).value("cmd_execution_status").toString().toStdString(), "SUCCESSFUL");
    EXPECT_EQ(asyncStatus().value("async_process_status").toString().toStdString(), "inactive");
    EXPECT_FALSE(korvane::tools::prod::IsProcessAlive(std::stoi(pid)));
}
