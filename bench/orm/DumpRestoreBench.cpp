// Dump and restore of a database holding 100 000 measurement results through the pipeline
// (export to a file; restore into a temporary database swapped in under the live name)
// against bare pg_dump and pg_restore of the same database into a new one, in alternated rounds.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "AlternatedRounds.h"
#include "BenchDatabase.h"
#include "dbutils/DumpPrograms.h"
#include "dbutils/PostgresDbProvider.h"
#include "dbutils/DbUtils.h"

namespace {
constexpr int kResults = 100000;

void run(const std::string& program, const QStringList& arguments, const std::string& password) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGPASSWORD", QString::fromStdString(password));
    process.setProcessEnvironment(environment);
    process.start(korvane::dbutils::dumpProgramPath(program), arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(-1) || process.exitCode() != 0) {
        throw std::runtime_error(program + " failed: " + process.readAllStandardError().toStdString());
    }
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        BenchDatabase bench("dump_bench");
        bench.insertMeasurementResults(kResults);
        bench.connection().close();

        const auto config = bench.configFactory()->create();
        const QString live = QString::fromStdString(bench.name());
        const QStringList server{"-h", QString::fromStdString(config->getHost()), "-p",
                                 QString::number(config->getPort()), "-U", QString::fromStdString(config->getUser())};
        QTemporaryDir dir;
        const QString bareFile = dir.filePath("bare.dump");
        const QString pipelineFile = dir.filePath("pipeline.dump");
        const QString bareTarget = live + "_bare";

        auto configFactory = bench.configFactory();
        korvane::utils::DbUtils dbUtils(configFactory,
                                        std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory));
        std::printf("dump_restore_bench: %d measurement results\n", kResults);
        korvane::bench::alternatedRounds(
            "dump and restore through the pipeline", 5,
            [&] {
                const auto start = std::chrono::steady_clock::now();
                if (!dbUtils.exportDatabaseToFile(pipelineFile, live) ||
                    !dbUtils.importDatabaseFromFile(pipelineFile, live)) {
                    throw std::runtime_error("pipeline failed");
                }
                return secondsSince(start);
            },
            [&] {
                const auto start = std::chrono::steady_clock::now();
                run("pg_dump", server + QStringList{"-d", live, "-Fc", "-f", bareFile}, config->getPassword());
                BenchDatabase::maintenance(QString("CREATE DATABASE \"%1\"").arg(bareTarget));
                run("pg_restore", server + QStringList{"-d", bareTarget, "-v", bareFile}, config->getPassword());
                const double seconds = secondsSince(start);
                BenchDatabase::maintenance(QString("DROP DATABASE \"%1\"").arg(bareTarget));
                return seconds;
            },
            korvane::bench::noAim(), "s");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dump_restore_bench failed: %s\n", e.what());
        return 1;
    }
}
