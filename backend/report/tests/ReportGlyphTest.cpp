// Every unit and label text the reports print has a glyph in the font the report embeds.
#include "ReportTestFixture.h"

#include "constants/MeasuredQuantities.h"
#include "constants/ReportLabels.h"
#include "constants/ReportTemperatureUnit.h"
#include "constants/ResultUnits.h"

#include <QString>

#include <set>
#include <sstream>

namespace {

using namespace korvane::report;
using namespace korvane::report::test;
namespace q = korvane::constants;

// The code points the font maps, from fontconfig's reading of its character map ("20-7e a0 ...").
std::set<uint> fontCharacters(const std::string& fontFile) {
    // The format limits the output to the character set, which leaves just the hexadecimal ranges
    // to parse.
    const ProgramOutput charset = runProgram("fc-query", {"--format=%{charset}", fontFile});
    // An ASSERT would not compile here, as it returns without a value. After a failure the
    // function goes on, and the caller stops if the set is empty.
    EXPECT_EQ(charset.exitCode, 0) << fontFile;
    std::set<uint> characters;
    std::istringstream ranges(charset.text);
    std::string range;
    while (ranges >> range) {
        // A range is either "first-last" or a single code point. "20-7e" gives 0x20 to 0x7e, 95
        // characters with both ends included; "a0" has no dash, so first and last are both 0xa0.
        const auto dash = range.find('-');
        const uint first = std::stoul(range.substr(0, dash), nullptr, 16);
        const uint last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1), nullptr, 16);
        for (uint c = first; c <= last; ++c) characters.insert(c);
    }
    return characters;
}

// The texts are listed by hand, so a new unit or label is covered by the test only once it is
// added here. The literals further down cover subscripts, the ohm and degree signs and the German
// letters.
std::vector<QString> reportTexts() {
    std::vector<QString> texts = {
        q::SENSOR_TYPE_NAME_PH,
        q::SENSOR_TYPE_NAME_LYR_OXYGEN,
        q::SENSOR_TYPE_NAME_CONDUCTIVITY,
        q::SENSOR_TYPE_NAME_ORP,
        q::SENSOR_TYPE_NAME_TURBIDITY,
        q::SENSOR_TYPE_NAME_RALVIX_OXYGEN,
        q::QUANTITY_VOLTAGE_NAME,
        q::QUANTITY_VOLTAGE_SYMBOL,
        q::QUANTITY_VOLTAGE_LABEL,
        q::QUANTITY_VOLTAGE_UNIT,
        q::QUANTITY_PH_NAME,
        q::QUANTITY_PH_SYMBOL,
        q::QUANTITY_PH_LABEL,
        q::QUANTITY_PH_UNIT,
        q::QUANTITY_CONDUCTANCE_NAME,
        q::QUANTITY_CONDUCTANCE_SYMBOL,
        q::QUANTITY_CONDUCTANCE_LABEL,
        q::QUANTITY_CONDUCTANCE_UNIT,
        q::QUANTITY_CONDUCTIVITY_NAME,
        q::QUANTITY_CONDUCTIVITY_SYMBOL,
        q::QUANTITY_CONDUCTIVITY_LABEL,
        q::QUANTITY_CONDUCTIVITY_UNIT,
        q::QUANTITY_CONDUCTIVITY_UNIT_2,
        q::QUANTITY_RESISTIVITY_NAME,
        q::QUANTITY_RESISTIVITY_SYMBOL,
        q::QUANTITY_RESISTIVITY_LABEL,
        q::QUANTITY_RESISTIVITY_UNIT,
        q::QUANTITY_RESISTIVITY_UNIT_2,
        q::QUANTITY_RESISTIVITY_UNIT_3,
        q::QUANTITY_SALINITY_NAME,
        q::QUANTITY_SALINITY_SYMBOL,
        q::QUANTITY_SALINITY_LABEL,
        q::QUANTITY_SALINITY_UNIT,
        q::QUANTITY_TDS_NAME,
        q::QUANTITY_TDS_SYMBOL,
        q::QUANTITY_TDS_LABEL,
        q::QUANTITY_TDS_UNIT,
        q::QUANTITY_TDS_UNIT_2,
        q::QUANTITY_PARTIAL_PRESSURE_NAME,
        q::QUANTITY_PARTIAL_PRESSURE_SYMBOL,
        q::QUANTITY_PARTIAL_PRESSURE_LABEL,
        q::QUANTITY_PARTIAL_PRESSURE_UNIT,
        q::QUANTITY_CONCENTRATION_NAME,
        q::QUANTITY_CONCENTRATION_SYMBOL,
        q::QUANTITY_CONCENTRATION_LABEL,
        q::QUANTITY_CONCENTRATION_UNIT,
        q::QUANTITY_SATURATION_NAME,
        q::QUANTITY_SATURATION_SYMBOL,
        q::QUANTITY_SATURATION_LABEL,
        q::QUANTITY_SATURATION_UNIT,
        q::QUANTITY_SATURATION_NORMALIZED_NAME,
        q::QUANTITY_SATURATION_NORMALIZED_SYMBOL,
        q::QUANTITY_SATURATION_NORMALIZED_LABEL,
        q::QUANTITY_SATURATION_NORMALIZED_UNIT,
        q::QUANTITY_REDOX_POTENTIAL_NAME,
        q::QUANTITY_REDOX_POTENTIAL_SYMBOL,
        q::QUANTITY_REDOX_POTENTIAL_LABEL,
        q::QUANTITY_REDOX_POTENTIAL_UNIT,
        q::QUANTITY_SHE_POTENTIAL_NAME,
        q::QUANTITY_SHE_POTENTIAL_SYMBOL,
        q::QUANTITY_SHE_POTENTIAL_LABEL,
        q::QUANTITY_SHE_POTENTIAL_UNIT,
        q::QUANTITY_TURBIDITY_NTU_NAME,
        q::QUANTITY_TURBIDITY_NTU_SYMBOL,
        q::QUANTITY_TURBIDITY_NTU_LABEL,
        q::QUANTITY_TURBIDITY_NTU_UNIT,
        q::QUANTITY_TURBIDITY_FNU_NAME,
        q::QUANTITY_TURBIDITY_FNU_SYMBOL,
        q::QUANTITY_TURBIDITY_FNU_LABEL,
        q::QUANTITY_TURBIDITY_FNU_UNIT,
        QString::fromStdString(q::reportTemperatureUnitText(false)),
        QString::fromStdString(q::reportTemperatureUnitText(true)),
        QString::fromStdString(q::reportTemperatureUnitText(false)) + " " + q::MANUAL_TEMPERATURE_MARK,
        QStringLiteral("O\u2082"),
        QStringLiteral("mg/l O\u2082"),
        QStringLiteral("% O\u2082"),
        QStringLiteral("CO\u2082"),
        QStringLiteral("k\u03A9*cm"),
        QStringLiteral("M\u03A9*cm"),
        QStringLiteral("Reference temperatur [\u00B0C]"),
        q::CELL_CONSTANT_UNIT,
        QStringLiteral("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF"),  // the German labels
    };
    // The column headings come from the lists themselves, so a heading added to either list is
    // tested without a change here.
    for (const QStringList* header : {&q::CSV_HEADER_MEASUREMENT, &q::CSV_HEADER_PH_CALIBRATION})
        for (const QString& label : *header) texts.push_back(label);
    return texts;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ReportGlyphTest : public ReportTest {};

// Checks the same texts in three ways: the finished PDF embeds both fonts, the character map of
// each font file has every code point, and pdftotext finds the texts in the PDF again. The map
// check names the font and the code point that is missing, which the search in the extracted text
// cannot do.
TEST_F(ReportGlyphTest, EveryUnitAndLabelTextHasAGlyphInTheEmbeddedFonts) {
    const auto& resources = korvane::constants::reportResourcePaths(false);
    const std::vector<QString> texts = reportTexts();
    auto document = newDocument("Units");
    document->InitiatePdfReport();
    for (const QString& text : texts) {
        // Each text is written twice, by the plain row call and by the bold one, so that both
        // fonts have it to draw. It stands in the first column with the other three empty.
        document->AddRowData(text.toStdString(), "", "", "");
        document->AddRowInBoldText(text.toStdString(), "", "", "");
    }
    document->GenerateBeutifyPdf(path("units.pdf"));
    // log() shuts the logger down, but a streamed message is evaluated only when the assertion
    // fails, so a passing run keeps its logger.
    ASSERT_FALSE(document->HasError()) << log();

    // The document embeds exactly the two fonts it was given.
    const ProgramOutput fonts = runProgram("pdffonts", {path("units.pdf")});
    ASSERT_EQ(fonts.exitCode, 0);
    // The plus sign ends the tag that marks an embedded subset. The comma ends the name, so this
    // search cannot be satisfied by the bold font, whose name goes on with "-Bold".
    EXPECT_NE(fonts.text.find("+DejaVuSans,"), std::string::npos) << fonts.text;
    EXPECT_NE(fonts.text.find("+DejaVuSans-Bold,"), std::string::npos) << fonts.text;
    // pdffonts prints yes or no for embedded, subset and Unicode map, so a "no" in any of these
    // columns fails the test.
    EXPECT_EQ(fonts.text.find(" no "), std::string::npos) << "a font not embedded: " << fonts.text;

    for (const std::string& font : {resources.regularFont, resources.boldFont}) {
        const std::set<uint> covered = fontCharacters(font);
        // Without this stop, an unreadable font file would report every character of every text as
        // missing.
        ASSERT_FALSE(covered.empty()) << font;
        for (const QString& text : texts) {
            // toUcs4 joins surrogate pairs into whole code points, the same unit the ranges of
            // fc-query are given in.
            for (const uint c : text.toUcs4())
                EXPECT_TRUE(covered.count(c)) << font << " has no glyph for U+" << std::hex << c << " of \""
                                              << text.toStdString() << "\"";
        }
    }
    // And the texts read back as they were written.
    const ProgramOutput read = runProgram("pdftotext", {"-layout", path("units.pdf"), "-"});
    // Spaces at either end are trimmed before the search, because the extracted layout sets its
    // own spacing around a text.
    for (const QString& text : texts)
        EXPECT_NE(read.text.find(text.trimmed().toStdString()), std::string::npos) << text.toStdString();
}

}  // namespace
