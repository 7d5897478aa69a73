#pragma once

#include "PdfProbe.h"
#include "report/MeasurementReportPDFDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvane::report::test {

// A private directory and log for each test, and report documents with the development
// computer's fonts and profile.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<MeasurementReportPDFDoc> newDocument(const std::string& title);
    std::string path(const std::string& name) const { return directory + "/" + name; }
    // The log written so far; the logger is shut down, so call it last.
    std::string log();
    // Names in the test directory other than the given ones.
    std::vector<std::string> strayFiles(const std::vector<std::string>& expected) const;

    std::string directory;
};

}  // namespace korvane::report::test
