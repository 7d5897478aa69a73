#include "AppPaths.h"

#include "logging/Logger.h"

namespace {
QString& productDirName() {
    static QString name = "korvane-trellium";
    return name;
}
QString& productLocalDirName() {
    static QString name = "korvane-trellium-local";
    return name;
}
}  // namespace

void AppPaths::configure(const QString& name) {
    productDirName() = name;
    productLocalDirName() = name + "-local";
    korvane::logging::logInformation() << "AppPaths configured - product dir:" << productDirName().toStdString()
                                       << "local dir:" << productLocalDirName().toStdString();
}

QString AppPaths::getProductDirName() { return productDirName(); }
QString AppPaths::getProductLocalDirName() { return productLocalDirName(); }
