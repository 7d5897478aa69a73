#include "EndtestCliApplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

#include "Helper.h"
#include "ProdLogbook.h"
#include "ProdLogbookDefaults.h"
#include "RunRecord.h"
#include "logging/Logger.h"
#include "utils/ProtoJsonReader.h"
#include "utils/TargetHardware.h"

namespace korvane::tools::prod {

namespace {
using Clock = std::chrono::steady_clock;


std::int64_t elapsedMs(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000000;
}

void logStatus(const std::string& text) { logging::Logger::instance().information("Command_Status: " + text); }

CmdExeStatus readReply(const std::string& command, const std::string& reply) {
    CmdExeStatus status;
    // A valid reply with one more member still counts.
    if (korvane::utils::readProtoJson(reply, status, korvane::utils::UnknownFields::Ignore)) return status;
    return Helper::CreateErrorStatus(command, "reply not readable");
}
}  // namespace

EndtestCliApplication::EndtestCliApplication(std::shared_ptr<BaseCmdHandlerFactory> factory, const QString& name,
                                             const QString& version, const QString& description,
                                             std::string_view logDirectory, const QString& commandHelp)
    : EndtestBaseApplication(name, version, description, commandHelp),
      factory(std::move(factory)),
      logDirectory(logDirectory) {}

void EndtestCliApplication::initializeLog() {
    const std::string directory =
        utils::isTargetHardware() ? logDirectory + "/" : QDir::homePath().toStdString() + "/";
    logging::Logger::instance().initialize(GetName().toStdString(), directory, false, 8, 6, "4 M", "32",
                                           directory, "");
}

int EndtestCliApplication::run(int argc, char** argv) {
    QCoreApplication::setApplicationName(GetName());
    QCoreApplication::setApplicationVersion(GetVersion());
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setApplicationDescription(GetDescription());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption("l", "list all integrated commands."));
    parser.addOption(QCommandLineOption(
        "detail", "print how the command ran (stdout, stderr, exit code, duration, origin) as one JSON object "
                  "instead of its reply."));
    parser.addPositionalArgument("command", "Command to execute along wih the arguments (if required). e.g. " +
                                                QCoreApplication::applicationFilePath() +
                                                " SET_SERIAL <serial_number>");
    parser.process(application);

    if (parser.isSet("l")) {
        for (const auto text : factory->GetHelpTexts()) Helper::PrintLine(std::string(text));
        for (const auto& line : factory->GetImportedCommandLines()) Helper::PrintLine(line);
        return 0;
    }
    initializeLog();
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        Helper::PrintCommandStatus(Helper::CreateErrorStatus("", "No command specified"));
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < positional.size(); ++i) args.push_back(positional[i].toStdString());
    return runCommand(positional.front().toStdString(), args, parser.isSet("detail"));
}

int EndtestCliApplication::runCommand(const std::string& command, const std::vector<std::string>& args,
                                      bool detail) {
    const auto start = Clock::now();
    try {
        std::shared_ptr<BaseCmdHandler> handler = factory->CreateCmdHandler(command);
        const std::string reply = handler->Execute(args);
        const bool confidentialReply = handler->HasConfidentialReply();
        const std::string logged = confidentialReply ? MaskConfidentialReply(reply) : reply;
        if (detail) {
            const std::optional<ExternalRunRecord> lastRun = handler->GetLastRun();
            const ExternalRunRecord run = lastRun ? *lastRun : ExternalRunRecord{reply, "", 0, false, elapsedMs(start)};
            Helper::PrintLine(FormatRunDetail(command, args, handler->GetOrigin(), run));
            logStatus(logged);
        } else {
            Helper::PrintLine(reply);
            logStatus(logged);
        }
        WriteLogbookEntry(command, args, reply, start, handler->HasConfidentialArguments(), confidentialReply);
        return 0;
    } catch (const std::exception& error) {
        const std::string status = Helper::ToJson(Helper::CreateErrorStatus(command, error.what()));
        if (detail) {
            Helper::PrintLine(FormatRunDetail(command, args, CommandOrigin{"none", "", ""},
                                              ExternalRunRecord{status, "", 0, false, 0}));
            logStatus(status);
        } else {
            Helper::PrintCommandStatus(status);
        }
        WriteLogbookEntry(command, args, status, start, false, false);
        return 1;
    }
}

void EndtestCliApplication::WriteLogbookEntry(const std::string& command, const std::vector<std::string>& args,
                                              const std::string& reply, Clock::time_point start,
                                              bool confidentialArgs, bool confidentialReply) {
    if (command.size() >= ASYNC_STATUS_PREFIX.size() && command.compare(0, ASYNC_STATUS_PREFIX.size(), ASYNC_STATUS_PREFIX) == 0) {
        return;
    }
    auto& log = logging::Logger::instance();
    try {
        const CmdExeStatus status = readReply(command, reply);
        const std::int64_t duration = elapsedMs(start);
        LogbookRecord record = BuildLogbookRecord(command, args, status, duration, confidentialArgs, ReadLogbookVia(),
                                                  confidentialReply, ReadLogbookCaller());
        if (const auto imported =
                Helper::FindImportedCommand(EndtestCmdHandlerFactory::ImportedDirectory(), command)) {
            const auto digest = Helper::FileSha256Hex(imported->program);
            record.fields.emplace_back("imported", digest ? digest->substr(0, 12) : "unreadable");
        }
        const ProdLogbook logbook(Helper::RootedPath(PROD_LOGBOOK_PATH), PROD_LOGBOOK_ROTATION_BYTES,
                                  PROD_LOGBOOK_LOCK_TIMEOUT_MS);
        if (!logbook.Append(record)) {
            log.warning(command + ": production logbook not written (" + logbook.path() + ")");
        }
    } catch (const std::exception& error) {
        log.warning(command + ": production logbook not written: " + error.what());
    } catch (...) {
        log.warning(command + ": production logbook not written");
    }
}

}  // namespace korvane::tools::prod
