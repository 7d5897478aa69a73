/*
 * Checks where supportInfoFor takes the QR code path, brand name, telephone and e-mail of the
 * support page from. The fixture builds a throw-away installation tree, and the platform handed to
 * the function carries that tree as its root, so nothing is read from the real /usr/share. One
 * table of cases compares the four fields each, and a last test uses an empty root to pin the
 * absolute installed path.
 */
#include "frontend/core/features/service/SupportInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

using korvane::frontend::SupportInfo;
using korvane::frontend::supportInfoFor;
using korvane::utils::Platform;

// A root holding the brand directories of KEL and of the maker's own brand, each with an
// address file, and of RYN with none.
class SupportInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The \xC3\xBC bytes are the UTF-8 form of "ü"; the table expects the name decoded as
        // UTF-8, so reading the file in a one-byte encoding would fail the test.
        writeAddress("KEL", "[Company]\nBrandName=Kelvane B\xC3\xBCro\nTelephone=+49 30 1234\nEmail=service@kel.example\n");
        writeAddress("Orvel", "[Company]\nBrandName=Orvel Labs\nTelephone=+1 555 0100\nEmail=help@orvel.example\n");
        ASSERT_TRUE(QDir().mkpath(brandDir("RYN")));
    }

    QString brandDir(const QString& brand) const { return root.path() + "/usr/share/korvane/brand/" + brand; }
    QString qrCode(const QString& brand) const { return brandDir(brand) + "/manual_qr_image/qrCode.svg"; }

    // A failed ASSERT leaves only this helper, not SetUp, but it still counts as a fatal failure,
    // so the test body does not run on half a tree.
    void writeAddress(const QString& brand, const QByteArray& ini)
    {
        ASSERT_TRUE(QDir().mkpath(brandDir(brand) + "/service_address"));
        QFile file(brandDir(brand) + "/service_address/service-address");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    Platform platform(bool onTarget) const { return {onTarget, root.path(), "/home/dev"}; }

    QTemporaryDir root;
};

TEST_F(SupportInfoTest, BrandFilesOnTheInstrumentDefaultsElsewhere)
{
    // Expected wherever the brand files are not consulted: an empty QR path and telephone, a fixed
    // name and the address built in as KORVANE_SUPPORT_EMAIL.
    const SupportInfo defaults{"", "Laboratory Orvel brand", "", KORVANE_SUPPORT_EMAIL};
    struct Row {
        const char* what;
        bool onTarget;
        std::optional<QString> brand;
        SupportInfo expected;
    };
    // The first row names KEL although its files exist, to show that the platform decides before
    // the brand does. The last two rows show that the QR path is composed without looking for the
    // file, while missing address data gives empty fields and not the defaults.
    const std::vector<Row> rows = {
        {"off the instrument", false, QString("KEL"), defaults},
        {"no service controller", true, std::nullopt, defaults},
        {"brand with its files", true, QString("KEL"),
         {qrCode("KEL"), QString::fromUtf8("Kelvane B\xC3\xBCro"), "+49 30 1234", "service@kel.example"}},
        {"empty brand is the maker's", true, QString(""),
         {qrCode("Orvel"), "Orvel Labs", "+1 555 0100", "help@orvel.example"}},
        {"no address file", true, QString("RYN"), {qrCode("RYN"), "", "", ""}},
        {"no brand directory", true, QString("kel"), {qrCode("kel"), "", "", ""}},
    };
    for (const auto& row : rows) {
        const SupportInfo info = supportInfoFor(platform(row.onTarget), row.brand);
        EXPECT_EQ(info.qrCodePath, row.expected.qrCodePath) << row.what;
        EXPECT_EQ(info.brandName, row.expected.brandName) << row.what;
        EXPECT_EQ(info.telephone, row.expected.telephone) << row.what;
        EXPECT_EQ(info.email, row.expected.email) << row.what;
    }
}

TEST_F(SupportInfoTest, OnTheInstrumentItselfTheBrandFilesAreTheInstalledOnes)
{
    // With an empty root nothing is put before the path, so it must come out exactly as installed.
    const SupportInfo info = supportInfoFor({true, "", ""}, QString("B"));
    EXPECT_EQ(info.qrCodePath, "/usr/share/korvane/brand/B/manual_qr_image/qrCode.svg");
}

}  // namespace
