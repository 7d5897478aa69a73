// Shortening a message's texts to fit a size.
#include "datastructures/ShortenedTexts.h"

#include "korvane_datastructures_audittrail.pb.h"

#include <google/protobuf/struct.pb.h>
#include <gtest/gtest.h>

using namespace korvane::datastructures;
namespace at = proto::korvane::ds::audittrail;

namespace {

// The size is compared first because the unsigned subtraction would wrap for a shorter text, and
// compare would then throw.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The limit counts the bytes kept, without the marker. With 3 bytes the cut would fall inside the
// second character, so it moves back to 2; with 4 it falls between characters and both stay.
TEST(ShortenedTexts, AMarkerNamesTheStoredLengthAndNoCharacterIsSplit) {
    const std::string umlauts = "\xC3\xA4\xC3\xA4\xC3\xA4";  // three two-byte characters
    EXPECT_EQ(shortenedText(umlauts, 3), "\xC3\xA4 [shortened: 6 bytes stored]");
    EXPECT_EQ(shortenedText(umlauts, 4), "\xC3\xA4\xC3\xA4 [shortened: 6 bytes stored]");
    EXPECT_EQ(shortenedText("abc", 10), "abc [shortened: 3 bytes stored]");
    // Shortened again, it still names the stored length.
    EXPECT_EQ(shortenedText("abcdef [shortened: 900 bytes stored]", 2), "ab [shortened: 900 bytes stored]");
    // Without a number in it, the bracketed part is no marker but ordinary text, so the whole
    // input of 30 bytes is counted.
    EXPECT_EQ(shortenedText("ab [shortened: x bytes stored]", 2), "ab [shortened: 30 bytes stored]");
}

// A list of many large entries: the long texts are cut to one length, the short ones kept, and the
// packed descriptions cut inside their own type.
TEST(ShortenedTexts, ManyLargeEntriesFitTogether) {
    // Twenty entries of about 400 KiB make roughly 8000 KiB, so on average each may keep about 51
    // KiB under the 1 MiB limit.
    at::AuditTrailListResponse list;
    for (int i = 0; i < 20; ++i) {
        auto* entry = list.add_audittrail();
        entry->set_log_id(std::to_string(i));
        entry->set_comments(std::string(300 * 1024, 'c'));
        at::AuditTrailStatusMessage status;
        status.set_status(std::string(100 * 1024, 's'));
        // The prefix differs from protobuf's default one, so the type_url check below also shows
        // that repacking a cut description keeps the prefix it came with.
        entry->mutable_description()->PackFrom(status, "korvane.types/");
    }
    const std::size_t limit = 1024 * 1024;
    ASSERT_TRUE(fitTextsWithin(list, limit));
    EXPECT_LE(list.ByteSizeLong(), limit);
    // The first entry gives the reference length; the others must match it, so no entry pays for
    // the size of the rest.
    const std::size_t cut = list.audittrail(0).comments().size();
    for (int i = 0; i < 20; ++i) {
        const auto& entry = list.audittrail(i);
        EXPECT_EQ(entry.log_id(), std::to_string(i));
        EXPECT_EQ(entry.comments().size(), cut);
        EXPECT_TRUE(endsWith(entry.comments(), " [shortened: 307200 bytes stored]"));
        EXPECT_EQ(entry.description().type_url(), "korvane.types/proto.korvane.ds.audittrail.AuditTrailStatusMessage");
        at::AuditTrailStatusMessage status;
        ASSERT_TRUE(entry.description().UnpackTo(&status));
        EXPECT_TRUE(endsWith(status.status(), " [shortened: 102400 bytes stored]"));
    }
}

// Comparing serialized bytes shows that no field changed at all, neither when the message already
// fits nor when fitting fails.
TEST(ShortenedTexts, WhatFitsOrCannotFitIsLeftAsItIs) {
    at::AuditTrail small;
    small.set_comments("comment");
    const std::string before = small.SerializeAsString();
    EXPECT_TRUE(fitTextsWithin(small, 1024));
    EXPECT_EQ(small.SerializeAsString(), before);

    // The bytes of a packed type this process does not know cannot be cut.
    at::AuditTrail opaque;
    opaque.set_comments(std::string(10 * 1024, 'c'));
    opaque.mutable_description()->set_type_url("korvane.types/unknown.Type");
    opaque.mutable_description()->set_value(std::string(100 * 1024, 'v'));
    const std::string opaqueBefore = opaque.SerializeAsString();
    // The opaque value alone takes 100 KiB, twice the limit, so cutting the comment could not
    // help. The call reports false and leaves the comment whole instead of shortening it in vain.
    EXPECT_FALSE(fitTextsWithin(opaque, 50 * 1024));
    EXPECT_EQ(opaque.SerializeAsString(), opaqueBefore);
}

// The key takes 200 of the 300 KiB allowed, so the value has to shrink from 500 KiB to less than
// 100 KiB.
TEST(ShortenedTexts, MapKeysStayWhole) {
    google::protobuf::Struct fields;
    const std::string key(200 * 1024, 'k');
    (*fields.mutable_fields())[key].set_string_value(std::string(500 * 1024, 'v'));
    ASSERT_TRUE(fitTextsWithin(fields, 300 * 1024));
    // Looked up with the full key and asserted first, since at() on a protobuf map aborts the
    // process when the key is missing.
    ASSERT_EQ(fields.fields().count(key), 1u);
    EXPECT_TRUE(endsWith(fields.fields().at(key).string_value(), " [shortened: 512000 bytes stored]"));
}
