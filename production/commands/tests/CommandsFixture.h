#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>

#include "FactoryProbeFixture.h"
#include "LogbookReader.h"

// The real kvn_factoryprobe with the platform stand-ins and recording stand-ins for the
// co-processor tools, in a program directory of its own.
class CommandsFixture : public FactoryProbeFixture {
protected:
    using Outcome = std::pair<std::string, std::string>;

    void SetUp() override {
        FactoryProbeFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path programs = root() + "/programs";
        fs::create_directories(programs);
        for (const auto& entry : fs::directory_iterator(KORVANE_PLATFORM_BIN_DIR)) {
            fs::create_symlink(entry.path(), programs / entry.path().filename());
        }
        for (const std::string name : {"korvane-wirecli", "korvane-flashkit"}) {
            const fs::path script = programs / name;
            std::ofstream(script) << "#!/bin/sh\n. \"$(dirname \"$0\")/standin-lib.sh\"\nrecord " << name
                                  << " \"$@\"\nchosen_answer " << name << "\nexit 0\n";
            fs::permissions(script, fs::perms::owner_all);
        }
        setenv("KORVANE_PROGRAM_DIR", programs.c_str(), 1);
    }

    std::string programs() const { return root() + "/programs"; }
    // Takes a stand-in out of the program directory, as on a device without the program.
    void withoutStandIn(const std::string& name) const { std::filesystem::remove(programs() + "/" + name); }
    std::string state() const { return root() + "/platform-state"; }
    std::vector<std::string> calls(const std::string& name) const {
        return korvane::tools::prod::ReadNonEmptyLines(state() + "/" + name + ".calls");
    }
    void answer(const std::string& name, const std::string& suffix, const std::string& text) const {
        std::filesystem::create_directories(state());
        std::ofstream(state() + "/" + name + "." + suffix) << text;
    }
    // Writes a file below the root prefix.
    void write(const std::string& fixedPath, const std::string& text) const {
        const QString path = QString::fromStdString(root() + fixedPath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.c_str());
    }
    QJsonObject reply(const QStringList& arguments) const {
        const Run run = probe(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    }
    static std::string text(const QJsonObject& object, const char* key) {
        return object.value(key).toString().toStdString();
    }
    // (execution status, result) or, for an error, (execution status, error text).
    Outcome outcome(const QStringList& arguments) const {
        const QJsonObject status = reply(arguments);
        const std::string execution = text(status, "cmd_execution_status");
        return {execution, text(status, execution == "ERROR" ? "debug_info" : "cmd_result")};
    }
};
