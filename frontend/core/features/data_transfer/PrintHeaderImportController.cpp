/*
 * Keeps the report header on disk and brings in its logo from a USB stick. The text lines come
 * from the JSON file through readSavedHeader() into the shared header object and go back through
 * importHeader(). For the logo, loadHeaderLogo() has to run before importHeaderLogo(): it picks
 * the file and leaves its path and the USB flag in the header object, and the import works from
 * those two. Storage paths lie under a root prefix on the target hardware and under a home folder
 * elsewhere. Results travel as a map with "status" and, where there is something to tell, "msg".
 */
#include "frontend/core/features/data_transfer/PrintHeaderImportController.h"

#include "constants/ExportNames.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/storage/UsbDriveController.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/OS.h"
#include "utils/Platform.h"
#include "utils/TargetHardware.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>

namespace constants = korvane::constants;
using namespace korvane::logging;

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// A null message is left out, so callers that pass none get no "msg" key at all; an empty but
// non-null text would still be added.
QVariantMap answer(bool status, const QString& message = {}) {
    QVariantMap result{{"status", status}};
    if (!message.isNull()) result.insert("msg", message);
    return result;
}

// Hands the location on to the helpers that create directories, so they work with the same root
// and home as the path methods below.
korvane::utils::Platform platformOf(const constants::ReportAssetLocation& where) {
    korvane::utils::Platform platform;
    platform.targetHardware = where.onTarget;
    platform.rootPrefix = text(where.root);
    platform.homeDirectory = text(where.homeBase);
    return platform;
}

// Builds a new drive list on each call, so nothing is remembered from an earlier one. The list has
// to be made before usbDrives() is read.
QStringList attachedUsbMounts() {
    UsbDriveController drives;
    drives.makeUsbDriveModelList();
    QStringList paths;
    for (const auto& drive : drives.usbDrives()->adapters()) paths << drive->mountPath();
    return paths;
}

}  // namespace

// The empty root leaves target paths as the constants give them; off the target, files go under
// /home/ plus the login name.
PrintHeaderImportController::PrintHeaderImportController(QObject* parent, SessionManagerController* sessionManager)
    : PrintHeaderImportController(parent, sessionManager,
                                  constants::ReportAssetLocation{korvane::utils::isTargetHardware(), std::string(), "/home/" + OS::get_loggedin_username()},
                                  attachedUsbMounts) {}

// Takes the location and the mount lister from the caller, so it can work on any folder. Without a
// session manager no login signal is connected, and the saved texts load only when
// readSavedHeader() is called.
PrintHeaderImportController::PrintHeaderImportController(QObject* parent, SessionManagerController* sessionManager,
                                                         constants::ReportAssetLocation location, UsbMounts usbMounts)
    : BaseController("PrintHeaderImportController", parent, nullptr),
      session(sessionManager),
      where(std::move(location)),
      mounts(std::move(usbMounts)),
      model(std::make_shared<PrintHeaderImportListModel>()),
      header(std::make_shared<PrintHeaderImportAdpater>()),
      images(std::make_shared<ImageHandler>()) {
    if (session) connect(session, &SessionManagerController::logedInChanged, this, &PrintHeaderImportController::onUserLogInChanged);
}

// The root prefix counts only on the target and the home base only elsewhere. headerFile() and
// logoFile() append a name with no separator, so the directory constants must end with one.
QString PrintHeaderImportController::headerDirectory() const {
    return where.onTarget ? text(where.root + constants::REPORT_HEADER_DIR)
                          : text(where.homeBase + constants::HOME_REPORT_HEADER_DIR);
}
QString PrintHeaderImportController::headerFile() const {
    return headerDirectory() + text(constants::REPORT_HEADER_FILE_NAME);
}
QString PrintHeaderImportController::logoDirectory() const {
    return where.onTarget ? text(where.root + constants::LOGO_DIR) : text(where.homeBase + constants::HOME_LOGO_DIR);
}
QString PrintHeaderImportController::logoFile() const { return logoDirectory() + text(constants::LOGO_FILE_NAME); }

// Acts on login only; when the signal reports a logout, the loaded texts stay as they are.
void PrintHeaderImportController::onUserLogInChanged() {
    if (session && session->logedIn()) readSavedHeader();
}

// Clears the texts before reading, so a missing, unreadable or malformed file leaves empty lines,
// not stale ones. Status is true once the JSON parses, even if a member is missing, since an
// absent or non-string member reads as an empty text.
QVariantMap PrintHeaderImportController::readSavedHeader() {
    header->setCompanyName({});
    header->setAddressLine_1({});
    header->setAddressLine_2({});
    header->setAddressLine_3({});
    bool status = false;
    QFile file(headerFile());
    if (file.exists() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError) {
            const QJsonObject object = document.object();  // an array reads as no members
            header->setCompanyName(object.value("company_name").toString());
            header->setAddressLine_1(object.value("address_line_1").toString());
            header->setAddressLine_2(object.value("address_line_2").toString());
            header->setAddressLine_3(object.value("address_line_3").toString());
            status = true;
        }
    }
    // Reset after success and failure alike: the model sends no change signal for single fields,
    // so its views pick up the new texts through this.
    model->resetAdapters({header});
    return answer(status);
}

// Looks for the logo in the import folder of one stick. The file itself may not be a link, and its
// real path must start with the mount's real path plus "/": for /media/a, a file that resolves
// into /media/ab is refused, though a bare prefix test would accept it.
QString PrintHeaderImportController::usbCandidate(const QString& mountPath) const {
    const QString candidate = mountPath + text(constants::REPORT_HEADER_IMPORT_DIR) + text(constants::LOGO_FILE_NAME);
    const QFileInfo info(candidate);
    if (!info.exists() || info.isSymLink() || !info.isFile()) return {};
    // No link on the way may lead out of the stick.
    const QString stick = QFileInfo(mountPath).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    if (stick.isEmpty() || !real.startsWith(stick + '/')) return {};
    return candidate;
}

// Asks the sticks in turn and falls back to the stored logo. The images object serves as the
// probe, so after a fruitless loop it may still describe the last candidate, and the fallback has
// to set a path again. The answer is an empty map; the outcome lies in the header object.
QVariantMap PrintHeaderImportController::loadHeaderLogo() {
    bool found = false;
    try {
        // The first stick whose candidate is a JPEG image wins.
        for (const QString& mount : mounts ? mounts() : QStringList()) {
            if (mount.isEmpty()) continue;
            const QString candidate = usbCandidate(mount);
            if (candidate.isEmpty()) continue;
            images->setImagePath(candidate);
            if (images->format() == expectedLogoFormat) {
                header->setLogoPath(header->importDirectory);
                found = true;
                break;
            }
        }
        if (!found) {
            // On the target a default logo stands in when none is stored. Elsewhere the path
            // becomes the logo folder, which is no regular file, so ImageHandler reports no image
            // and empty texts.
            if (where.onTarget)
                images->setImagePath(QFileInfo::exists(logoFile()) ? logoFile()
                                                                   : text(where.root + constants::DEFAULT_LOGO_PATH));
            else
                images->setImagePath(QFileInfo::exists(logoFile()) ? logoFile() : logoDirectory());
            header->setLogoPath({});
        }
    } catch (const std::exception& error) {
        Logger::instance().error(std::string("loadHeaderLogo error : ") + error.what());
    }
    // Runs after success, fallback and a caught exception alike. The flag comes last, so a
    // listener to isUSBFoundChanged already sees the path that belongs to it.
    header->setLogoName(images->fileName());
    header->setLogoFormat(images->format());
    header->setLogoSize(images->fileSize());
    header->setLogoFullPath(images->imagePath());
    header->setIsUSBFound(found);
    return {};
}

// On the target a missing folder is first created through AppPaths; elsewhere that is left to
// writeHeaderJson(). The member names must match those readSavedHeader() looks up. A failed
// write's message is passed on unchanged, while success gets its text here.
QVariantMap PrintHeaderImportController::importHeader() {
    const QJsonObject object{{"address_line_1", header->addressLine_1()},
                             {"address_line_2", header->addressLine_2()},
                             {"address_line_3", header->addressLine_3()},
                             {"company_name", header->companyName()}};
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (where.onTarget && !QDir(headerDirectory()).exists() &&
        !AppPaths::createAppConfigDirectory(headerDirectory(), QStringLiteral("report-header"), platformOf(where))) {
        Logger::instance().error("importHeader kvn_sys_mkconfdir.sh report-header failed !");
        return answer(false, tr("T_report_header_dir_creation_failed_", "report-header dir creation failed !"));
    }
    const QVariantMap written = writeHeaderJson(headerFile(), json);
    if (!written.value("status").toBool()) return written;
    return answer(true, tr("T_header_import_successfully_", "header import successfully."));
}

QVariantMap PrintHeaderImportController::writeHeaderJson(const QString& path, const QByteArray& json) {
    if (!OS::create_dirs(QFileInfo(path).absolutePath().toStdString(), platformOf(where))) {
        logDebug() << "Failed to create header dir";
        return answer(false, tr("T_Failed_to_copy_header_", "Failed to create header dir !"));
    }
    QFile file(path);
    // Truncate drops the old content, so a shorter header leaves no tail of a longer one behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        logDebug() << "Failed to write JSON to path";
        return answer(false, tr("T_Failed_to_copy_header_", "Failed to copy json header !"));
    }
    file.write(json);
    file.close();
    logDebug() << "JSON copied to path";
    return answer(true);
}

// Splits the text ImageHandler builds, so number and unit must be parted by exactly one space.
// "5.000 MB" passes, "5.001 MB" and "0.000 MB" do not, and an empty text fails for lack of two
// parts. The unit itself is not compared.
bool PrintHeaderImportController::logoSizeAccepted(const QString& sizeText) const {
    const QStringList parts = sizeText.split(' ');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty()) return false;
    bool number = false;
    const double size = parts[0].toDouble(&number);
    return number && size > 0 && size <= maxLogoSizeMb;
}

// Wraps importLogo() so that a thrown error reaches the caller as a failed answer; the second
// handler takes what does not derive from std::exception.
QVariantMap PrintHeaderImportController::importHeaderLogo() {
    try {
        return importLogo();
    } catch (const std::exception& error) {
        Logger::instance().error(std::string("importHeaderLogo error : ") + error.what());
    } catch (...) {
        Logger::instance().error("importHeaderLogo error : unknown");
    }
    return answer(false, tr("T_Failed_to_copy_logo_", "Failed to copy logo !"));
}

// Needs the path and the flag that loadHeaderLogo() left. Nothing is written until link, file,
// format and size checks have passed, so a refused logo leaves the stored one in place.
QVariantMap PrintHeaderImportController::importLogo() {
    if (!header->isUSBFound()) return answer(true, tr("T_usb_not_found_", "usb not found !"));
    const QString source = header->logoFullPath();
    // Looked at anew, because the stick may have been pulled since loadHeaderLogo() found the
    // file.
    const QFileInfo info(source);
    images->setImagePath(source);
    if (!info.exists() || info.isSymLink() || !info.isFile() || images->format() != expectedLogoFormat)
        return answer(false, tr("T_logo_not_found_", "logo not found."));
    images->setImagePath(source);
    if (!logoSizeAccepted(images->fileSize()))
        return answer(false, tr("T_Logo_size_should_be_less_equal_to_5_MB_", "Logo size should be less/equal to 5 MB."));
    if (where.onTarget && !QDir(logoDirectory()).exists() &&
        !AppPaths::createAppConfigDirectory(logoDirectory(), QStringLiteral("logo"), platformOf(where))) {
        Logger::instance().error("importHeader kvn_sys_mkconfdir.sh logo failed !");
        return answer(false, tr("T_logo_dir_creation_failed_", "logo dir creation failed !"));
    }
    const QVariantMap copied = copyLogoFile(source, logoFile());
    if (!copied.value("status").toBool()) return copied;
    return answer(true, tr("T_logo_import_successfully_", "logo import successfully."));
}

QVariantMap PrintHeaderImportController::copyLogoFile(const QString& source, const QString& target) {
    const QVariantMap failed = answer(false, tr("T_Failed_to_copy_logo_", "Failed to copy logo !"));
    if (!OS::create_dirs(QFileInfo(target).absolutePath().toStdString(), platformOf(where))) {
        Logger::instance().error("Directory creation error: " + QFileInfo(target).absolutePath().toStdString());
        return failed;
    }
    // Written beside the target first, so a failed copy leaves the stored logo as it was.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy() does not overwrite, so a leftover from an interrupted run would make the copy
    // fail.
    QFile::remove(partial);
    QFile input(source);
    if (!input.copy(partial)) {
        Logger::instance().error("File copy error: " + input.errorString().toStdString());
        return failed;
    }
    // QFile::rename() refuses an existing target too, hence the removal first.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        Logger::instance().error("File copy error: cannot replace " + target.toStdString());
        QFile::remove(partial);
        return failed;
    }
    return answer(true);
}
