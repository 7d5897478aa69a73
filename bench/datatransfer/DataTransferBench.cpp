// A system export of a database holding 100 000 measurement results (dump, hash, gzip,
// metadata) against bare pg_dump -Fc | gzip of the same database, and the import's
// integrity check (gunzip into the dump file, hash, compare) against gzip -dc of the data file.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "BenchDatabase.h"
#include "datastructures/DataTransferFiles.h"
#include "datatransfer/SystemExporter.h"
#include "datatransfer/SystemImporter.h"
#include "dblayer/DbInfoManagement.h"
#include "dbutils/DumpPrograms.h"
#include "dbutils/PostgresDbProvider.h"
#include "logging/Logger.h"

namespace {

constexpr int kResults = 100000;
constexpr int kRounds = 5;
namespace dt = proto::korvane::ds::datatransfer;
namespace common = proto::korvane::ds::common;

void pipe(QProcess& first, const QString& program, const QStringList& arguments, QProcess& second,
          const QString& secondProgram, const QStringList& secondArguments, const QString& output) {
    first.setStandardOutputProcess(&second);
    second.setStandardOutputFile(output);
    first.start(program, arguments);
    second.start(secondProgram, secondArguments);
    if (!first.waitForFinished(-1) || !second.waitForFinished(-1) || first.exitCode() != 0 || second.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " | " + secondProgram.toStdString() + " failed");
}

std::string newest(const QString& folder, const QString& filter) {
    const auto names = QDir(folder).entryList({filter}, QDir::Files, QDir::Time);
    if (names.isEmpty()) throw std::runtime_error("no export written");
    return QDir(folder).filePath(names.first()).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        BenchDatabase bench("datatransfer_bench");
        bench.insertMeasurementResults(kResults);

        auto configFactory = bench.configFactory();
        auto coreManager = std::make_shared<korvane::dbcore::DbCoreManager>(
            configFactory, std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(configFactory));
        auto versions = std::make_shared<korvane::dblayer::DbInfoManagement>(
            std::make_unique<QSqlDatabase>(bench.connection()));
        bench.exec("CREATE TABLE IF NOT EXISTS t_Trellium_db_info (Trellium_db_info_id TEXT NOT NULL PRIMARY KEY, "
                   "property_key TEXT, property_value TEXT)");
        versions->initializeSchemaVersion();
        auto product = std::make_shared<korvane::datatransfer::ProductInfo>(
            korvane::datastructures::EXPORT_PRODUCT_ID, korvane::datastructures::EXPORT_PRODUCT_NAME, nullptr);
        korvane::datatransfer::SystemDataExporterFactory exporters(coreManager, versions, product);

        const auto config = configFactory->create();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PGPASSWORD", QString::fromStdString(config->getPassword()));
        const QStringList dumpArguments{"-h", QString::fromStdString(config->getHost()), "-p",
                                        QString::number(config->getPort()), "-U",
                                        QString::fromStdString(config->getUser()), "-d",
                                        QString::fromStdString(bench.name()), "-Fc"};
        QTemporaryDir dir;
        dt::DataExportRequest request;
        request.set_datatype(common::kSystem);
        request.set_useruuid("bench");
        request.set_datalocation(dir.path().toStdString());
        const QString folder = dir.filePath(QString::fromStdString(korvane::datastructures::EXPORT_SUBDIRECTORY));

        double bareExport = 1e9, pipelineExport = 1e9, bareCheck = 1e9, pipelineCheck = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            QProcess dump, gzip;
            dump.setProcessEnvironment(environment);
            pipe(dump, korvane::dbutils::dumpProgramPath("pg_dump"), dumpArguments, gzip, "gzip", {"-c"},
                 dir.filePath("bare.dump.gz"));
            bareExport = std::min(bareExport, secondsSince(start));

            start = std::chrono::steady_clock::now();
            if (exporters.createExporter(request)->exportData() != common::kNoError)
                throw std::runtime_error("system export failed");
            pipelineExport = std::min(pipelineExport, secondsSince(start));
            const std::string metadata = newest(folder, "*.json");

            start = std::chrono::steady_clock::now();
            QProcess gunzip;
            gunzip.setStandardOutputFile(dir.filePath("bare.dump"));
            gunzip.start("gzip", {"-dc", QString::fromStdString(korvane::datastructures::companionDataPath(metadata).value())});
            if (!gunzip.waitForFinished(-1) || gunzip.exitCode() != 0) throw std::runtime_error("gzip -dc failed");
            bareCheck = std::min(bareCheck, secondsSince(start));

            dt::DataImportRequest import;
            import.set_datatype(common::kSystem);
            import.set_useruuid("bench");
            import.set_datalocation(metadata);
            korvane::datatransfer::SystemImporter importer(import, product, versions, "127.0.0.1:1");
            start = std::chrono::steady_clock::now();
            if (importer.validateImportFile() != common::kNoError || importer.verifyDataIntegrity() != common::kNoError)
                throw std::runtime_error("integrity check failed");
            pipelineCheck = std::min(pipelineCheck, secondsSince(start));
            std::filesystem::remove(korvane::utils::DbUtils::defaultDumpFilePath().toStdString());
        }
        std::printf("datatransfer_bench: %d measurement results, best of %d\n", kResults, kRounds);
        std::printf("export: pg_dump -Fc | gzip %6.3f s   system export %6.3f s   ratio %4.2f\n", bareExport,
                    pipelineExport, pipelineExport / bareExport);
        std::printf("check:  gzip -dc         %6.3f s   integrity check %6.3f s   ratio %4.2f\n", bareCheck,
                    pipelineCheck, pipelineCheck / bareCheck);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datatransfer_bench failed: %s\n", e.what());
        return 1;
    }
}
