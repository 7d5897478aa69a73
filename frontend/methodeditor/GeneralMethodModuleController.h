/*
 * Declares the name validator and the controller behind the general part of the method form. QML
 * binds to the properties and calls the invokable methods, while C++ code supplies the editor and
 * the service client after construction. The validator points at the controller's own list of
 * other names, so a refreshed list takes effect without a new validator. Signals ending in Changed
 * serve the bindings; methodNameUpdated hands the name itself to its listeners.
 */
#pragma once

#include "frontend/core/validators/UserInputValidatorBase.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/methodeditor/MethodModuleControllerBase.h"

#include <memory>

class IdValueList;

namespace korvane::tessaro::frontend::methodeditor {

class ITessaroGenericMethodServiceClient;
class MethodEditorController;

// A method name: not blank, and unlike every other stored method's name, case and outer spaces ignored.
class MethodNameValidator : public UserInputValidatorBase {
    Q_OBJECT

public:
    MethodNameValidator(const QStringList* otherNames, QObject* parent = nullptr);
    // Leaves input and pos unchanged; a refused name is reported through errors and the return
    // value.
    bool validateInput(QString& input, int& pos, QStringList& errors) const override;

private:
    const QStringList* otherNames;
};

// The general settings every method has once: name, sample id mode and prefix, comment, and the
// stored method's creator, last editor and version.
class GeneralMethodModuleController : public MethodModuleControllerBase {
    Q_OBJECT
    Q_PROPERTY(QString methodDisplayName READ methodDisplayName WRITE setMethodDisplayName NOTIFY methodDisplayNameChanged)
    Q_PROPERTY(UserInputValidatorBase* methodNameValidator READ methodNameValidator CONSTANT)
    Q_PROPERTY(QString sampleIdMode READ sampleIdMode WRITE setSampleIdMode NOTIFY sampleIdModeChanged)
    Q_PROPERTY(QString sampleIdValue READ sampleIdValue WRITE setSampleIdValue NOTIFY sampleIdValueChanged)
    Q_PROPERTY(GenericListModel* sampleIdModeModel READ sampleIdModeModel CONSTANT)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(QString creator READ creator NOTIFY creatorChanged)
    Q_PROPERTY(QString lastEditor READ lastEditor NOTIFY lastEditorChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)

public:
    explicit GeneralMethodModuleController(QObject* parent = nullptr);
    ~GeneralMethodModuleController() override;

    QString methodDisplayName() const { return displayName; }
    void setMethodDisplayName(const QString& name);
    // The controller keeps ownership, so the pointer is valid only as long as the controller
    // lives.
    UserInputValidatorBase* methodNameValidator() const { return validator.get(); }
    QString sampleIdMode() const { return idMode; }
    void setSampleIdMode(const QString& mode);
    QString sampleIdValue() const { return idValue; }
    void setSampleIdValue(const QString& value);
    GenericListModel* sampleIdModeModel() const { return modeModel; }
    QString comment() const { return commentText; }
    void setComment(const QString& text);
    QString creator() const { return creatorText; }
    QString lastEditor() const { return lastEditorText; }
    QString version() const { return versionText; }

    Q_INVOKABLE void fetchAllMethodNames();
    Q_INVOKABLE void validateMethodName(const QString& methodName);
    Q_INVOKABLE void loadMethodInfo(const QString& methodId);

    void setMethodEditorController(MethodEditorController* editor);
    void setMethodServiceClient(std::shared_ptr<ITessaroGenericMethodServiceClient> client);
    // True once both the editor and the client are set. The editor is needed for the other
    // methods' names, the client for creator, last editor and version.
    bool isWired() const { return editor && client; }

    // Empty when the name may be used, else why not.
    static QString methodNameError(const QString& name, const QStringList& otherNames);

    QVariantMap getConfiguration() const override;
    QStringList getSummaryItems() const override;
    GenericMethodModule toProto() const override;
    // Replaces the four editable fields; creator, last editor and version keep their values.
    void fromProto(const GenericMethodModule& module) override;
    MethodModuleInfo moduleInfo() const override;
    MethodModuleName moduleName() const override;
    void restoreConfiguration() override;

signals:
    void methodDisplayNameChanged();
    void sampleIdModeChanged();
    void sampleIdValueChanged();
    void commentChanged();
    void creatorChanged();
    void lastEditorChanged();
    void versionChanged();
    // Sent on an edit through setMethodDisplayName and at the end of restoreConfiguration, but not
    // by fromProto alone.
    void methodNameUpdated(QString newMethodName);

private:
    QString displayName;
    // Has to be one of the ids the constructor puts into modeList, or the summary finds no label
    // for it.
    QString idMode = QStringLiteral("manually");
    QString idValue = QStringLiteral("Sample");
    QString commentText;
    // The dash stands for a value not known, here and in the two labels below, until
    // loadMethodInfo fills them.
    QString creatorText = QStringLiteral("-");
    QString lastEditorText = QStringLiteral("-");
    QString versionText = QStringLiteral("-");
    // This list and the model below are created with the controller as parent, so Qt deletes them
    // with it.
    IdValueList* modeList;
    GenericListModel* modeModel;
    // Borrowed and not deleted here, so it must stay valid while fetchAllMethodNames can be
    // called.
    MethodEditorController* editor = nullptr;
    std::shared_ptr<ITessaroGenericMethodServiceClient> client;
    QStringList otherMethodNames;
    // Declared after otherMethodNames on purpose of lifetime: members are destroyed in reverse
    // order, so the validator goes before the list it points to.
    std::unique_ptr<MethodNameValidator> validator;
};

}  // namespace korvane::tessaro::frontend::methodeditor
