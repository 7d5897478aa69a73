#include "VEX_HttpServer/TpnLogger.h"

#include <Poco/AsyncChannel.h>
#include <Poco/AutoPtr.h>
#include <Poco/ConsoleChannel.h>
#include <Poco/File.h>
#include <Poco/FileChannel.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <Poco/Path.h>
#include <Poco/PatternFormatter.h>
#include <Poco/SplitterChannel.h>

#include <iostream>

TpnLogger& TpnLogger::getInstance() {
    static TpnLogger instance;
    return instance;
}

TpnLogger::~TpnLogger() {
    Shutdown();
    std::cout << "Logger destroyed\n" << std::flush;
}

void TpnLogger::InitializeLogger(const std::string& name, const std::string& logDirectory, bool console) {
    std::lock_guard<std::mutex> lock(mutex);
    if (initialised) return;
    Poco::Path path(logDirectory);
    path.makeDirectory();
    Poco::File(path).createDirectories();
    path.setFileName(name);
    path.setExtension("log");

    Poco::AutoPtr<Poco::PatternFormatter> formatter(
        new Poco::PatternFormatter("[%Y-%m-%d %H:%M:%S.%c][%I][%q] %t"));
    Poco::AutoPtr<Poco::FileChannel> file(new Poco::FileChannel);
    file->setProperty("path", path.toString());
    file->setProperty("rotation", "10 M");
    file->setProperty("archive", "timestamp");
    file->setProperty("times", "local");
    file->setProperty("compress", "true");
    file->setProperty("purgeAge", "1 weeks");
    file->setProperty("purgeCount", "20");
    file->open();
    Poco::AutoPtr<Poco::FormattingChannel> fileOutput(new Poco::FormattingChannel(formatter, file));

    Poco::AutoPtr<Poco::SplitterChannel> splitter(new Poco::SplitterChannel);
    splitter->addChannel(fileOutput);
    if (console) {
        Poco::AutoPtr<Poco::ConsoleChannel> stdoutChannel(new Poco::ConsoleChannel(std::cout));
        Poco::AutoPtr<Poco::FormattingChannel> consoleOutput(new Poco::FormattingChannel(formatter, stdoutChannel));
        splitter->addChannel(consoleOutput);
    }
    Poco::AutoPtr<Poco::AsyncChannel> async(new Poco::AsyncChannel(splitter));
    Poco::Logger::root().setChannel(async);
    Poco::Logger::root().setLevel(Poco::Message::PRIO_TRACE);
    logger = &Poco::Logger::get("TpnLogger");
    initialised = true;
}

bool TpnLogger::isInitialized() {
    std::lock_guard<std::mutex> lock(mutex);
    return initialised;
}

void TpnLogger::log(int priority, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!initialised || !logger) return;
    if (priority < 1 || priority > 8) priority = Poco::Message::PRIO_INFORMATION;
    if (logger->getLevel() >= priority && logger->getChannel())
        logger->getChannel()->log(Poco::Message(logger->name(), text, static_cast<Poco::Message::Priority>(priority)));
}

void TpnLogger::Shutdown() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!initialised) return;
    if (logger && logger->getLevel() >= Poco::Message::PRIO_INFORMATION && logger->getChannel())
        logger->getChannel()->log(
            Poco::Message(logger->name(), "Logger shutting down...", Poco::Message::PRIO_INFORMATION));
    // Closing the asynchronous channel drains its queue before the loggers go.
    if (auto channel = Poco::Logger::root().getChannel()) channel->close();
    logger->setChannel(nullptr);
    Poco::Logger::shutdown();
    logger = nullptr;
    initialised = false;
}
