/*
 * Holds the state of a storage picker and publishes it as properties, most of them read through
 * inline getters and changed through setters, invokables or slots. The three include flags are
 * plain switches that say which kinds of location are wanted. A folder listing travels as one
 * Listing value through navigationWatcher, while navigatedPath and the busy members keep state
 * beside it. currentPath can be set only from inside the class, whereas selectedPath is writable
 * from outside.
 */
#pragma once

#include "frontend/core/models/GenericMultiSelectListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/models/StorageLocationModel.h"
#include "frontend/core/services/BaseController.h"
#include "frontend/core/services/IStorageLocationSources.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QMap>
#include <QPair>
#include <QTimer>

// Builds the list of storage locations (USB drives, network shares, the storage box), lists a
// folder on a worker thread when the user navigates, filters files by pattern and keeps and
// persists a multi-selection.
class StorageLocationSelectorController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(bool multiSelect READ multiSelect WRITE setMultiSelect NOTIFY multiSelectChanged)
    Q_PROPERTY(GenericMultiSelectListModel* selectionModel READ selectionModel NOTIFY selectionModelChanged)
    Q_PROPERTY(QString persistenceKey READ persistenceKey WRITE setPersistenceKey NOTIFY persistenceKeyChanged)
    Q_PROPERTY(StorageLocationModel* locations READ locations NOTIFY locationsChanged)
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY currentPathChanged)
    Q_PROPERTY(QString selectedPath READ selectedPath WRITE setSelectedPath NOTIFY selectedPathChanged)
    Q_PROPERTY(QString filePattern READ filePattern WRITE setFilePattern NOTIFY filePatternChanged)
    Q_PROPERTY(bool folderOnly READ folderOnly WRITE setFolderOnly NOTIFY folderOnlyChanged)
    Q_PROPERTY(bool navigationAllowed READ navigationAllowed WRITE setNavigationAllowed NOTIFY navigationAllowedChanged)
    Q_PROPERTY(bool isFileSelected READ isFileSelected NOTIFY currentPathChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Listing = QPair<bool, QList<QFileInfo>>;

    // Both sources arrive as interfaces, so other implementations can be passed in without
    // touching this class.
    StorageLocationSelectorController(QObject* parent, IStorageLocationSources* usbDrives,
                                      IStorageLocationSources* storagePaths);

    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    GenericMultiSelectListModel* selectionModel() const { return m_selectionModel; }
    QString persistenceKey() const { return m_persistenceKey; }
    void setPersistenceKey(const QString& key);
    StorageLocationModel* locations() const { return m_locations; }
    QString currentPath() const { return m_currentPath; }
    QString selectedPath() const { return m_selectedPath; }
    void setSelectedPath(const QString& path);
    QString filePattern() const { return m_filePattern; }
    void setFilePattern(const QString& pattern);
    bool folderOnly() const { return m_folderOnly; }
    void setFolderOnly(bool on);
    bool navigationAllowed() const { return m_navigationAllowed; }
    void setNavigationAllowed(bool on);
    // Asks the file system on each read and tests currentPath, not selectedPath, hence the shared
    // currentPathChanged signal. A file that appears or vanishes while the path stays the same
    // triggers no notification. An empty path gives false.
    bool isFileSelected() const { return QFileInfo(m_currentPath).isFile(); }
    bool busy() const { return m_busy; }

    // This and the next two calls only store a flag: they emit nothing and do not rebuild the list
    // themselves.
    Q_INVOKABLE void includeNetworkStorageLocations(bool include) { includeNetwork = include; }
    Q_INVOKABLE void includeRemovableStorageLocations(bool include) { includeRemovable = include; }
    // Sets the flag for the storage box.
    Q_INVOKABLE void includeMtpStorageLocations(bool include) { includeStorageBox = include; }
    Q_INVOKABLE QStringList getSelectedMountPaths() const;
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselectAll();

public slots:
    void refresh();
    void navigate(StorageLocation* storageLocation);
    void cancel();
    void saveSelectionsToSettings();
    void onLanguageChanged() override;

signals:
    void multiSelectChanged();
    void selectionModelChanged();
    void persistenceKeyChanged();
    void locationsChanged();
    void currentPathChanged();
    void selectedPathChanged();
    void filePatternChanged();
    void folderOnlyChanged();
    void navigationAllowedChanged();
    void busyChanged();

private slots:
    // Takes no argument, so anything it needs about the outcome has to come from members such as
    // navigationWatcher.
    void onNavigationFinished();

private:
    void setCurrentPath(const QString& path);
    void setBusy(bool on);
    void rebuildSelection();
    void restoreSelection();
    QString settingsFile() const;

    IStorageLocationSources* usbSource;
    IStorageLocationSources* networkSource;
    // Has no default value, like the other model and source pointers here, so the constructor must
    // set it before a getter is used.
    StorageLocationModel* m_locations;
    bool includeNetwork = true;
    bool includeRemovable = true;
    bool includeStorageBox = true;
    QString m_currentPath;
    QString m_selectedPath;
    QString m_filePattern;
    bool m_folderOnly = true;
    bool m_navigationAllowed = true;
    bool m_busy = false;
    // Delivers its signals through the event loop of the thread it lives in, so that thread must
    // keep running its loop. Destroying the watcher does not stop the work it watches.
    QFutureWatcher<Listing> navigationWatcher;
    QString navigatedPath;
    // Null until a timer is assigned, so check it before use.
    QTimer* busyTimer = nullptr;
    bool m_multiSelect = false;
    GenericMultiSelectListModel* m_selectionModel;
    // Iterates in ascending key order; inserting an existing key replaces its path.
    QMap<int, QString> rowPaths;
    QString m_persistenceKey;
    IdValueList* labels;
};
