/*
 * Lists the places a user can store to or load from, lets the user browse into them and remembers
 * which ones were checked. refresh() builds the top-level list from the sources and, with
 * multi-select on, a parallel list of checkable rows, whose saved checks are then restored from
 * the settings file. navigate() reads a folder on a worker thread, and onNavigationFinished() puts
 * the result into the same location model back on the controller's thread. Row numbers tie the
 * checkable rows to their mount paths in rowPaths.
 */
#include "frontend/core/services/StorageLocationSelectorController.h"

#include "frontend/core/services/IniSettings.h"

#include "utils/AppPathConstants.h"
#include "utils/AppPaths.h"
#include "utils/RegexMatch.h"

#include <QDir>
#include <QtConcurrent>

namespace {

const QString& USB_LABEL = korvane::utils::STORAGE_LOCATION_USB;
const QString& MTP_LABEL = korvane::utils::STORAGE_LOCATION_MTP;
// These endings are appended to the persistence key, whose text becomes the INI group: the key
// "export" gives "export/selectedNames".
const QString NAMES_KEY = QStringLiteral("/selectedNames");
const QString PATHS_KEY = QStringLiteral("/selectedPaths");
const QString MOUNT_PATHS_KEY = QStringLiteral("/selectedMountPaths");
// A listing that is done within this time does not show the busy state, which avoids a short
// flicker.
constexpr int kBusyDelayMs = 1000;

}  // namespace

// Either source may be null and then adds no locations. The base gets no audit client, so the
// audit helpers send nothing for this controller. The models are children of the controller and
// are deleted with it.
StorageLocationSelectorController::StorageLocationSelectorController(QObject* parent,
                                                                     IStorageLocationSources* usbDrives,
                                                                     IStorageLocationSources* storagePaths)
    : BaseController(QStringLiteral("StorageLocationSelectorController"), parent, nullptr),
      usbSource(usbDrives),
      networkSource(storagePaths),
      m_locations(new StorageLocationModel(this)),
      m_selectionModel(new GenericMultiSelectListModel(this)),
      labels(new IdValueList(this)) {
    qRegisterMetaType<StorageLocationModel*>("StorageLocationModel*");
    connect(&navigationWatcher, &QFutureWatcher<Listing>::finished, this,
            &StorageLocationSelectorController::onNavigationFinished);
    // Fills the labels before the first refresh(), which looks up its display names in them.
    // Called from a constructor, the virtual call runs this class's version.
    onLanguageChanged();
}

void StorageLocationSelectorController::onLanguageChanged() {
    labels->clear();
    labels->append(USB_LABEL, tr("T_USB", "USB"));
    labels->append(MTP_LABEL, tr("T_MTP", "MTP"));
}

void StorageLocationSelectorController::setMultiSelect(bool on) {
    // As in the setters below, an equal value returns early, so that a QML binding which writes
    // the same value back does not set off another round of signals.
    if (m_multiSelect == on) return;
    m_multiSelect = on;
    emit multiSelectChanged();
}

void StorageLocationSelectorController::setPersistenceKey(const QString& key) {
    if (m_persistenceKey == key) return;
    m_persistenceKey = key;
    emit persistenceKeyChanged();
}

void StorageLocationSelectorController::setSelectedPath(const QString& path) {
    if (m_selectedPath == path) return;
    m_selectedPath = path;
    emit selectedPathChanged();
}

void StorageLocationSelectorController::setFilePattern(const QString& pattern) {
    if (m_filePattern == pattern) return;
    m_filePattern = pattern;
    emit filePatternChanged();
}

void StorageLocationSelectorController::setFolderOnly(bool on) {
    if (m_folderOnly == on) return;
    m_folderOnly = on;
    emit folderOnlyChanged();
}

void StorageLocationSelectorController::setNavigationAllowed(bool on) {
    if (m_navigationAllowed == on) return;
    m_navigationAllowed = on;
    emit navigationAllowedChanged();
}

void StorageLocationSelectorController::setCurrentPath(const QString& path) {
    if (m_currentPath == path) return;
    m_currentPath = path;
    emit currentPathChanged();
}

void StorageLocationSelectorController::setBusy(bool on) {
    if (m_busy == on) return;
    m_busy = on;
    emit busyChanged();
}

void StorageLocationSelectorController::refresh() {
    // The old paths belong to the list about to be replaced, so both are emptied first.
    setCurrentPath(QString());
    setSelectedPath(QString());
    m_locations->clear();
    // The drives have to come first: the placeholder below is added when the whole model is empty,
    // and a network row added earlier would suppress it.
    if (includeRemovable) {
        const auto drives = usbSource ? usbSource->usbDriveLocations() : QList<QPair<QString, QString>>();
        // Each drive under its own name, so that two drives can be told apart.
        for (const auto& [name, mount] : drives) {
            // A drive without a mount path cannot be opened and is left out. One without a name is
            // shown under the translated USB label.
            if (!mount.isEmpty())
                m_locations->append(name.isEmpty() ? labels->valueForId(USB_LABEL) : name, mount, true, USB_LABEL);
        }
        // A placeholder shows where a drive would appear.
        if (m_locations->rowCount() == 0)
            m_locations->append(labels->valueForId(USB_LABEL), QString(), true, USB_LABEL);
    }
    if (includeNetwork && networkSource) {
        for (const auto& [name, mount] : networkSource->networkPaths()) m_locations->append(name, mount, true);
    }
    if (includeStorageBox) {
        const QString box = AppPaths::getExportStoragePath();
        // Listed only while its directory exists, so the row does not lead nowhere.
        if (QDir(box).exists()) m_locations->append(labels->valueForId(MTP_LABEL), box, true, MTP_LABEL);
    }
    emit locationsChanged();
    // Done last, because the checkable rows copy the finished location list row by row.
    if (m_multiSelect) rebuildSelection();
}

// Builds one unchecked item per location in the same order, so that row n of both models means the
// same place. The item is given just the name and the check, hence the separate map from row to
// mount path.
void StorageLocationSelectorController::rebuildSelection() {
    rowPaths.clear();
    QList<MultiSelectItem> items;
    for (int row = 0; row < m_locations->rowCount(); ++row) {
        const StorageLocation* entry = m_locations->at(row);
        items.append(MultiSelectItem{entry->displayName(), false});
        rowPaths.insert(row, entry->mountPath());
    }
    // The rows have to be in the model before restoreSelection() counts and checks them.
    m_selectionModel->setListData(items);
    emit selectionModelChanged();
    restoreSelection();
}

QString StorageLocationSelectorController::settingsFile() const {
    return QDir(AppPaths::getTargetSettingDirectory()).filePath(QStringLiteral("settings.ini"));
}

// Only the first key found is used, even if its value is empty. After deselectAll() the mount-path
// key exists with an empty text, so nothing is checked and the other keys are not consulted. Saved
// places that are no longer listed are ignored.
void StorageLocationSelectorController::restoreSelection() {
    if (m_persistenceKey.isEmpty()) return;
    IniSettings settings(settingsFile());
    const int rows = m_selectionModel->rowCount();
    // The mount paths tell drives of one name apart; the names key stays for older readers.
    if (settings.hasProperty(m_persistenceKey + MOUNT_PATHS_KEY)) {
        // "/media/a|/media/b" gives two paths. Skipping empty parts turns an empty text into an
        // empty list, so the placeholder row with its empty path is not matched.
        const QStringList paths =
            settings.getProperty(m_persistenceKey + MOUNT_PATHS_KEY).toString().split('|', Qt::SkipEmptyParts);
        for (int row = 0; row < rows; ++row) {
            if (paths.contains(rowPaths.value(row))) m_selectionModel->setItemSelected(row, true);
        }
    } else if (settings.hasProperty(m_persistenceKey + NAMES_KEY)) {
        const QStringList names = settings.getProperty(m_persistenceKey + NAMES_KEY).toString().split('|', Qt::SkipEmptyParts);
        for (int row = 0; row < rows; ++row) {
            // Names are compared with the text shown in the row, so two drives of the same name
            // would both be checked.
            const QString text = m_selectionModel->data(m_selectionModel->index(row), Qt::UserRole + 1).toString();
            if (names.contains(text)) m_selectionModel->setItemSelected(row, true);
        }
    } else if (settings.hasProperty(m_persistenceKey + PATHS_KEY)) {
        // This key separates its paths with a comma, not a bar, and is only read here;
        // saveSelectionsToSettings() does not write it.
        const QStringList paths = settings.getProperty(m_persistenceKey + PATHS_KEY).toString().split(',', Qt::SkipEmptyParts);
        for (int row = 0; row < rows; ++row) {
            if (paths.contains(rowPaths.value(row))) m_selectionModel->setItemSelected(row, true);
        }
    }
}

// Writes the names and the mount paths together so that both keys describe the same selection.
// Without a persistence key nothing is stored.
void StorageLocationSelectorController::saveSelectionsToSettings() {
    if (m_persistenceKey.isEmpty()) return;
    QDir().mkpath(AppPaths::getTargetSettingDirectory());
    IniSettings settings(settingsFile());
    settings.setProperty(m_persistenceKey + NAMES_KEY, m_selectionModel->getSelectedItems().join('|'));
    settings.setProperty(m_persistenceKey + MOUNT_PATHS_KEY, getSelectedMountPaths().join('|'));
}

QStringList StorageLocationSelectorController::getSelectedMountPaths() const {
    QStringList paths;
    for (int row = 0; row < m_selectionModel->rowCount(); ++row) {
        if (m_selectionModel->getChecked(row)) paths.append(rowPaths.value(row));
    }
    return paths;
}

void StorageLocationSelectorController::selectAll() {
    for (int row = 0; row < m_selectionModel->rowCount(); ++row) m_selectionModel->setItemSelected(row, true);
    // Saved once after the loop, since each setProperty() call syncs the file.
    saveSelectionsToSettings();
}

void StorageLocationSelectorController::deselectAll() {
    for (int row = 0; row < m_selectionModel->rowCount(); ++row) m_selectionModel->setItemSelected(row, false);
    saveSelectionsToSettings();
}

void StorageLocationSelectorController::navigate(StorageLocation* storageLocation) {
    // While the busy state is shown, further requests are dropped. Before that, a new request
    // takes the place of the running one.
    if (!storageLocation || m_busy) return;
    // Kept for onNavigationFinished(), as the listing holds the entries but not the folder they
    // were read from.
    navigatedPath = storageLocation->mountPath();
    if (!busyTimer) {
        busyTimer = new QTimer(this);
        busyTimer->setSingleShot(true);
        connect(busyTimer, &QTimer::timeout, this, [this] { setBusy(true); });
    }
    busyTimer->start(kBusyDelayMs);
    // The worker gets its own copy of the path, so it does not touch members that the controller's
    // thread may change meanwhile.
    const QString path = navigatedPath;
    // Reading a slow drive or network share would block the interface, so it runs on a pool
    // thread. The bool tells a missing folder from an empty one: both give an empty list, but only
    // the missing one gives false. The watcher then follows this future alone.
    navigationWatcher.setFuture(QtConcurrent::run([path]() -> Listing {
        const QDir dir(path);
        if (!dir.exists()) return {false, {}};
        return {true, dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)};
    }));
}

void StorageLocationSelectorController::onNavigationFinished() {
    // Stopped before the busy state is cleared; a time-out still pending would otherwise switch it
    // on after the work is done.
    if (busyTimer && busyTimer->isActive()) busyTimer->stop();
    setBusy(false);
    // A cancelled future may hold no result, so this has to be checked before result() is called.
    if (navigationWatcher.isCanceled()) return;
    const Listing listing = navigationWatcher.result();
    if (navigatedPath.isEmpty()) return;
    setCurrentPath(QDir(navigatedPath).absolutePath());
    // With navigation not allowed, or for a missing folder, the shown list stays as it is; the
    // current path has been updated already.
    if (!m_navigationAllowed || !listing.first) return;
    m_locations->clear();
    // Rows show a short name but keep the absolute path, so a folder "run1.export" appears as
    // "run1" and can still be opened by navigate().
    for (const QFileInfo& entry : listing.second) {
        if (entry.isFile()) {
            // A file is listed only if files are wanted, a pattern is set and its name matches. An
            // empty pattern therefore hides all files instead of showing them all.
            if (m_folderOnly || m_filePattern.isEmpty() ||
                !korvane::utils::isRegexMatch(entry.fileName().toStdString(), m_filePattern.toStdString()))
                continue;
            m_locations->append(entry.fileName(), entry.absoluteFilePath(), false);
        } else {
            // Folders by the part of the name before its first dot.
            m_locations->append(entry.fileName().section('.', 0, 0), entry.absoluteFilePath(), true);
        }
    }
    // Reached only when the list was rebuilt, which may have left it empty for a folder with
    // nothing to show.
    emit locationsChanged();
}

void StorageLocationSelectorController::cancel() {
    if (navigationWatcher.isRunning()) {
        navigationWatcher.cancel();
        setBusy(false);
    }
}
