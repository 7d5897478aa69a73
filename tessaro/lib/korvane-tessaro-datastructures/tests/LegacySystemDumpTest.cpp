/*
 * Checks that a Base64 text is written to a file as exact bytes, and that bad input or an unusable
 * path is reported as failure.
 */
#include "helpers/LegacySystemDump.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace korvane::tessaro;

TEST(LegacySystemDump, WritesTheDecodedBytes)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/" + QString::fromStdString(LEGACY_SYSTEM_DUMP_FILE_NAME)).toStdString();
    ASSERT_TRUE(createFileFromBase64("UEdETVAAAf8=", path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The explicit length of 8 is needed because the data contains a zero byte, which would
    // otherwise end the literal early.
    EXPECT_EQ(file.readAll(), QByteArray("PGDMP\x00\x01\xff", 8));
}

TEST(LegacySystemDump, RefusesEmptyOrBrokenData)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/dump").toStdString();
    EXPECT_FALSE(createFileFromBase64("", path));
    EXPECT_FALSE(createFileFromBase64("!!!!", path));
    // A valid beginning does not help: broken characters later refuse the whole text.
    EXPECT_FALSE(createFileFromBase64("UEdETVAA!!!!", path));
    // None of the refused texts may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    // The text is well-formed here; the missing directory causes the failure.
    EXPECT_FALSE(createFileFromBase64("UEdETVA=", (dir.path() + "/missing/dump").toStdString()));
}
