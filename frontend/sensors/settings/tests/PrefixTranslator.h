#pragma once

// A second catalogue for the settings controller's texts: every text of its context gets "de:".
#include <QTranslator>

namespace fixtures {

class PrefixTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        return QByteArray(context) == "SensorSettingController" ? "de:" + QString::fromLatin1(sourceText) : QString();
    }
    bool isEmpty() const override { return false; }
};

}  // namespace fixtures
