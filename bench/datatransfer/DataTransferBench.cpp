// A system export of a database holding 100 000 measurement results (dump, hash, gzip,
// metadata) against bare pg_dump -Fc into a file, sha256sum of it and gzip -c of it, and the
// import's integrity check (gunzip into the dump file, hash, compare) against gzip -dc of the data
// file into a file and sha256sum of it. In alternated rounds.
#include "AlternatedRounds.h"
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

// A program run to its end, its standard output into output when given.
void run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
         const QString& output = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!output.isEmpty()) process.setStandardOutputFile(output);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed");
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
        const QString folder = dir.filePath(QString::fromStdString(korvane::datastructures::exportSubdirectory));

        std::string metadata;
        const auto systemExport = [&] {
            if (exporters.createExporter(request)->exportData() != common::kNoError)
                throw std::runtime_error("system export failed");
            metadata = newest(folder, "*.json");
        };
        const QString bareDump = dir.filePath("bare.dump");
        const auto bareExport = [&] {
            run(korvane::dbutils::dumpProgramPath("pg_dump"), dumpArguments + QStringList{"-f", bareDump}, environment);
            run("sha256sum", {bareDump}, environment);
            run("gzip", {"-c", bareDump}, environment, dir.filePath("bare.dump.gz"));
        };
        const auto integrityCheck = [&] {
            dt::DataImportRequest import;
            import.set_datatype(common::kSystem);
            import.set_useruuid("bench");
            import.set_datalocation(metadata);
            korvane::datatransfer::SystemImporter importer(import, product, versions, "127.0.0.1:1");
            const auto start = std::chrono::steady_clock::now();
            if (importer.validateImportFile() != common::kNoError || importer.verifyDataIntegrity() != common::kNoError)
                throw std::runtime_error("integrity check failed");
            const double seconds = secondsSince(start);
            std::filesystem::remove(korvane::utils::DbUtils::getTempDumpFilePath().toStdString());
            return seconds;
        };
        const auto bareCheck = [&] {
            const auto start = std::chrono::steady_clock::now();
            const QString data = QString::fromStdString(korvane::datastructures::companionDataFilePath(metadata).value());
            run("gzip", {"-dc", data}, environment, bareDump);
            run("sha256sum", {bareDump}, environment);
            return secondsSince(start);
        };
        std::printf("datatransfer_bench: %d measurement results\n", kResults);
        korvane::bench::alternatedRounds("system export against pg_dump -Fc, sha256sum and gzip", kRounds,
                                         [&] { systemExport(); }, bareExport, korvane::bench::noAim());
        korvane::bench::alternatedRounds("integrity check against gzip -dc and sha256sum", kRounds, integrityCheck,
                                         bareCheck, korvane::bench::noAim(), "s");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datatransfer_bench failed: %s\n", e.what());
        return 1;
    }
}
