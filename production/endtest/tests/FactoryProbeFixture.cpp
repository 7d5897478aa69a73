#include "FactoryProbeFixture.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

#include "LogbookReader.h"
#include "utils/ProgramTable.h"

void FactoryProbeFixture::SetUp() {
    ASSERT_TRUE(rootDir.isValid() && home.isValid());
    QDir(rootDir.path()).mkpath("mnt/emmc_config/prod_log");
    QDir(rootDir.path()).mkpath("tmp");
    setenv("KORVANE_ROOT", root().c_str(), 1);
    setenv(korvane::utils::ProgramTable::PROGRAM_DIR_VARIABLE, KORVANE_PLATFORM_BIN_DIR, 1);
    setenv("KORVANE_PLATFORM_STATE", (root() + "/platform-state").c_str(), 1);
}

void FactoryProbeFixture::TearDown() {
    unsetenv("KORVANE_ROOT");
    unsetenv(korvane::utils::ProgramTable::PROGRAM_DIR_VARIABLE);
    unsetenv("KORVANE_PLATFORM_STATE");
}

std::vector<std::string> FactoryProbeFixture::logbookLines() const {
    return korvane::tools::prod::ReadLogbookLines(logbookPath());
}

std::string FactoryProbeFixture::plant(const std::string& fixedPath, const std::string& body) const {
    const std::string path = root() + fixedPath;
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").c_str());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

std::string FactoryProbeFixture::plantCommand(const std::string& word, const std::string& body) const {
    return plant("/usr/bin/kvn_prod_endtest_" + word, body);
}

QProcessEnvironment FactoryProbeFixture::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    return env;
}

FactoryProbeFixture::Run FactoryProbeFixture::probe(const QStringList& arguments,
                                                    const QProcessEnvironment& extra) const {
    QProcess process;
    QProcessEnvironment env = environment();
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(KVN_FACTORYPROBE, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return Run{process.exitCode(), process.exitStatus(), process.readAllStandardOutput().toStdString()};
}
