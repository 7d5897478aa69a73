#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A temporary root prefix with the platform stand-ins, a home directory for the tool's log and
// helpers to plant installed programs and run the real kvn_factoryprobe.
class FactoryProbeFixture : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::NormalExit;
        std::string out;
    };

    void SetUp() override;
    void TearDown() override;

    std::string root() const { return rootDir.path().toStdString(); }
    std::string logbookPath() const { return root() + "/mnt/emmc_config/prod_log/kvn-factorylog.log"; }
    std::vector<std::string> logbookLines() const;
    // Writes an executable shell script below the root prefix.
    std::string plant(const std::string& fixedPath, const std::string& body) const;
    std::string plantCommand(const std::string& word, const std::string& body) const;
    QProcessEnvironment environment() const;
    // Runs the tool; extra is added to its environment.
    Run probe(const QStringList& arguments, const QProcessEnvironment& extra = {}) const;
    std::string homeDir() const { return home.path().toStdString(); }

    QTemporaryDir rootDir;
    QTemporaryDir home;
};
