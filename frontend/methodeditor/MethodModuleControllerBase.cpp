/*
 * Gives module kinds their shared behaviour: a default summary, a translated name, a filled-in
 * message header and a backup to return to. Derived classes supply the configuration, the type and
 * name, and the conversion to and from the stored message. The backup is the serialised result of
 * toProto and comes back through fromProto, so a setting that these two do not carry is not
 * restored.
 */
#include "frontend/methodeditor/MethodModuleControllerBase.h"

#include "logging/Logger.h"

#include <QCoreApplication>
#include <QDebug>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;

MethodModuleControllerBase::MethodModuleControllerBase(const QString& objectName, QObject* parent)
    : BaseController(objectName, parent, nullptr) {}

// There is nothing to load here, so the call marks the data as fetched and succeeds; force is
// merely logged.
bool MethodModuleControllerBase::fetchBackendData(bool force) {
    logTrace() << "MethodModuleControllerBase::fetchBackendData - force:" << (force ? "true" : "false");
    setIsBackendDataFetched(true);
    return true;
}

QStringList MethodModuleControllerBase::getSummaryItems() const {
    QStringList lines;
    const QVariantMap configuration = getConfiguration();
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        // The number 0 reads as "0" and stays in the summary; a value with no string form, such as
        // a nested map, is left out.
        if (it.value().isNull() || it.value().toString().isEmpty()) continue;
        // The two-argument arg fills both places in one pass, so a value that itself contains "%1"
        // is kept as typed.
        lines << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
    }
    return lines;
}

bool MethodModuleControllerBase::hasValidationErrors() const { return false; }

QString MethodModuleControllerBase::moduleDisplayName() const {
    const MethodModuleName name = moduleName();
    // The key is the source text and the English text the disambiguation, so with no matching
    // translation loaded the result is the key.
    return QCoreApplication::translate(name.context, name.text.key, name.text.english);
}

GenericMethodModule MethodModuleControllerBase::moduleHeader() const {
    GenericMethodModule module;
    module.set_name(moduleName().text.english);
    module.set_methodmoduletype(moduleInfo().typeId.toStdString());
    return module;
}

void MethodModuleControllerBase::backupConfiguration() {
    const std::string bytes = toProto().SerializeAsString();
    // The length is passed explicitly because serialised bytes may contain zeros, at which a C
    // string would end.
    backup = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
    logTrace() << "MethodModuleControllerBase::backupConfiguration - backed up" << backup.size() << "bytes for"
               << objectName().toStdString();
}

void MethodModuleControllerBase::restoreConfiguration() {
    if (backup.isEmpty()) {
        logTrace() << "MethodModuleControllerBase::restoreConfiguration - no backup available for"
                   << objectName().toStdString();
        return;
    }
    logTrace() << "MethodModuleControllerBase::restoreConfiguration - restoring from backup for"
               << objectName().toStdString();
    GenericMethodModule module;
    if (!module.ParseFromArray(backup.constData(), backup.size())) {
        qWarning().noquote() << "MethodModuleControllerBase::restoreConfiguration - failed to parse backup for"
                             << objectName();
        return;
    }
    // fromProto may signal for several settings; blocking turns that into the one signal below.
    // The earlier blocking state is put back, so a caller that had already blocked signals stays
    // blocked and the final signal is held back too.
    const bool wasBlocked = blockSignals(true);
    fromProto(module);
    blockSignals(wasBlocked);
    emit configurationChanged();
}

}  // namespace korvane::tessaro::frontend::methodeditor
