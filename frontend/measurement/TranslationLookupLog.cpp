/*
 * Sits in front of the other translators and appends each new look-up as one line of context,
 * source text and disambiguation, separated by tabs. The set of written keys starts empty with
 * each object while the file is appended to, so a later run can repeat lines.
 */
#include "frontend/measurement/TranslationLookupLog.h"

#include "logging/Logger.h"

#include <QCoreApplication>
#include <QMutexLocker>

using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace {

QString escaped(const char* text) {
    QString field = QString::fromUtf8(text ? text : "");
    // Backslashes go first; otherwise the ones added for tabs and line breaks would be doubled.
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    field.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return field;
}

}  // namespace

TranslationLookupLog::TranslationLookupLog(const QString& path) : file(path) {}

bool TranslationLookupLog::open() {
    QMutexLocker lock(&mutex);
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

std::unique_ptr<TranslationLookupLog> TranslationLookupLog::createFromEnvironment() {
    const QString path = qEnvironmentVariable("KORVANE_TR_LOOKUP_LOG");
    if (path.isEmpty()) return nullptr;
    auto log = std::make_unique<TranslationLookupLog>(path);
    if (!log->open()) {
        logWarning() << "TranslationLookupLog: cannot open" << path.toStdString();
        return nullptr;
    }
    logInformation() << "TranslationLookupLog: logging text lookups to" << path.toStdString();
    log->reinstall();
    return log;
}

void TranslationLookupLog::reinstall() {
    // Qt asks the latest installed translator first. Removing the log beforehand keeps it from
    // being listed twice.
    QCoreApplication::removeTranslator(this);
    QCoreApplication::installTranslator(this);
}

QString TranslationLookupLog::translate(const char* context, const char* sourceText, const char* disambiguation,
                                        int) const {
    const QString key = escaped(context) + QLatin1Char('\t') + escaped(sourceText) + QLatin1Char('\t') +
                        escaped(disambiguation);
    QMutexLocker lock(&mutex);
    if (!written.contains(key)) {
        written.insert(key);
        file.write(key.toUtf8() + '\n');
        // Flushed per entry, so the lines survive a crash of the program.
        file.flush();
    }
    // A null string, unlike an empty one, makes Qt go on to the next translator.
    return QString();
}
