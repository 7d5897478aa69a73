#pragma once

// Where a Qt Quick Test runner's grabs go: KORVANE_TEST_ARTIFACTS, created, as "_artifactsDir";
// empty when the variable is not set.
#include <QDir>
#include <QQmlContext>
#include <QString>

inline void publishArtifactsDir(QQmlContext& context) {
    const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
    if (!artifacts.isEmpty()) QDir().mkpath(artifacts);
    context.setContextProperty("_artifactsDir", artifacts);
}
