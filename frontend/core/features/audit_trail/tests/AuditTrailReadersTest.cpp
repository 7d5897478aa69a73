// The audit trail's readers in the touch interface (the list page with an entry's details, and the
// report's PDF and CSV) over korvane-ledgerd on a test database holding entries an older release
// stored without a bound, written straight into the table as that release did.
#include <gtest/gtest.h>

#include "BackendProcess.h"
#include "PgTestDatabase.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "frontend/measurement/PdfExportController.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTranslator>
#include <QUuid>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;

namespace {

// Qt registers connections process-wide under this name: SetUp opens the connection with it and
// TearDown removes it by the same name.
const char* const CONNECTION = "trail readers";
// The figure is 3 * 1024 * 1024, the length the tests pass to insertStored for the oversized
// entry. The filler is one byte per character, so characters and bytes agree.
const QString kMarkerOfOversized = QStringLiteral(" [shortened: 3145728 bytes stored]");

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, in
// which count() finds nothing.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts matches that do not overlap, as the search resumes behind each match: "aa" is found once
// in "aaa". The part must not be empty, since the search would then never advance.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

}  // namespace

// Each test gets its own backend process. Rows go in by SQL over a second connection to the
// backend's database and come back through the client, so what a test sees has passed through the
// backend.
class AuditTrailReaders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the directories of test processes running side by side apart.
        root = fs::temp_directory_path() / ("trail-readers-" + std::to_string(::getpid()));
        // The directory and the variable naming it are set up before the backend starts, because a
        // process receives its environment at launch and would not see a later change.
        fs::create_directories(root / "stick");
        ::setenv("KORVANE_STORAGE_ROOT", (root / "stick").c_str(), 1);
        ASSERT_TRUE(backend.startAlone()) << backend.output();
        // The database name is asked for only after the backend has started.
        db = korvane::testsupport::openConnection(korvane::testsupport::PgServer::fromEnvironment(),
                                                  QString::fromStdString(backend.databaseName()), CONNECTION);
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        client = std::make_shared<AuditTrailManagementServiceClient>(backend.target());
    }
    void TearDown() override {
        // Qt wants no QSqlDatabase object to hold a connection when it is removed, so the member
        // is reset first; otherwise Qt warns that the connection is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(CONNECTION);
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(root);
    }

    // A log-in entry of June 2026 whose detail and description each hold that many characters.
    void insertStored(int number, std::size_t bytes) {
        // A plain letter needs no escaping in JSON, so the stored value is exactly as long as
        // asked for.
        const std::string typed(bytes, 'n');
        QSqlQuery q(db);
        q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
                  "description, comment) VALUES (?, ?, '2026-06-01T10:00:00+0000', 'item', 'Login', ?, ?, 'comment')");
        q.addBindValue(QUuid::createUuid().toString());
        q.addBindValue(number);
        q.addBindValue(QString::fromStdString(R"({"detailsKeyValueList":[{"key":"User ID","value":")" + typed + R"("}]})"));
        q.addBindValue(QString::fromStdString(R"({"status":")" + typed + R"("})"));
        // A fatal assertion leaves only this helper, not the test; callers therefore wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // A log-in entry of June 2026 with that many detail pairs, as an older release or an import left it.
    void insertPairs(int number, int pairs) {
        // Two pairs give
        // {"detailsKeyValueList":[{"key":"S0","value":"ok"},{"key":"S1","value":"ok"}]}; the comma
        // stands before every pair but the first.
        std::string details = R"({"detailsKeyValueList":[)";
        for (int i = 0; i < pairs; ++i)
            details += (i ? ",{\"key\":\"S" : "{\"key\":\"S") + std::to_string(i) + R"(","value":"ok"})";
        details += "]}";
        QSqlQuery q(db);
        q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
                  "description, comment) VALUES (?, ?, '2026-06-01T10:00:00+0000', 'item', 'Login', ?, '', 'comment')");
        q.addBindValue(QUuid::createUuid().toString());
        q.addBindValue(number);
        q.addBindValue(QString::fromStdString(details));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // One "details/description" pair of lengths per row, in the order of the entry numbers: a row
    // from insertStored(n, 10) gives "64/23", its ten characters plus the JSON around them. An
    // empty table gives an empty string. Comparing two results shows whether reading changed the
    // stored lengths.
    QString storedSizes() {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT string_agg(length(details) || '/' || length(description), ',' "
                           "ORDER BY audit_trail_unique_id) FROM t_audit_trail"));
        return q.next() ? q.value(0).toString() : QString();
    }
    // The dates are written day first, and the range takes in 1 June, the day of every inserted
    // row. Calling it again reads the list anew.
    static void showJune(AuditTrailController& trail) {
        trail.filterListByDate({{"startDate", "1.6.2026"}, {"endDate", "30.6.2026"}});
    }
    // The extension includes its dot, and subdirectories are searched too. Finding none or several
    // fails the test without stopping it: the result is then an empty path or the first file
    // found.
    fs::path onlyReport(const std::string& extension) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root / "stick"))
            if (entry.path().extension() == extension) found.push_back(entry.path());
        EXPECT_EQ(found.size(), 1u) << extension;
        return found.empty() ? fs::path() : found.front();
    }

    // Declared first and so destroyed last, after the client that talks to it.
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "ui_trail_readers"};
    QSqlDatabase db;
    std::shared_ptr<AuditTrailManagementServiceClient> client;
    fs::path root;
};

// The page lists the oversized entry beside an ordinary one, its detail shortened with the marker.
TEST_F(AuditTrailReaders, ThePageListsAnOversizedEntryShortened) {
    ASSERT_NO_FATAL_FAILURE(insertStored(1, 3 * 1024 * 1024));
    ASSERT_NO_FATAL_FAILURE(insertStored(2, 10));
    const QString before = storedSizes();
    AuditTrailController trail(nullptr, nullptr, client, nullptr, nullptr);
    showJune(trail);
    ASSERT_EQ(trail.getMaxNumberOfResults(), 2) << backend.output();
    const auto& rows = trail.results()->adapters();
    ASSERT_EQ(rows.size(), 2u);
    // Both rows carry the same time, and the higher entry number is expected first.
    EXPECT_EQ(rows[0]->id(), "2");
    EXPECT_FALSE(rows[0]->details().contains("shortened"));
    EXPECT_EQ(rows[1]->id(), "1");
    EXPECT_TRUE(rows[1]->details().contains(kMarkerOfOversized)) << rows[1]->details().right(100).toStdString();
    EXPECT_EQ(rows[1]->comment(), "comment");
    // Shortening concerns only what is shown; the stored lengths stay as they were.
    EXPECT_EQ(storedSizes(), before);
}

// Every stored entry is listed and counted, one of 1.4 million detail pairs (42 MB) with its first
// pairs and the pair naming the others; no text the page shows is longer than its bound, and a
// shortened one keeps its marker in sight.
TEST_F(AuditTrailReaders, ThePageListsEveryEntryWithItsTextsBounded) {
    ASSERT_NO_FATAL_FAILURE(insertPairs(1, 1400000));
    ASSERT_NO_FATAL_FAILURE(insertStored(2, 20 * 1024 * 1024));
    ASSERT_NO_FATAL_FAILURE(insertStored(3, 10));
    AuditTrailController trail(nullptr, nullptr, client, nullptr, nullptr);
    showJune(trail);
    ASSERT_EQ(trail.getMaxNumberOfResults(), 3) << backend.output();
    const auto& rows = trail.results()->adapters();
    ASSERT_EQ(rows.size(), 3u);
    // 20 * 1024 * 1024, the length given to entry 2.
    const QString marker20MiB = QStringLiteral(" [shortened: 20971520 bytes stored]");
    const QVariantList oversized = rows[1]->detailsModel();
    ASSERT_EQ(oversized.size(), 1);
    const QString value = oversized[0].toMap().value("value").toString();
    EXPECT_TRUE(value.endsWith(marker20MiB)) << value.right(80).toStdString();
    // The bound covers the kept text, and the marker comes on top: 1024 + 35 = 1059 bytes here.
    // The marker is plain ASCII, so its character count is its byte count.
    EXPECT_LE(value.toUtf8().size(), 1024 + marker20MiB.size());
    EXPECT_TRUE(rows[1]->details().endsWith(" bytes stored]")) << rows[1]->details().right(80).toStdString();

    // The pair naming the others, in English and German (the page shows the pairs last first).
    int argc = 1;
    // QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
    // Installing a translator needs the application object.
    char name[] = "trail-readers";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    const struct {
        const char* catalogue;
        QString name;
        QString part;
    } languages[] = {{KORVANE_ENGLISH_CATALOGUE, "Details Left Out", " of 1400000 [shortened: "},
                     {KORVANE_GERMAN_CATALOGUE, "Ausgelassene Details", " von 1400000 [shortened: "}};
    // The list is read again and its details taken while the catalogue is installed, so the texts
    // are made in that language. The copy in "many" remains after the catalogue is removed.
    for (const auto& language : languages) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QString::fromUtf8(language.catalogue)));
        QCoreApplication::installTranslator(&catalogue);
        showJune(trail);
        const QVariantList many = trail.results()->adapters()[2]->detailsModel();
        QCoreApplication::removeTranslator(&catalogue);
        // Well over a thousand pairs are still served, though far from all 1400000.
        ASSERT_GT(many.size(), 1000);
        EXPECT_EQ(many[0].toMap().value("name").toString(), language.name);
        const QString value = many[0].toMap().value("value").toString();
        EXPECT_TRUE(value.contains(language.part)) << value.toStdString();
        EXPECT_EQ(many.last().toMap().value("name").toString(), "S0");
    }
    // The 64 bytes leave room for a marker, which takes 35 for the 20 MiB entry. Sizes are taken
    // in UTF-8 bytes, not in characters.
    for (const auto& row : rows)
        for (const QString& shown : {row->item(), row->details(), row->comment()})
            EXPECT_LE(shown.toUtf8().size(), 1024 + 64);
}

// A report of many large entries beside an oversized one holds every entry, each shortened to fit
// the report's request, in both of its files.
TEST_F(AuditTrailReaders, TheReportHoldsEveryEntryOfManyLargeOnes) {
    // One entry of 3 MiB and 40 of 450 KiB, each length stored twice (detail and description):
    // about 6 + 35 = 41 MiB, more than the 32 MiB checked below, so the list fits only if entries
    // are shortened.
    constexpr int kEntries = 41;
    ASSERT_NO_FATAL_FAILURE(insertStored(1, 3 * 1024 * 1024));
    for (int number = 2; number <= kEntries; ++number) ASSERT_NO_FATAL_FAILURE(insertStored(number, 450 * 1024));
    AuditTrailController trail(nullptr, nullptr, client, nullptr, nullptr);
    showJune(trail);
    const auto list = trail.auditTrailListForExport();
    ASSERT_EQ(list.audittrail_size(), kEntries);
    EXPECT_LE(list.ByteSizeLong(), 32u * 1024 * 1024);

    PdfExportController reports(nullptr, nullptr);
    mpb::ResultsList pdf, csv;
    reports.addAuditTrailReport(list, pdf);
    reports.addAuditTrailTable(list, csv);
    VexMeasurementResultsServiceClient results(backend.target());
    // Both requests are built from the same list; comparing the pointer picks the matching call.
    // The save path lies under the storage root the backend was started with.
    for (mpb::ResultsList* request : {&csv, &pdf}) {
        request->mutable_resultsavepath()->set_path((root / "stick").string());
        proto::korvane::ds::status::RequestStatus written;
        const bool sent = request == &csv ? results.ExportReportCSV(*request, &written)
                                          : results.ExportReportPDF(*request, &written);
        // The return value tells whether the call went through, the status whether the report was
        // written; both must hold.
        ASSERT_TRUE(sent);
        ASSERT_TRUE(written.successfull()) << written.ShortDebugString();
    }
    const std::string table = contentOf(onlyReport(".csv"));
    // One marker per entry, 41 in all. Only entry 1 has 3145728 bytes, so its own marker appears
    // once.
    EXPECT_EQ(count(table, "bytes stored]"), static_cast<std::size_t>(kEntries));
    EXPECT_EQ(count(table, kMarkerOfOversized.toStdString()), 1u);
    EXPECT_GT(fs::file_size(onlyReport(".pdf")), 0u);
}
