// The calibration-summary cache and provider with scripted handlers, the registry, and the
// expiry rule of cached summaries.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "sensors/CalibrationExpiry.h"
#include "sensors/CalibrationSummaryProvider.h"
#include "sensors/SensorTypeRegistry.h"

using namespace korvane::sensor;

namespace {

constexpr int64_t kSecond = 1000000000LL;
constexpr int64_t kDay = 86400 * kSecond;
// 2026-03-10T12:00:00Z
constexpr int64_t kMarch10Noon = 1773144000LL * kSecond;

// Stands in for a sensor type: each build is counted by sensor id and filled from the public
// fields, so a test can tell a cached summary from one built again. The settings calls only return
// 0.
class ScriptedHandler : public SensorTypeHandler {
public:
    explicit ScriptedHandler(int type) : type(type) {}
    int getSensorType() const override { return type; }
    int getSettings(const std::string&, sspb::SensorSettings*) override { return 0; }
    int updateSettings(const sspb::SensorSettings&, const sspb::SensorSettingsRequestContext&) override { return 0; }
    int resetSettings(const std::string&, const sspb::SensorSettingsRequestContext&) override { return 0; }
    int prepareCalibration(const std::string&, const sspb::SensorSettingsRequestContext&) override { return 0; }
    int getCalibrationHistory(const std::string&, int32_t, sspb::CalibrationHistoryReply*) override { return 0; }
    CalibrationSummaryBuild buildCalibrationSummary(const std::string& id) override {
        // Counted before the hook runs, so duringBuild already sees 1 in the first build.
        ++builds[id];
        if (duringBuild) duringBuild(id);
        CalibrationSummaryBuild build;
        build.summary.set_available(true);
        build.summary.set_valid(true);
        build.summary.set_external(external);
        build.summary.set_completed_at(completedAt);
        build.summary.set_interval_days(1);
        build.summary.set_interval_active(true);
        build.answered = answered;
        return build;
    }
    bool fillRuntimeSettings(const std::string&, CalibrationSummary& summary) override {
        // A quality of 0 means nothing to report: the summary is left alone, and false tells the
        // provider that there is no change to store.
        if (!runtimeQuality) return false;
        summary.set_hmk_quality(runtimeQuality);
        return true;
    }

    int type;
    std::map<std::string, int> builds;
    std::function<void(const std::string&)> duringBuild;
    bool external = false;
    bool answered = true;
    std::string completedAt = "2026-03-10T10:00:00+0000";
    int runtimeQuality = 0;
};

// One cache and one provider for each test. The provider's callbacks read listed, accepted and now
// when they are called, so a test changes these fields between passes without making a new
// provider.
struct Pass : ::testing::Test {
    CalibrationSummaryCache cache;
    std::shared_ptr<ScriptedHandler> handler = std::make_shared<ScriptedHandler>(1);
    std::map<std::string, bool> listed{{"a", true}, {"b", true}};  // false: listed without a handler
    bool accepted = true;
    int64_t now = kMarch10Noon;
    CalibrationSummaryProvider provider{
        cache,
        [this](const std::string& id) -> std::shared_ptr<SensorTypeHandler> {
            const auto it = listed.find(id);
            return it != listed.end() && it->second ? handler : nullptr;
        },
        [this] { return accepted; }, [this] { return now; }};
};

// A cached summary is reused for as long as its sensor stays in the requested list. Sensor a is
// built in the first pass and after its invalidation, which makes 2; b is built in the first pass
// and again when it returns, also 2.
TEST_F(Pass, BuildsOnlyUncachedSensorsAndRebuildsAfterInvalidationOrReturn) {
    auto summaries = provider({"a", "b"});
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_TRUE(summaries["a"].valid());
    provider({"a", "b"});
    provider({"a", "b"});
    EXPECT_EQ(handler->builds["a"], 1);
    EXPECT_EQ(handler->builds["b"], 1);

    cache.invalidate("a");  // only that sensor is built again
    provider({"a", "b"});
    EXPECT_EQ(handler->builds["a"], 2);
    EXPECT_EQ(handler->builds["b"], 1);

    summaries = provider({"a"});  // b left: its summary goes, its counter stays
    EXPECT_EQ(summaries.count("b"), 0u);
    EXPECT_FALSE(cache.get("b"));
    EXPECT_EQ(cache.generation("a"), 1u);
    provider({"a", "b"});
    EXPECT_EQ(handler->builds["b"], 2);
    // Only the invalidation raised the counter; building and storing left it at 1.
    EXPECT_EQ(cache.generation("a"), 1u);
    EXPECT_EQ(cache.generation("never"), 0u);
}

// Only the first build is invalidated half-way. The counter has moved from 0 to 1 by the time the
// summary is to be stored, so the pass neither keeps nor returns it.
TEST_F(Pass, AnInvalidationDuringTheBuildDropsTheBuiltSummary) {
    handler->duringBuild = [this](const std::string& id) {
        if (handler->builds[id] == 1) cache.invalidate(id);
    };
    auto summaries = provider({"a"});
    EXPECT_EQ(summaries.count("a"), 0u);
    EXPECT_FALSE(cache.get("a"));
    summaries = provider({"a"});  // the following pass builds it again and keeps it
    EXPECT_EQ(summaries.count("a"), 1u);
    EXPECT_TRUE(cache.get("a"));
    EXPECT_EQ(handler->builds["a"], 2);
}

// The first build has no answer and is repeated by the next pass; that one is kept and serves the
// third, hence 2 builds for three passes.
TEST_F(Pass, ASummaryBuiltWithoutAnAnswerIsShownButNotKept) {
    handler->answered = false;
    auto summaries = provider({"a"});
    ASSERT_EQ(summaries.count("a"), 1u);
    EXPECT_TRUE(summaries["a"].available());
    EXPECT_FALSE(cache.get("a"));
    handler->answered = true;
    provider({"a"});
    provider({"a"});
    EXPECT_EQ(handler->builds["a"], 2);
    EXPECT_TRUE(cache.get("a"));
}

// The repeated id gives one entry, so three ids make two summaries. An empty summary counts as
// acceptable and not expired, and it is cached like a built one.
TEST_F(Pass, SensorsWithoutHandlerGetAnEmptySummaryOnce) {
    listed = {{"orphan", false}};
    auto summaries = provider({"orphan", "unlisted", "orphan"});
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_FALSE(summaries["orphan"].available());
    EXPECT_TRUE(summaries["orphan"].acceptable());
    EXPECT_FALSE(summaries["unlisted"].expired());
    EXPECT_TRUE(cache.get("unlisted"));
}

// An external calibration is acceptable only while the setting allows it. Both flags are worked
// out in each pass on the copy handed out, so a change of setting or time shows at once with a
// single build.
TEST_F(Pass, AcceptanceAndExpiryFollowTheSettingAndTheClockWithoutRebuild) {
    handler->external = true;
    listed = {{"ext", true}};
    EXPECT_TRUE(provider({"ext"})["ext"].acceptable());
    accepted = false;
    EXPECT_FALSE(provider({"ext"})["ext"].acceptable());
    EXPECT_FALSE(provider({"ext"})["ext"].expired());
    now += kDay;  // completed 10:00, one day's interval: expired after 10:00 the next day
    // The clock now stands at noon on 11 March, two hours past the end of the interval.
    EXPECT_TRUE(provider({"ext"})["ext"].expired());
    EXPECT_EQ(handler->builds["ext"], 1);
    EXPECT_FALSE(cache.get("ext")->expired());  // the cached one stays as built
}

// While the handler reports no change the cached quality stays 0. Once it reports 3, the returned
// and the cached summary both hold 3, and the build count is still 1.
TEST_F(Pass, RuntimeValuesAreStoredOnlyWhenTheHandlerChangedSomething) {
    provider({"a"});
    provider({"a"});
    EXPECT_EQ(cache.get("a")->hmk_quality(), 0);
    handler->runtimeQuality = 3;
    EXPECT_EQ(provider({"a"})["a"].hmk_quality(), 3);
    EXPECT_EQ(cache.get("a")->hmk_quality(), 3);
    EXPECT_EQ(handler->builds["a"], 1);
}

TEST(CalibrationSummaryCache, StoresOnlyWithTheCurrentCounter) {
    CalibrationSummaryCache cache;
    CalibrationSummary summary;
    summary.set_valid(true);
    cache.storeIfCurrent("s", summary, 1);  // counter 0: dropped
    EXPECT_FALSE(cache.get("s"));
    cache.invalidate("s");
    cache.storeIfCurrent("s", summary, 1);
    EXPECT_TRUE(cache.get("s")->valid());
    // The result keeps the order and the repeats of the request and leaves out only s, which is
    // cached.
    EXPECT_EQ(cache.uncachedSensors({"t", "s", "t"}), (std::vector<std::string>{"t", "t"}));
}

// The limit itself is still in time: 10:00+0200 is 08:00Z, so the interval ends at 08:00Z the next
// day, four hours before noon, and a second later the calibration has expired. With an active
// interval and a valid calibration not on default, an empty time counts as expired, while an
// unreadable one does not.
TEST(CalibrationExpiry, ZoneOffsetsAreAppliedAndTheRulesHold) {
    struct Case {
        const char* completedAt;
        int64_t now;
        bool active, valid, onDefault;
        bool expired;
    };
    // One day's interval; completed at 10:00 local time in each zone.
    const Case cases[] = {
        {"2026-03-09T10:00:00+0200", kMarch10Noon - 4 * 3600 * kSecond, true, true, false, false},  // 08:00Z, exactly
        {"2026-03-09T10:00:00+0200", kMarch10Noon - 4 * 3600 * kSecond + kSecond, true, true, false, true},
        {"2026-03-09T10:00:00-0500", kMarch10Noon + 3 * 3600 * kSecond, true, true, false, false},  // 15:00Z
        {"2026-03-09T10:00:00-0500", kMarch10Noon + 3 * 3600 * kSecond + kSecond, true, true, false, true},
        {"2026-03-09T10:00:00Z", kMarch10Noon - 2 * 3600 * kSecond + kSecond, true, true, false, true},
        {"2026-03-09T10:00:00Z", kMarch10Noon - 2 * 3600 * kSecond - kSecond, true, true, false, false},
        {"", kMarch10Noon, true, true, false, true},
        {"yesterday", kMarch10Noon, true, true, false, false},
        {"", kMarch10Noon, false, true, false, false},
        {"", kMarch10Noon, true, false, false, false},
        {"", kMarch10Noon, true, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCalibrationExpired(c.completedAt, 1, c.active, c.valid, c.onDefault, c.now), c.expired)
            << c.completedAt << " at " << c.now;
    }
    // An unreadable time must leave a message although the result is only false, so stderr is
    // captured around one more call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(isCalibrationExpired("yesterday", 1, true, true, false, kMarch10Noon));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("isCalibrationExpired: cannot parse 'yesterday': "), std::string::npos) << log;
}

// The handler's own type decides the key, not the code asked for: code 2 gives a handler of type
// 1, so no type 2 appears, and code 9 gives no handler and is left out. Without a factory the
// registry stays empty.
TEST(SensorTypeRegistry, KeepsEachHandlerUnderItsOwnType) {
    const auto registry = SensorTypeRegistry::build({1, 2, 9}, [](int code) -> std::shared_ptr<SensorTypeHandler> {
        if (code == 9) return nullptr;
        return std::make_shared<ScriptedHandler>(code == 2 ? 1 : code);  // code 2 answers as type 1
    });
    EXPECT_EQ(registry.registeredTypes(), (std::set<int>{1}));
    EXPECT_EQ(registry.handlerFor(9), nullptr);
    EXPECT_TRUE(SensorTypeRegistry::build({1}, nullptr).registeredTypes().empty());
    EXPECT_EQ(sensorTypeOfSettingsCase(sspb::SensorSettings::kPh), 1);
    EXPECT_EQ(sensorTypeOfSettingsCase(sspb::SensorSettings::kBod), 6);
    EXPECT_EQ(sensorTypeOfSettingsCase(sspb::SensorSettings::SETTINGS_NOT_SET), 0);
}

}  // namespace
