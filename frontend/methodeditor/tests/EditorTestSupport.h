#pragma once

// The module kinds the editor tests run with, and the English texts.
#include "frontend/methodeditor/GeneralMethodModuleController.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/methodeditor/ResultExportMethodModuleController.h"

#include <QCoreApplication>
#include <QTranslator>

namespace methodeditor_test {

namespace me = korvane::tessaro::frontend::methodeditor;

// A measurement module that only keeps its stored settings.
class StubMeasurement : public me::MethodModuleControllerBase {
    Q_OBJECT
public:
    explicit StubMeasurement(QObject* parent) : MethodModuleControllerBase(QStringLiteral("MeasurementModuleController"), parent) {}
    QVariantMap getConfiguration() const override { return {}; }
    me::GenericMethodModule toProto() const override {
        me::GenericMethodModule m = moduleHeader();
        *m.mutable_tessaro()->mutable_measurement() = settings;
        return m;
    }
    void fromProto(const me::GenericMethodModule& m) override {
        if (m.tessaro().has_measurement()) settings = m.tessaro().measurement();
    }
    me::MethodModuleInfo moduleInfo() const override { return {QStringLiteral("measurement"), QString()}; }
    QString moduleDisplayName() const override { return QStringLiteral("Measurement"); }
    proto::korvane::ds::tessaro::methodsetting::methodModules::MeasurementSettings settings;
};

inline void registerTestModules() {
    auto* registry = me::MethodModuleRegistry::instance();
    registry->registerDescriptor({"general-settings", "General Settings",
                                  [](QObject* p) { return new me::GeneralMethodModuleController(p); }, {}, false});
    registry->registerDescriptor({"measurement", "Measurement", [](QObject* p) { return new StubMeasurement(p); }, {}, false});
    registry->registerDescriptor({"resultExport", "Result export",
                                  [](QObject* p) { return new me::ResultExportMethodModuleController(p); }, {}, false});
}

inline void installEnglish() {
    static QTranslator english;
    if (english.isEmpty() && english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)))
        QCoreApplication::installTranslator(&english);
}

}  // namespace methodeditor_test
