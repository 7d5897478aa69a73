#pragma once

#include "frontend/core/services/BaseController.h"
#include "korvane_datastructures_genericmethod.pb.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace korvane::tessaro::frontend::methodeditor {

using GenericMethodModule = proto::korvane::ds::tessaro::methodsetting::GenericMethodModule;

// A module's type and the form that edits it.
struct MethodModuleInfo {
    QString typeId;
    QString formComponentSource;
};

// A module kind's name: the translation context and key, and the English text, which is what a
// method stores whatever the interface's language; the screens show its translation.
struct MethodModuleName {
    const char* context;
    struct {
        const char* key;
        const char* english;
    } text;
};

// One configured module of a method: its configuration, summary, stored form and a backup that
// a form's Cancel restores.
class MethodModuleControllerBase : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(QString formComponentSource READ formComponentSource NOTIFY formComponentSourceChanged)
    Q_PROPERTY(QString moduleDisplayName READ moduleDisplayName NOTIFY moduleDisplayNameChanged)

public:
    MethodModuleControllerBase(const QString& objectName, QObject* parent);

    bool fetchBackendData(bool force = false) override;

    Q_INVOKABLE virtual QVariantMap getConfiguration() const = 0;
    // "key: value" for every non-empty entry of the configuration, in key order.
    virtual QStringList getSummaryItems() const;
    virtual GenericMethodModule toProto() const = 0;
    // Reads only the module's own settings; anything else leaves the module unchanged.
    virtual void fromProto(const GenericMethodModule& module) = 0;
    virtual MethodModuleInfo moduleInfo() const = 0;
    virtual MethodModuleName moduleName() const = 0;
    // The name in the current language.
    virtual QString moduleDisplayName() const;
    Q_INVOKABLE virtual bool hasValidationErrors() const;
    Q_INVOKABLE void backupConfiguration();
    // Back to the last backup with one configurationChanged; no backup changes nothing.
    Q_INVOKABLE virtual void restoreConfiguration();

    QString formComponentSource() const { return moduleInfo().formComponentSource; }

signals:
    void formComponentSourceChanged();
    void moduleDisplayNameChanged();
    void configurationChanged();

protected:
    // A module message with the name and type of this module.
    GenericMethodModule moduleHeader() const;

private:
    QByteArray backup;
};

}  // namespace korvane::tessaro::frontend::methodeditor

Q_DECLARE_METATYPE(korvane::tessaro::frontend::methodeditor::MethodModuleControllerBase*)
