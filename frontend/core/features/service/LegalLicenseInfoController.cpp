/*
 * Builds the rows of the licence list and reads the licence texts on demand. The list starts with
 * a ready-made summary, followed by two fixed tables of components; a one-time fetch then appends
 * the packages found in the manifest. All rows go into one cached model that is extended in place,
 * so a view bound to it keeps the same pointer. Fixed and manifest rows share one map layout,
 * whose file paths are what the text readers take.
 */
#include "frontend/core/features/service/LegalLicenseInfoController.h"

#include "frontend/constants/LicenceTexts.h"
#include "logging/Logger.h"
#include "utils/RootPrefix.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

using korvane::logging::logTrace;
using korvane::logging::logWarning;
namespace texts = korvane::frontend::constants;

namespace {

// The file path is relative to the licence root and begins with a slash, because the two are
// joined without a separator.
struct Component {
    const char* displayName;
    const char* name;
    const char* version;
    const char* license;
    const char* file;
};

// Names, versions and licences are shown as written here; nothing compares them with what is
// installed, so a library upgrade needs an edit of its row.
const Component APPLICATION_LIBRARIES[] = {
    {"Qt5 Framework", "qtbase", "5.15.2", "LGPL-3.0", "/qtbase/LICENSE.LGPL3"},
    {"Poco Libraries", "Poco", "1.12.2", "BSL-1.0", "/poco/LICENSE"},
    {"Protobuf", "protobuf", "3.19.6", "BSD-3-Clause", "/protobuf/LICENSE"},
    {"gRPC", "grpc", "1.46.6", "Apache-2.0", "/grpc/LICENSE"},
    {"RapidJSON", "rapidjson", "1.1.0", "MIT", "/rapidjson/license.txt"},
    {"libgpiod", "libgpiod", "1.6.3", "LGPL-2.1+", "/libgpiod/COPYING"},
};

const Component SYSTEM_COMPONENTS[] = {
    {"Linux Kernel", "kernel-base", "5.10.72", "GPLv2", "/kernel-base/COPYING"},
    {"OpenSSL", "openssl", "1.1.1l", "openssl", "/openssl/LICENSE"},
    {"Coreutils", "coreutils", "8.32", "GPLv3+", "/coreutils/COPYING"},
};

// Matched against the start of the name in exact case: "qtbase" is skipped, "Qtbase" would not be.
const QStringList SKIPPED_PREFIXES = {QStringLiteral("orvel"), QStringLiteral("tdr"), QStringLiteral("kvn"),
                                      QStringLiteral("qt")};

QVariantMap buildComponentInfo(const QString& displayName, const QString& name, const QString& version,
                               const QStringList& licenses, const QStringList& licenseFilePaths) {
    return {{"displayName", displayName}, {"name", name}, {"version", version}, {"licenses", licenses},
            {"licenseFilePaths", licenseFilePaths}};
}

// A lazy row carries no text, only the info map with the paths to read it from.
QVariantMap buildViewEntry(const QString& header, const QString& text, bool lazy, const QVariantMap& info) {
    return {{"displayTextHeader", header}, {"displayText", text}, {"isLazyFetch", lazy}, {"infoMap", info}};
}

// An empty name counts as skipped, so a manifest block lacking its package or recipe name yields
// no row.
bool skipped(const QString& name) {
    if (name.isEmpty()) return true;
    for (const QString& prefix : SKIPPED_PREFIXES) {
        if (name.startsWith(prefix)) return true;
    }
    return false;
}

// With the root "/usr/share/common-licenses", the gRPC row gets the single path
// "/usr/share/common-licenses/grpc/LICENSE".
QVariantList entriesOf(const QString& root, const Component* begin, const Component* end) {
    QVariantList rows;
    for (const Component* c = begin; c != end; ++c) {
        rows.append(buildComponentInfo(c->displayName, c->name, c->version, {c->license}, {root + c->file}));
    }
    return rows;
}

}  // namespace

LegalLicenseInfoController::LegalLicenseInfoController(QObject* parent, const QString& licenceRoot)
    : QObject(parent), root(licenceRoot) {}

QString LegalLicenseInfoController::defaultLicenceRoot() {
    return QString::fromStdString(korvane::utils::rootedPath(texts::SYSTEM_LICENSES_DIR.toStdString()));
}

// Built on first use and kept, as the summary and the merged list both read it. This object owns
// it as its parent.
GenericListModel* LegalLicenseInfoController::applicationLibraries() {
    if (!applicationModel) {
        applicationModel = new GenericListModel(
            entriesOf(root, std::begin(APPLICATION_LIBRARIES), std::end(APPLICATION_LIBRARIES)), 0, this);
    }
    return applicationModel;
}

GenericListModel* LegalLicenseInfoController::systemComponents() {
    if (!systemModel) {
        systemModel =
            new GenericListModel(entriesOf(root, std::begin(SYSTEM_COMPONENTS), std::end(SYSTEM_COMPONENTS)), 0, this);
    }
    return systemModel;
}

QString LegalLicenseInfoController::buildOverviewText() {
    QString text;
    text.reserve(1024);
    // Writes a heading and one bullet per row, such as "gRPC (Apache-2.0)"; several licences would
    // be joined by commas.
    auto section = [&text](const QString& heading, GenericListModel* model) {
        text += texts::LICENSE_INDENT + heading + QStringLiteral("\n\n");
        for (const QVariant& entry : model->list()) {
            const QVariantMap info = entry.toMap();
            text += texts::LICENSE_ITEM_INDENT + QStringLiteral("\u2022 ") + info.value("displayName").toString() +
                    QStringLiteral(" (") + info.value("licenses").toStringList().join(QStringLiteral(", ")) +
                    QStringLiteral(")\n");
        }
    };
    section(texts::LICENSE_HEADING_APPLICATION, applicationLibraries());
    text += '\n';
    section(texts::LICENSE_HEADING_SYSTEM, systemComponents());
    text += '\n';
    text += texts::LICENSE_SOURCE_NOTICE + '\n';
    text.squeeze();
    return text;
}

GenericListModel* LegalLicenseInfoController::mergedViewModel() {
    if (mergedModel) return mergedModel;
    QVariantList rows;
    // The summary row is not lazy, since its text is complete already, and its info map holds only
    // empty values.
    rows.append(buildViewEntry(texts::LICENSE_HEADING_THIRD_PARTY, buildOverviewText(), false,
                               buildComponentInfo({}, {}, {}, {}, {})));
    for (GenericListModel* model : {applicationLibraries(), systemComponents()}) {
        for (const QVariant& entry : model->list()) {
            const QVariantMap info = entry.toMap();
            rows.append(buildViewEntry(info.value("displayName").toString(), {}, true, info));
        }
    }
    mergedModel = new GenericListModel(rows, 0, this);
    return mergedModel;
}

// A block is a run of lines up to a blank one. A file that cannot be opened gives an empty list,
// the same as an empty manifest.
QList<QVariantMap> LegalLicenseInfoController::parseLicenseManifestFile(const QString& path) {
    // The key ends at the first colon, so a value may contain colons of its own.
    static const QRegularExpression LINE(QStringLiteral("^\\s*([^:]+):\\s*(.*)$"));
    QList<QVariantMap> blocks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logWarning() << "LegalLicenseInfoController::parseLicenseManifestFile: Unable to open license.manifest file.";
        return blocks;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QVariantMap block;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty()) {
            // Several blank lines in a row add no empty blocks.
            if (!block.isEmpty()) blocks.append(block);
            block.clear();
            continue;
        }
        const QRegularExpressionMatch match = LINE.match(line);
        // A line without a colon is dropped and does not end the block.
        if (!match.hasMatch()) continue;
        // "PACKAGE NAME: zlib" is stored as PACKAGE_NAME with the value "zlib", the spelling
        // looked up later.
        const QString key = match.captured(1).trimmed().replace(' ', '_');
        const QString value = match.captured(2).trimmed();
        // A repeated key does not overwrite: its values are joined by a space in file order.
        if (block.contains(key)) {
            block.insert(key, block.value(key).toString() + ' ' + value);
        } else {
            block.insert(key, value);
        }
    }
    // The last block is stored here when the file does not end with a blank line.
    if (!block.isEmpty()) blocks.append(block);
    return blocks;
}

void LegalLicenseInfoController::parseAndProcessLicenseManifestFile() {
    // Fetching the merged model first ensures the summary and fixed rows exist, so packages always
    // come after them. Each run appends its rows again; the once-only guard sits in
    // FetchAllThirdPartyComponentInfo.
    GenericListModel* model = mergedViewModel();
    for (const QVariantMap& block : parseLicenseManifestFile(root + QStringLiteral("/license.manifest"))) {
        const QString packageName = block.value("PACKAGE_NAME").toString();
        const QString recipeName = block.value("RECIPE_NAME").toString();
        if (skipped(packageName) || skipped(recipeName)) continue;
        // The licence folder is found by package name, not by recipe name.
        const QString directory = root + '/' + packageName;
        QDir dir(directory);
        if (!dir.exists()) {
            logTrace() << "LegalLicenseInfoController::parseAndProcessLicenseManifestFile: License directory does not exist: "
                       << directory.toStdString();
            continue;
        }
        QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
        if (files.isEmpty()) {
            logTrace() << "LegalLicenseInfoController::parseAndProcessLicenseManifestFile: No license files found in directory: "
                       << directory.toStdString();
            continue;
        }
        // The recipeinfo file is taken out so that it is not shown among the licence texts.
        files.removeAll(QStringLiteral("recipeinfo"));
        for (QString& name : files) name = directory + '/' + name;
        // The manifest's licence value stays one string, even when it names several licences.
        const QVariantMap info = buildComponentInfo(packageName, recipeName, block.value("PACKAGE_VERSION").toString(),
                                                    {block.value("LICENSE").toString()}, files);
        model->appendItem(buildViewEntry(packageName, {}, true, info));
    }
}

void LegalLicenseInfoController::FetchAllThirdPartyComponentInfo() {
    if (fullyFetched) {
        logWarning() << "LegalLicenseInfoController::FetchAllThirdPartyComponentInfo: Already fetched.";
        return;
    }
    // Set before the signal and the parsing, so a handler of the signal that calls this again is
    // turned away instead of adding the rows twice.
    fullyFetched = true;
    emit is_merged_view_model_fully_fetchedChanged();
    parseAndProcessLicenseManifestFile();
}

// A failed read returns a message to display, so callers get text to show either way.
QString LegalLicenseInfoController::ReadTextFile(QString filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logWarning() << "LegalLicenseInfoController::ReadATextFile: Unable to open file: " << filePath.toStdString();
        return QStringLiteral("-- Unable to read file (Please Contact Support) --");
    }
    return QString::fromUtf8(file.readAll());
}

// Keeps the order of the paths, with a blank line between texts. One unreadable file puts its
// message in that place and the others still appear; an empty list gives an empty string.
QString LegalLicenseInfoController::ReadTextFiles(QStringList filePaths) {
    QStringList texts;
    for (const QString& path : filePaths) texts.append(ReadTextFile(path));
    return texts.join(QStringLiteral("\n\n"));
}
