/*
 * Stores calibration results through DbCalibrationManagement and checks them from two sides: read
 * back through the layer as messages, and read as table rows with direct SQL. Each test gets a
 * layer on a connection of its own, and both result tables are emptied afterwards, while the
 * device row is inserted once for the whole suite. result() builds a message with new ids, read()
 * fetches by item id and stored() fetches one column by version id, so a failed check shows
 * whether the writing or the reading side is off.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include "EntityTables.h"
#include "dblayer/DbCalibrationManagement.h"
#include "projectconfig/TessaroProjectConfig.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

using korvane::dblayer::DbCalibrationManagement;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;
using Result = DbCalibrationManagement::CalibrationResult;
namespace cal = proto::korvane::ds::calibration;

namespace {

// Inserted into t_Known_devices once per suite and carried by the results that result() builds.
const char* const kDevice = "sensor-1";
// Carries braces because the read-back check compares this text unchanged.
const char* const kUser = "{92b29708-4434-4bf8-93cf-384e53858ab2}";

class CalibrationResults : public EntityDb {
protected:
    static void SetUpTestSuite() {
        // The database has to exist before the insert, which already runs on pg's database. An
        // empty string from runSql counts as success.
        createDatabase("calibration_results");
        ASSERT_EQ(runSql(pg->database(), QString("INSERT INTO t_Known_devices (known_devices_id) VALUES ('%1')").arg(kDevice)),
                  "");
    }
    void SetUp() override {
        EntityDb::SetUp();
        // cloneDatabase copies the settings under a new connection name but leaves the clone
        // closed, hence the open() below. The layer then owns this handle, and SQL run on db goes
        // over a different connection.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "Calibration"));
        ASSERT_TRUE(connection->open());
        layer = std::make_unique<DbCalibrationManagement>(std::move(connection));
    }
    // Each case counts only its own results.
    void TearDown() override {
        // The layer owns the handle, so it has to go before the connection name is removed; Qt
        // does not want a connection removed while it is in use. Freeing the name lets the next
        // SetUp register it again.
        layer.reset();
        QSqlDatabase::removeDatabase("Calibration");
        // t_Known_devices is not named here, because the next test needs the device row from
        // SetUpTestSuite.
        EXPECT_EQ(runSql(db, "TRUNCATE t_CalibrationResults_version, t_CalibrationResults CASCADE"), "");
    }
    // The type is an int so that a case can pass a number such as 7, which reads back as kUnknown.
    // A null payload leaves calib_data unset for callers that pack their own message.
    static Result result(int type, const google::protobuf::Message* payload) {
        Result r;
        auto& h = *r.mutable_header();
        // The item id goes in without braces and the version id with them. The layer returns the
        // item id in braces, so the round-trip check has to add them to its expectation.
        h.set_itemuuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        h.set_itemversionuuid(QUuid::createUuid().toString().toStdString());
        h.set_version("1");
        h.set_createdbyuseruuid(kUser);
        h.set_createdatts("2024-01-02T03:04:05+0100");
        h.set_editedbyuseruuid(kUser);
        h.set_editedatts("2024-01-02T03:04:05+0100");
        h.set_name("not stored");
        r.set_device_id(kDevice);
        r.set_calib_setting_version_id(QUuid::createUuid().toString().toStdString());
        r.set_calib_type(static_cast<cal::CalibrationType>(type));
        // The quote here and the percent sign in the username would disturb SQL put together from
        // plain strings; both have to come back unchanged.
        r.set_sample_id("sample 'a'");
        r.set_username("user %");
        r.set_methodname("Cond Calibration");
        // Derived from the item id, so a lookup or count by internal id can only hit this one
        // result.
        r.set_sensor_calibration_internal_id("internal-" + h.itemuuid());
        r.set_device_serial("not stored");
        if (payload) r.mutable_calib_data()->PackFrom(*payload);
        return r;
    }
    // Returns whatever the layer filled in, even when status reports a failure. Callers therefore
    // check status first, and can also assert what a failed read leaves in the message.
    Result read(const std::string& item, DbCalibrationManagement::RequestStatus& status) {
        DbCalibrationManagement::UniqueID request;
        request.set_uuid(item);
        Result back;
        layer->GetASpecificCalibrationResult(request, &back, &status);
        return back;
    }
    // The column is pasted in as SQL and needs its alias: "i." for the item row, "v." for the
    // version row. Selecting by version id keeps the answer to one row even when the item has
    // several versions.
    QString stored(const std::string& column, const Result& r) {
        return scalar(QString("SELECT %1 FROM t_CalibrationResults i JOIN t_CalibrationResults_version v ON v.Item_id = "
                              "i.id WHERE v.id = '%2'")
                          .arg(QString::fromStdString(column), QString::fromStdString(r.header().itemversionuuid())));
    }
    std::unique_ptr<DbCalibrationManagement> layer;
};

TEST_F(CalibrationResults, EveryTypeIsStoredAndReadBackWholly) {
    proto::korvane::ds::phcal::PhCalibrationResultInfo ph;
    // One text and one number are set, so that the stored JSON checked further down shows real
    // values next to untouched defaults.
    ph.set_payloadtype("pH");
    ph.mutable_payload()->set_dslope(-58);
    proto::korvane::ds::o2cal::LyrCalibrationResult lyr;
    proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
    proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo turb;
    proto::korvane::ds::bodcal::BodCalibrationResultInfo bod;
    struct Case {
        int type;
        const google::protobuf::Message* payload;
        const char* typeText;
    };
    // Type 7 borrows the pH payload to show that a type the layer does not know is still accepted,
    // but stored as "Unknown" and without its payload.
    const Case cases[] = {{1, &ph, "Ph"},     {2, &lyr, "Lyr"}, {3, &cond, "Cond"},
                          {4, &turb, "Turb"}, {5, &bod, "Bod"}, {7, &ph, "Unknown"}};
    for (const Case& c : cases) {
        const Result r = result(c.type, c.payload);
        DbCalibrationManagement::RequestStatus status;
        layer->AddNewCalibrationResult(r, &status);
        ASSERT_TRUE(status.successfull()) << c.type << status.DebugString();
        EXPECT_EQ(stored("i.type", r).toStdString(), c.typeText);
        EXPECT_EQ(stored("i.sensor_internal_calibration_id", r).toStdString(), r.sensor_calibration_internal_id());

        DbCalibrationManagement::RequestStatus readStatus;
        const Result back = read(r.header().itemuuid(), readStatus);
        ASSERT_TRUE(readStatus.successfull()) << c.type << readStatus.DebugString();
        // The expectation is the sent message minus what the tables do not keep: the name and the
        // device serial go, and the item id gains braces.
        Result expected = r;
        auto& h = *expected.mutable_header();
        h.set_itemuuid("{" + h.itemuuid() + "}");
        h.clear_name();
        expected.clear_device_serial();
        if (c.type == 7) {
            expected.set_calib_type(cal::kUnknown);
            expected.clear_calib_data();
            EXPECT_EQ(stored("v.results_value", r), "{}");
        }
        // Compares whole messages, so a field lost on the way fails here without needing a check
        // of its own.
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(back, expected))
            << c.type << "\n" << back.DebugString() << "\n" << expected.DebugString();
    }
    // The stored form: declared names, default values written out.
    const Result r = result(1, &ph);
    DbCalibrationManagement::RequestStatus status;
    layer->AddNewCalibrationResult(r, &status);
    // An exact text comparison: spacing and field order count as well, and a new field in the pH
    // message changes this string.
    EXPECT_EQ(stored("v.results_value", r).toStdString(),
              R"({"payloadType":"pH","payload":{"dSlope":-58,"dOffset":0,"nQuality":0,"buffersetName":"",)"
              R"("completedAt":"","userName":"","measurements":[],"bValid":false,"comment":"","foundInDB":false,)"
              R"("bDefault":false,"bHmkCal":false,"bHmkActive":false,"calId":"","isManualTemperatureComp":false}})");

    // The delivered default (type 0 with a pH message) stores "{}"; a lower-case text reads as 0.
    auto fallback = *korvane::tessaro::projectconfig::TessaroProjectConfig().getCalibrationResult();
    // fallback is a copy, so it can take the suite's device and new ids without altering the
    // delivered message.
    fallback.set_device_id(kDevice);
    fallback.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    fallback.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    layer->AddNewCalibrationResult(fallback, &status);
    ASSERT_TRUE(status.successfull()) << status.DebugString();
    EXPECT_EQ(stored("v.results_value", fallback), "{}");
    // Only the type text changes; the full pH JSON stays in results_value. The braces are added
    // because r holds its item id without them.
    ASSERT_EQ(runSql(db, QString("UPDATE t_CalibrationResults SET type = 'ph' WHERE id = '{%1}'")
                             .arg(QString::fromStdString(r.header().itemuuid()))),
              "");
    DbCalibrationManagement::RequestStatus lower;
    const Result lowerBack = read(r.header().itemuuid(), lower);
    EXPECT_TRUE(lower.successfull());
    // The stored type decides how the payload is read. With "ph" instead of "Ph" no message type
    // is chosen, so the payload is left out, yet the read still succeeds.
    EXPECT_EQ(lowerBack.calib_type(), 0);
    EXPECT_FALSE(lowerBack.has_calib_data());
}

// An update adds a version row and leaves the item row alone: version number and username follow
// the message, while creation time, type and device stay as first stored.
TEST_F(CalibrationResults, UpdatesAppendVersionsAndCountsAreExact) {
    proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
    Result r = result(3, &cond);
    DbCalibrationManagement::RequestStatus status;
    layer->AddNewCalibrationResult(r, &status);
    ASSERT_TRUE(status.successfull());
    const std::string item = r.header().itemuuid();
    const std::string first = r.header().itemversionuuid();
    EXPECT_EQ(layer->GetCalibrationVersionCount(item), 1);

    for (const char* number : {"2", "3"}) {
        // Starts from r each time, not from the previous update, so version "3" is sent by a
        // client copy that never saw "2".
        Result next = r;
        next.mutable_header()->set_version(number);
        next.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
        next.mutable_header()->set_createdatts("changed");  // the item keeps what it stores
        // The payload is still the cond message. The update passes because it is judged by the
        // item's stored type, kCond, and not by the type sent here.
        next.set_calib_type(cal::kPh);
        next.set_device_id("other");
        next.set_username(std::string("user ") + number);
        DbCalibrationManagement::RequestStatus updated;
        layer->UpdateCalibrationResult(next, &updated);
        ASSERT_TRUE(updated.successfull()) << updated.DebugString();
        DbCalibrationManagement::RequestStatus readStatus;
        // Reading by item id gives the newest version: "user 2" in the first pass, "user 3" in the
        // second.
        const Result back = read(item, readStatus);
        EXPECT_EQ(back.header().version(), number);
        EXPECT_EQ(back.username(), next.username());
        EXPECT_EQ(back.header().createdatts(), "2024-01-02T03:04:05+0100");
        EXPECT_EQ(back.calib_type(), cal::kCond);
        EXPECT_EQ(back.device_id(), kDevice);
    }
    EXPECT_EQ(scalar(QString("SELECT string_agg(version || ':' || username, ',' ORDER BY version) FROM "
                             "t_CalibrationResults_version WHERE Item_id = '{%1}'")
                         .arg(QString::fromStdString(item))),
              "1:user %,2:user 2,3:user 3");
    // The id counts the same with braces as without: 1 after the add above, 3 after two updates.
    EXPECT_EQ(layer->GetCalibrationVersionCount("{" + item + "}"), 3);

    // Refused updates write nothing: an existing version id, an unknown item, another message.
    Result existing = r;
    Result unknown = r;
    // Both ids are new, so that the refusal comes from the missing item and not from a version id
    // already in use. otherMessage likewise gets a new version id, which leaves the bod payload on
    // a cond item as its only fault.
    unknown.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    unknown.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    Result otherMessage = r;
    otherMessage.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    otherMessage.mutable_calib_data()->PackFrom(proto::korvane::ds::bodcal::BodCalibrationResultInfo());
    for (const Result* refused : {&existing, &unknown, &otherMessage}) {
        DbCalibrationManagement::RequestStatus s;
        layer->UpdateCalibrationResult(*refused, &s);
        EXPECT_FALSE(s.successfull());
    }
    // The same mismatch on the adding path: type 3 expects the cond message and gets a bod one.
    Result addedOther = result(3, nullptr);
    addedOther.mutable_calib_data()->PackFrom(proto::korvane::ds::bodcal::BodCalibrationResultInfo());
    DbCalibrationManagement::RequestStatus s;
    layer->AddNewCalibrationResult(addedOther, &s);
    EXPECT_FALSE(s.successfull());
    EXPECT_EQ(layer->GetCalibrationVersionCount(item), 3);
    // The internal id contains the item id, so "0" shows that not even the item row of the refused
    // add was written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_CalibrationResults WHERE sensor_internal_calibration_id = 'internal-" +
                     QString::fromStdString(addedOther.header().itemuuid()) + "'"),
              "0");

    // Ids sharing a prefix, "%" and "" never count other items.
    for (const std::string& text : {item.substr(0, 8), std::string("%"), std::string(""), std::string("_")}) {
        // No match gives an empty optional, not 0. The first eight characters are the leading
        // group of the UUID, which a prefix search would find, and "%" and "_" are LIKE wildcards.
        EXPECT_FALSE(layer->GetCalibrationVersionCount(text).has_value()) << text;
    }
}

TEST_F(CalibrationResults, ListsLooksUpAndRefusesUnreadablePayloads) {
    proto::korvane::ds::bodcal::BodCalibrationResultInfo bod;
    const Result r = result(5, &bod);
    DbCalibrationManagement::RequestStatus status;
    layer->AddNewCalibrationResult(r, &status);
    ASSERT_TRUE(status.successfull());

    DbCalibrationManagement::UniqueIDListResponse bods;
    // Filters by type: the single bod result is listed, while the turbidity list below is empty
    // but still successful. The exact size relies on TearDown having emptied the tables.
    layer->GetAllCalibrationResults(cal::kBod, &bods);
    EXPECT_TRUE(bods.status().successfull());
    EXPECT_EQ(bods.uuids_size(), 1);
    DbCalibrationManagement::UniqueIDListResponse turbs;
    layer->GetAllCalibrationResults(cal::kTurbidity, &turbs);
    EXPECT_TRUE(turbs.status().successfull());
    EXPECT_EQ(turbs.uuids_size(), 0);

    DbCalibrationManagement::UniqueID byInternal;
    // The request's uuid field carries the sensor's internal id here, and the answer is the item
    // id in braces.
    byInternal.set_uuid(r.sensor_calibration_internal_id());
    DbCalibrationManagement::UniqueIDResponse found;
    layer->GetLatestCalibrationUuidFromKnownDeviceId(byInternal, &found);
    EXPECT_TRUE(found.status().successfull());
    EXPECT_EQ(found.uuid(), "{" + r.header().itemuuid() + "}");
    // Taken as a plain value, this text matches no row. No match leaves the response without any
    // status, so a caller has to test has_status().
    byInternal.set_uuid("' OR '1'='1");
    DbCalibrationManagement::UniqueIDResponse none;
    layer->GetLatestCalibrationUuidFromKnownDeviceId(byInternal, &none);
    EXPECT_FALSE(none.has_status());
    EXPECT_TRUE(none.uuid().empty());

    // The text is well-formed JSON, so the update goes through; it names a field the bod message
    // does not read, so the failure shows only when the result is fetched.
    ASSERT_EQ(runSql(db, QString("UPDATE t_CalibrationResults_version SET results_value = '{\"nope\":1}' WHERE id = '%1'")
                             .arg(QString::fromStdString(r.header().itemversionuuid()))),
              "");
    DbCalibrationManagement::RequestStatus unreadable;
    const Result back = read(r.header().itemuuid(), unreadable);
    EXPECT_FALSE(unreadable.successfull());
    EXPECT_FALSE(back.has_header());
    // rfind with position 0 can match only at the start, so this is a prefix test; the parser's
    // own wording after it is left open.
    EXPECT_EQ(unreadable.error().text().rfind("Db: Statement Error. The stored calibration result does not read: ", 0),
              0u)
        << unreadable.error().text();
    DbCalibrationManagement::RequestStatus missing;
    // Unlike the lookup by internal id, a read of an unknown item sets a status with an error.
    read(QUuid::createUuid().toString().toStdString(), missing);
    EXPECT_FALSE(missing.successfull());
    EXPECT_TRUE(missing.has_error());
}

}  // namespace
