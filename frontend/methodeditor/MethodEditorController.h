/*
 * Declares the state and calls that a QML method editor binds to: two list models, the method's
 * texts, a mode, and the progress of a save. Name, description and mode can be written from QML,
 * while version, saving, busy and the status properties are read-only there and have private
 * setters on this class. The palette model offers type ids, and the configured-modules model holds
 * the controllers made from them. A save result travels as a SaveOutcome through the future
 * watcher, and the status properties and saveMethodCompleted are there to report it.
 */
#pragma once

#include "frontend/core/services/BaseController.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/methodeditor/MethodModulesListModel.h"
#include "korvane_datastructures_genericmethod.pb.h"

#include <QFutureWatcher>
#include <QString>
#include <QStringList>

#include <memory>

// Declared at global scope on purpose: inside the namespace below, the same name would mean a
// different class and the constructor's parameter type would no longer match.
class IAuditTrailManagementServiceClient;

namespace korvane::tessaro::frontend::methodeditor {

class ITessaroGenericMethodServiceClient;

// The method editor: the edited method's name, description and version, the palette of
// addable modules, the method's modules with their rules (default modules first and locked,
// some kinds once only), saving them as a generic method and loading a stored one.
class MethodEditorController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(MethodModulePaletteModel* availableModulesModel READ availableModulesModel CONSTANT)
    Q_PROPERTY(MethodModulesListModel* configuredModulesModel READ configuredModulesModel CONSTANT)
    Q_PROPERTY(QString methodName READ methodName WRITE setMethodName NOTIFY methodNameChanged)
    Q_PROPERTY(QString methodDescription READ methodDescription WRITE setMethodDescription NOTIFY methodDescriptionChanged)
    Q_PROPERTY(QString methodVersion READ methodVersion NOTIFY methodVersionChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString saveStatusMessage READ saveStatusMessage NOTIFY saveStatusMessageChanged)
    Q_PROPERTY(int saveStatusState READ saveStatusState NOTIFY saveStatusStateChanged)
    Q_PROPERTY(bool saveStatusVisible READ saveStatusVisible NOTIFY saveStatusVisibleChanged)
    Q_PROPERTY(EditorMode editorMode READ editorMode WRITE setEditorMode NOTIFY editorModeChanged)

public:
    // Q_ENUM makes the names and numbers visible to QML, so renumbering a value changes what a QML
    // comparison with a plain number means.
    enum class EditorMode { Add = 0, Edit = 1, ViewOnly = 2 };
    Q_ENUM(EditorMode)
    enum class SaveStatusState { Idle = 0, InProgress = 1, Success = 2, Error = 3 };
    // The status property is a plain int holding one of these values, so the numbers are part of
    // what QML sees.
    Q_ENUM(SaveStatusState)

    MethodEditorController(std::shared_ptr<ITessaroGenericMethodServiceClient> client, QObject* parent = nullptr,
                           std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient = nullptr);
    // A save job that calls runSave works on this object, so the controller has to stay alive
    // until the job returns; destroying a QFutureWatcher does not by itself wait for its future.
    ~MethodEditorController() override;

    bool fetchBackendData(bool force = false) override;

    // The property is CONSTANT and has no notify signal, so bindings keep the pointer they read
    // first. Change the contents of the model and keep the model object itself.
    MethodModulePaletteModel* availableModulesModel() const { return palette; }
    MethodModulesListModel* configuredModulesModel() const { return modules; }
    QString methodName() const { return name; }
    void setMethodName(const QString& value);
    QString methodDescription() const { return description; }
    void setMethodDescription(const QString& value);
    QString methodVersion() const { return version; }
    bool saving() const { return savingFlag; }
    bool busy() const { return busyFlag; }
    QString saveStatusMessage() const { return statusMessage; }
    int saveStatusState() const { return statusState; }
    // Derived from statusState, with no field of its own: 0 is hidden, while 1, 2 and 3 are
    // visible. A binding refreshes on saveStatusVisibleChanged, which matters when the state goes
    // from 0 to 1 or back to 0; going from 1 to 2 leaves the value true.
    bool saveStatusVisible() const { return statusState != static_cast<int>(SaveStatusState::Idle); }
    EditorMode editorMode() const { return mode; }
    void setEditorMode(EditorMode value);
    // The id of the stored method being edited; empty for a new one.
    QString currentMethodId() const { return methodId; }

    Q_INVOKABLE void addModule(const QString& typeId);
    Q_INVOKABLE bool canAddModule(const QString& typeId) const;
    Q_INVOKABLE bool isModuleLocked(int index) const;
    Q_INVOKABLE void ensureDefaultModules();
    Q_INVOKABLE void removeModule(int index);
    Q_INVOKABLE void moveModule(int from, int to);
    // Controllers created by the list model have it as their parent, which keeps them owned by C++
    // when QML receives them. They are deleted after their row is removed, so a form must not keep
    // the pointer beyond that.
    Q_INVOKABLE QObject* moduleControllerAt(int index);
    Q_INVOKABLE bool isModuleValid(int index) const;
    Q_INVOKABLE bool hasAnyValidationErrors() const { return false; }
    Q_INVOKABLE void resetEditorState();
    Q_INVOKABLE void saveMethod();
    Q_INVOKABLE void loadMethodFromBackend(const QString& methodId);
    Q_INVOKABLE void loadMethodForCopy(const QString& methodId);
    Q_INVOKABLE void clearSaveStatus();

    // The names of the stored methods but the edited one; empty when they cannot be listed.
    QStringList otherMethodNames();

public slots:
    void onSaveMethodFinished();
    void onMethodNameUpdatedFromGeneralSettings(const QString& newMethodName);
    void onLanguageChanged() override;

signals:
    void methodNameChanged();
    void methodDescriptionChanged();
    void methodVersionChanged();
    void savingChanged();
    void busyChanged();
    void saveStatusMessageChanged();
    void saveStatusStateChanged();
    void saveStatusVisibleChanged();
    void editorModeChanged();
    void saveMethodCompleted(bool success);

private:
    // What a save job hands back to the GUI thread.
    struct SaveOutcome {
        // Starts false, so an outcome that nobody has filled in reads as a failed save.
        bool stored = false;
        QString error;
        QString createdId;
    };

    // The returned bool keeps a failed listing apart from an empty one; otherMethodNames gives an
    // empty list in both cases.
    bool listOtherMethodNames(QStringList* names);
    void setMethodVersion(const QString& value);
    void setSaving(bool value);
    void setBusy(bool value);
    // State and text are set in one call, so a message is not paired with the state of an earlier
    // one.
    void setSaveStatus(int state, const QString& message);
    void finishRefusedSave(const QString& message);
    int loadModules(const proto::korvane::ds::tessaro::methodsetting::GenericMethod& method, const char* warning);
    // The name a save stores for the one shown.
    std::string nameToStore(const QString& shown) const;
    // Const, with the message, the update flag and the user passed in, so the job hands its result
    // back by value and does not assign the members bound to the screen.
    SaveOutcome runSave(const proto::korvane::ds::tessaro::methodsetting::GenericMethod& method, bool update,
                        const std::string& user) const;

    std::shared_ptr<ITessaroGenericMethodServiceClient> client;
    // Neither model pointer has an initialiser here, so the constructor must set both before an
    // accessor is used.
    MethodModulePaletteModel* palette;
    MethodModulesListModel* modules;
    QString name;
    QString description;
    QString version;
    QString methodId;
    // While the predefined data logger is loaded: the name shown for it, stored as its own name.
    QString dataLoggerShown;
    bool savingFlag = false;
    bool busyFlag = false;
    // Kept as int to match the property type, hence the casts from the enum here and in
    // saveStatusVisible.
    int statusState = static_cast<int>(SaveStatusState::Idle);
    QString statusMessage;
    EditorMode mode = EditorMode::Add;
    QFutureWatcher<SaveOutcome> saveWatcher;
    int savedModuleCount = 0;
};

}  // namespace korvane::tessaro::frontend::methodeditor
