/*
 * Builds the general module's configuration map, chooses the measuring speeds for a measured-value
 * type and cleans up result file names. The key and speed strings stay private to this file;
 * callers get them through the returned maps and lists.
 */
#include "frontend/methodeditor/MethodModuleConstants.h"

#include "frontend/constants/MeasuredValueKinds.h"

namespace korvane::tessaro::frontend::methodeditor {

namespace {

const QString GENERAL_MODULE_KEY_METHOD_NAME = QStringLiteral("methodName");
const QString GENERAL_MODULE_KEY_SAMPLE_ID_MODE = QStringLiteral("sampleIdMode");
const QString GENERAL_MODULE_KEY_SAMPLE_ID_VALUE = QStringLiteral("sampleIdValue");
const QString GENERAL_MODULE_KEY_COMMENT = QStringLiteral("comment");

const QString MEASURING_SPEED_NORMAL = QStringLiteral("normal");
const QString MEASURING_SPEED_FAST = QStringLiteral("fast");
const QString MEASURING_SPEED_FIXED_WAITING_TIME = QStringLiteral("fixed waiting time");
const QString MEASURING_SPEED_AUTO_READ = QStringLiteral("autoRead");
const QString MEASURING_SPEED_INDIVIDUAL = QStringLiteral("individual");

}  // namespace

// Const objects are local to their file by default; the extern declaration in the included header
// is what lets other files link to this one.
const QString DEFAULT_RESULT_FILE_NAME = QStringLiteral("Result");

QVariantMap generalModuleConfiguration(const QString& methodDisplayName, const QString& sampleIdMode,
                                       const QString& sampleIdValue, const QString& comment)
{
    // QVariantMap sorts by key, so iterating gives comment, methodName, sampleIdMode,
    // sampleIdValue, whatever the order written here.
    return {{GENERAL_MODULE_KEY_METHOD_NAME, methodDisplayName},
            {GENERAL_MODULE_KEY_SAMPLE_ID_MODE, sampleIdMode},
            {GENERAL_MODULE_KEY_SAMPLE_ID_VALUE, sampleIdValue},
            {GENERAL_MODULE_KEY_COMMENT, comment}};
}

QStringList measuringSpeedIds()
{
    static const QStringList all = {MEASURING_SPEED_NORMAL, MEASURING_SPEED_FAST, MEASURING_SPEED_FIXED_WAITING_TIME,
                                    MEASURING_SPEED_AUTO_READ, MEASURING_SPEED_INDIVIDUAL};
    // The returned copy shares its data until it is changed, so a caller that edits its copy does
    // not alter the static list.
    return all;
}

QStringList measuringSpeedIdsFor(const QString& measuredValueType)
{
    namespace kinds = korvane::frontend::constants;
    // The comparison is case-sensitive: "pH" gives five speeds, while "PH" falls through to the
    // two below.
    if (measuredValueType == kinds::MEASURED_VALUE_KIND_PH || measuredValueType == kinds::MEASURED_VALUE_KIND_ORP) {
        return measuringSpeedIds();
    }
    // autoRead comes first here, although the full list puts the fixed waiting time before it.
    static const QStringList stabilityOnly = {MEASURING_SPEED_AUTO_READ, MEASURING_SPEED_FIXED_WAITING_TIME};
    return stabilityOnly;
}

QString resultFileName(const QString& text)
{
    const QString trimmed = text.trimmed();
    // "  run 7 " becomes "run 7", with the inner space kept, and a text of blanks becomes
    // "Result".
    return trimmed.isEmpty() ? DEFAULT_RESULT_FILE_NAME : trimmed;
}

}  // namespace korvane::tessaro::frontend::methodeditor
