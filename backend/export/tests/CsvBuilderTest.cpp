// Separator and decimal-point texts, cell protection and the file writer.
#include "export/CSVBuilder.h"
#include "export/DecimalFormatter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvane::csvDataExportRowWise::qtApi;

namespace {

// A zero-width space. Placed after a point or comma between digits, it can't be seen, but a
// spreadsheet no longer takes the cell for a number or a date.
const QString ZW = QString(QChar(0x200B));

TEST(DecimalFormatter, SeparatorTexts) {
    // The first character counts and the rest is dropped, so "|x" gives '|'. An empty text and the
    // two characters backslash and t both mean a tab. The last case is one character in two UTF-8
    // bytes, so the text has to be decoded before its first character is taken.
    const std::pair<std::string, QChar> cases[] = {
        {";", u';'}, {",", u','}, {"", u'\t'}, {"\\t", u'\t'}, {"|x", u'|'}, {";;", u';'}, {"\xC2\xA7", QChar(0xA7)}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(getSeperatorFromString(text), expected);
    }
}

TEST(DecimalFormatter, DecimalPointTexts) {
    EXPECT_EQ(decimalFormatterOrDot(",")->format("7.021"), "7,021");
    EXPECT_EQ(decimalFormatterOrDot(",")->format("1.2.3"), "1,2,3");
    EXPECT_EQ(decimalFormatterOrDot(".")->format("7.021"), "7.021");
    // The lookup answers nullptr for these texts, and decimalFormatterOrDot then falls back to the
    // point.
    for (const std::string& unusable : {std::string(), std::string(",,"), std::string(" "), std::string("\xC2\xB7")}) {
        SCOPED_TRACE(unusable);
        EXPECT_EQ(getDecimalFormatterFromString(unusable), nullptr);
        EXPECT_EQ(decimalFormatterOrDot(unusable)->format("7.021"), "7.021");
    }
}

TEST(CsvBuilder, DataCellsUnderEachSeparator) {
    struct Case {
        QChar separator;
        QString cell, written;
    };
    // A comma brings quotes under ';' and '|' as well, while a ';' under a tab brings none. One
    // line feed after a number still leaves it a number, so "-5\n" gets no apostrophe, but
    // "-5\n\n" does.
    const Case cases[] = {
        {u';', "a;b", "\"a;b\""},
        {u';', "7.021", "7." + ZW + "021"},
        {u';', "7,021", "\"7," + ZW + "021\""},
        {u';', "12.05.2024", "12." + ZW + "05." + ZW + "2024"},
        {u';', "1.5,2.5", "\"1." + ZW + "5," + ZW + "2." + ZW + "5\""},
        {u';', "a.b 1. 2", "a.b 1. 2"},
        {u';', "say \"hi\"", "\"say \"\"hi\"\"\""},
        {u';', "two\nlines", "\"two\nlines\""},
        {u';', "cr\rhere", "\"cr\rhere\""},
        {u'\t', "a\tb", "\"a\tb\""},
        {u'\t', "a;b", "a;b"},
        {u'|', "a|b", "\"a|b\""},
        {u'|', "a,b", "\"a,b\""},
        // Formula-looking text is shown as text; numbers and the placeholder stay.
        {u';', "=SUM(A1)", "'=SUM(A1)"},
        {u';', "+49 170", "'+49 170"},
        {u';', "@user", "'@user"},
        {u';', "-x", "'-x"},
        {u';', "-0.5", "-0." + ZW + "5"},
        {u';', "+3", "+3"},
        {u';', "-", "-"},
        {u';', "=", "="},
        {u';', "-5\n", "\"-5\n\""},
        {u';', "-5\n\n", "\"'-5\n\n\""},
        {u';', "-1.5,2", "\"'-1." + ZW + "5," + ZW + "2\""},
        {u';', "+1,", "\"'+1,\""},
        {u';', "@\"1.2\"", "\"'@\"\"1." + ZW + "2\"\"\""},
        {u';', "x1..2", "x1..2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        EXPECT_EQ(CSVBuilder(c.separator, std::make_shared<DotDecimalFormatter>()).escapeCell(c.cell), c.written);
    }
}

TEST(CsvBuilder, HeaderIsQuotedButNotProtectedAndTextEndsInLineFeed) {
    CSVBuilder builder(u';', std::make_shared<DotDecimalFormatter>());
    builder.addTable({"a;b", "x,y", "1.5", "=h"}, {});
    EXPECT_EQ(builder.toText(), "\"a;b\";\"x,y\";1.5;=h\n");
    // The second table has no header and an empty first row, which gives two blank lines before
    // "1;2". The first table is still there, so toText does not use up what was added.
    builder.addTable({}, {{}, {"1", "2"}});
    EXPECT_EQ(builder.toText(), "\"a;b\";\"x,y\";1.5;=h\n\n\n1;2\n");
    EXPECT_EQ(CSVBuilder(u';', nullptr).toText(), "\n");
}

TEST(CsvBuilder, WriteTextFileStoresUtf8AfterByteOrderMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    ASSERT_TRUE(writeTextFile(path, QStringLiteral("\u00B0C\n"), true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split before "C" because a hex escape would otherwise take the C as a further
    // digit.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF\xC2\xB0" "C\n"));
    // A missing folder makes the write fail and is not created.
    EXPECT_FALSE(writeTextFile(dir.filePath("missing/out.csv"), "x\n", true));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

}  // namespace
