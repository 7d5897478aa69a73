// The generic-method adapter over an in-memory method-setting service on a loopback port.
#include "FakeMethodSettings.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"
#include "helpers/GenericMethods.h"

#include <QtTest>

using korvane::tessaro::frontend::methodeditor::TessaroGenericMethodServiceClientDbAdapter;
using namespace methodeditor_test;
namespace gm = proto::korvane::ds::tessaro::methodsetting;

namespace {

const char* const GENERIC = R"({"productType":"tessaro","methodModules":[{"methodModuleType":"general-settings"}]})";
const char* const FIXED = R"({"ourSourSettings":{"durationMinutes":5}})";

// The product type stays unset, and the id is empty unless given, which suits a create request:
// there the new id comes from the service and the test reads it back from the store.
gm::GenericMethod method(const std::string& name, const std::string& itemUuid = {}) {
    gm::GenericMethod m;
    m.mutable_header()->set_name(name);
    m.mutable_header()->set_itemuuid(itemUuid);
    m.add_methodmodules()->set_methodmoduletype("general-settings");
    return m;
}

}  // namespace

// Each test seeds the in-memory service, sends a request through the adapter over the loopback
// port, then checks both the answer and what the store holds. The adapter reports on two levels:
// the bool is false for a null response pointer, while a refusal or an unknown id still returns
// true and shows up as an unsuccessful status with an error text. A test must therefore check the
// status as well as the bool.
class GenericMethodAdapterTest : public QObject {
    Q_OBJECT

    FakeMethodSettings fake;
    // Members are destroyed in reverse order, so the adapter goes before the server it talks to,
    // and the server before the fake whose pointer it holds. Keep this order of declaration.
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<TessaroGenericMethodServiceClientDbAdapter> adapter;

private slots:
    // Runs once for the whole class. The server has to be up before the adapter is built, because
    // its address is known only then; a failed port check returns here and Qt Test then skips the
    // test functions.
    void initTestCase() {
        server = std::make_unique<LoopbackServer>(&fake);
        QVERIFY(server->port > 0);
        adapter = std::make_unique<TessaroGenericMethodServiceClientDbAdapter>(server->address());
    }
    // Runs before each test function, so a test may index stored() from 0 and compare the full
    // list of writes without leftovers from the one before.
    void init() { fake.reset(); }

    void nullResponsesCallNothing() {
        QVERIFY(!adapter->CreateGenericMethod({}, nullptr));
        QVERIFY(!adapter->UpdateGenericMethod({}, nullptr));
        QVERIFY(!adapter->GetGenericMethod({}, nullptr));
        QVERIFY(!adapter->DeleteGenericMethod({}, nullptr));
        QVERIFY(!adapter->GetAllGenericMethods(nullptr));
        QVERIFY(!adapter->GetMethodApprovalData({}, nullptr));
        // An empty call log shows that the null check comes before any request goes out, not after
        // the service has answered.
        QVERIFY(fake.calls.isEmpty());
    }

    // A stored namesake (a fixed method, or a duplicate) never lends its id to the new method.
    void createAnswersTheNewIdsBesideANamesake() {
        // Seeded first so that it stays at index 0, where the end of the test checks that both
        // creates left it as it was.
        fake.put("fixed-1", "OUR_SOUR", FIXED);
        fake.put("twin-1", "Twin", GENERIC);
        // One name collides with a fixed method and the other with a generic one. An adapter that
        // found the new method by its name could answer fixed-1 or twin-1, and the id comparison
        // below would fail.
        for (const std::string name : {"OUR_SOUR", "Twin"}) {
            gm::CreateGenericMethodRequest request;
            *request.mutable_methodsetting() = method(name);
            // Makes the precondition explicit: the request names no product, so the "tessaro"
            // found in the stored payload further down was filled in by the adapter.
            request.mutable_methodsetting()->clear_producttype();
            request.set_createdbyuseruuid("user-7");
            gm::CreateGenericMethodResponse response;
            QVERIFY(adapter->CreateGenericMethod(request, &response));
            QVERIFY(response.createresponse().status().successfull());
            const auto& pair = response.createresponse().itemversionuuidpair();
            // The method just created is expected at the end of the store, after the seeds and any
            // earlier round of this loop.
            const auto created = fake.stored().back();
            QCOMPARE(pair.itemuuid(), created.header().itemuuid());
            QCOMPARE(pair.versionuuid(), created.header().itemversionuuid());
            QCOMPARE(created.header().name(), name);
            QCOMPARE(created.header().version(), std::string("1"));
            QCOMPARE(created.header().createdbyuseruuid(), std::string("user-7"));
            QCOMPARE(created.header().editedbyuseruuid(), std::string("user-7"));
            QVERIFY(created.active());
            QVERIFY(!created.predefined());
            const auto payload = korvane::tessaro::parseGenericMethod(created.methodsetting());
            QVERIFY(payload.has_value());
            QCOMPARE(payload->producttype(), std::string("tessaro"));
            // The raw text is searched in addition to being parsed, because the spelling of the
            // key is itself part of the stored format.
            QVERIFY(created.methodsetting().find("\"methodModuleType\"") != std::string::npos);
        }
        QCOMPARE(fake.stored()[0].header().itemuuid(), std::string("fixed-1"));
        QCOMPARE(fake.stored()[0].methodsetting(), std::string(FIXED));
    }

    void refusalsKeepTheBackendTextOrGiveTheirOwn() {
        for (const std::string& text : {std::string("name taken"), std::string()}) {
            // init() runs once per test function, not per round, so the loop has to reset the fake
            // itself.
            fake.reset();
            fake.refuse = true;
            fake.refuseText = text;
            gm::CreateGenericMethodResponse created;
            gm::CreateGenericMethodRequest request;
            *request.mutable_methodsetting() = method("A");
            QVERIFY(adapter->CreateGenericMethod(request, &created));
            QVERIFY(!created.createresponse().status().successfull());
            // "name taken" must come through unchanged, while an empty backend text is replaced by
            // the adapter's own sentence, so a failed create still carries a reason.
            const std::string expected = text.empty() ? "Failed to create method setting" : text;
            QCOMPARE(created.createresponse().status().error().text(), expected);
            QVERIFY(created.createresponse().itemversionuuidpair().itemuuid().empty());
        }
        fake.reset();
        // The method must exist before the refused update: for an unknown id the adapter answers
        // "Method not found: ..." by itself and the backend's "locked" would not be reached.
        fake.put("m-1", "A", GENERIC);
        fake.refuse = true;
        fake.refuseText = "locked";
        gm::UpdateGenericMethodRequest update;
        *update.mutable_methodsetting() = method("A", "m-1");
        gm::UpdateGenericMethodResponse updated;
        QVERIFY(adapter->UpdateGenericMethod(update, &updated));
        QVERIFY(!updated.updateresponse().status().successfull());
        QCOMPARE(updated.updateresponse().status().error().text(), std::string("locked"));
    }

    void updateOfAnUnknownOrInactiveIdWritesNothing() {
        // An inactive method counts as missing for an update, so old-1 gets the same error as an
        // id that was never stored.
        fake.put("old-1", "Old", GENERIC, /*active=*/false);
        for (const std::string id : {"old-1", "nope"}) {
            gm::UpdateGenericMethodRequest request;
            *request.mutable_methodsetting() = method("X", id);
            gm::UpdateGenericMethodResponse response;
            QVERIFY(adapter->UpdateGenericMethod(request, &response));
            QVERIFY(!response.updateresponse().status().successfull());
            QCOMPARE(response.updateresponse().status().error().text(), "Method not found: " + id);
        }
        // Checks writes() and not the full call log: looking the id up is allowed, sending an
        // update is not.
        QVERIFY(fake.writes().isEmpty());
    }

    void updateKeepsVersionAndPredefinedAndAnswersTheNewVersion() {
        // The request built below carries neither the predefined flag nor a version. The flag can
        // still be true afterwards only if the adapter takes it over from the stored method.
        fake.put("m-1", "Logger", GENERIC, true, /*predefined=*/true, "4");
        gm::UpdateGenericMethodRequest request;
        *request.mutable_methodsetting() = method("Logger 2", "m-1");
        request.set_editedbyuseruuid("user-9");
        gm::UpdateGenericMethodResponse response;
        QVERIFY(adapter->UpdateGenericMethod(request, &response));
        QVERIFY(response.updateresponse().status().successfull());
        const auto stored = fake.stored().front();
        QVERIFY(stored.predefined());
        QCOMPARE(stored.header().name(), std::string("Logger 2"));
        QCOMPARE(stored.header().editedbyuseruuid(), std::string("user-9"));
        QCOMPARE(response.updateresponse().itemversionuuidpair().itemuuid(), std::string("m-1"));
        QCOMPARE(response.updateresponse().itemversionuuidpair().versionuuid(), stored.header().itemversionuuid());
        // Comparing the whole list proves that the edit is a single update of m-1, with no extra
        // create or delete beside it.
        QCOMPARE(fake.writes(), QStringList{"UpdateMethodSetting:m-1"});
    }

    void getAnswersTheStoredHeaderOrWhyNot() {
        fake.put("fixed-1", "OUR_SOUR", FIXED);
        // The payload's own header says "Inner" and version 9, while the stored record says
        // "Stored name" and version 3. The record has to win. A list holding one empty module is
        // enough to make the method generic.
        fake.put("m-1", "Stored name", R"({"header":{"name":"Inner","version":"9"},"methodModules":[{}]})", true,
                 false, "3");
        fake.put("old-1", "Deleted", GENERIC, /*active=*/false);  // as the method list's delete leaves it
        struct Case { std::string id, error; };
        // An empty error text marks the case that must succeed; the loop derives the expected
        // status from it.
        for (const Case& c : {Case{"fixed-1", "Method is not a generic method: fixed-1"},
                              Case{"nope", "Method not found: nope"}, Case{"old-1", "Method not found: old-1"},
                              Case{"m-1", ""}}) {
            gm::GetGenericMethodRequest request;
            request.mutable_uniqueid()->set_uuid(c.id);
            gm::GetGenericMethodResponse response;
            QVERIFY(adapter->GetGenericMethod(request, &response));
            QCOMPARE(response.status().successfull(), c.error.empty());
            QCOMPARE(response.status().error().text(), c.error);
            if (!c.error.empty()) continue;
            const auto& h = response.methodsetting().header();
            QCOMPARE(h.name(), std::string("Stored name"));
            QCOMPARE(h.version(), std::string("3"));
            // The fake's version ids join the item id, "-v" and the version, so m-1 at version 3
            // gives m-1-v3.
            QCOMPARE(h.itemversionuuid(), std::string("m-1-v3"));
            QCOMPARE(h.createdatts(), std::string("2025-05-06T07:08:09Z"));
            QCOMPARE(h.editedbyuseruuid(), std::string("editor"));
            QVERIFY(response.methodsetting().active());
        }
    }

    void listingKeepsActiveGenericMethodsAsDrafts() {
        // Of the five seeds two are listed: b is inactive, c is a fixed method and e has no
        // modules. Delta shows that an empty product type does not exclude a method as long as it
        // has modules.
        fake.put("a", "Alpha", GENERIC, true, false, "2");
        fake.put("b", "Beta", GENERIC, /*active=*/false);
        fake.put("c", "OUR_SOUR", FIXED);
        fake.put("d", "Delta", R"({"productType":"","methodModules":[{"methodModuleType":"measurement"}]})");
        fake.put("e", "Empty", R"({"productType":""})");
        gm::GetAllGenericMethodsResponse response;
        QVERIFY(adapter->GetAllGenericMethods(&response));
        QVERIFY(response.status().successfull());
        QCOMPARE(response.methods_size(), 2);
        QCOMPARE(response.methods(0).itemuuid(), std::string("a"));
        QCOMPARE(response.methods(0).currentversion(), std::string("2"));
        QCOMPARE(response.methods(1).name(), std::string("Delta"));
        for (const auto& item : response.methods()) QCOMPARE(item.approvalstatus(), std::string("DRAFT"));

        // A failed listing must give an error status and no methods, so that a caller can tell it
        // from a store that is simply empty.
        fake.failListing = true;
        gm::GetAllGenericMethodsResponse failed;
        QVERIFY(adapter->GetAllGenericMethods(&failed));
        QVERIFY(!failed.status().successfull());
        QCOMPARE(failed.status().error().text(), std::string("Failed to fetch method settings"));
        QCOMPARE(failed.methods_size(), 0);
    }

    void approvalDataAndDelete() {
        // Unlike GetGenericMethod, the approval data is also answered for a fixed method. Although
        // this one is predefined and at version 5, it is reported as an unlocked draft.
        fake.put("fixed-1", "OUR_SOUR", FIXED, true, true, "5");
        gm::GetMethodApprovalDataRequest request;
        request.set_methodid("fixed-1");
        gm::GetMethodApprovalDataResponse data;
        QVERIFY(adapter->GetMethodApprovalData(request, &data));
        QVERIFY(data.status().successfull());
        QCOMPARE(data.methodname(), std::string("OUR_SOUR"));
        QCOMPARE(data.methodversion(), std::string("5"));
        QCOMPARE(data.versionid(), std::string("fixed-1-v5"));
        QCOMPARE(data.approvalstatus(), std::string("DRAFT"));
        QVERIFY(!data.islocked());
        QCOMPARE(data.createdbyuuid(), std::string("creator"));
        QCOMPARE(data.editedat(), std::string("2025-06-07T08:09:10Z"));

        request.set_methodid("nope");
        gm::GetMethodApprovalDataResponse missing;
        QVERIFY(adapter->GetMethodApprovalData(request, &missing));
        QCOMPARE(missing.status().error().text(), std::string("Method not found: nope"));

        gm::DeleteGenericMethodRequest remove;
        remove.mutable_uniqueid()->set_uuid("fixed-1");
        remove.set_deletedbyuseruuid("user-1");
        gm::DeleteGenericMethodResponse removed;
        QVERIFY(adapter->DeleteGenericMethod(remove, &removed));
        QVERIFY(removed.status().successfull());
        // Looks at the store as well as the status. A fixed, predefined method can be deleted
        // through this call too.
        QVERIFY(fake.stored().empty());
    }
};

// Needs only a QCoreApplication, so the test runs without a display. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(GenericMethodAdapterTest)
#include "GenericMethodAdapterTest.moc"
