#pragma once

#include <QFile>
#include <QMutex>
#include <QSet>
#include <QTranslator>

#include <memory>

// Notes every distinct text look-up of the interface in a file ("KORVANE_TR_LOOKUP_LOG") and
// translates nothing, so the next translator answers.
//
// Threads: any thread that translates. It owns the log file. Locks: mutex guards the file and
// the texts written.
class TranslationLookupLog : public QTranslator {
    Q_OBJECT

public:
    explicit TranslationLookupLog(const QString& path);

    // The log named by the environment, installed in front of every translator; none when the
    // variable is unset or empty or the file does not open.
    static std::unique_ptr<TranslationLookupLog> createFromEnvironment();

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

public slots:
    // Puts the log in front of translators installed since.
    void reinstall();

private:
    bool open();

    mutable QMutex mutex;
    mutable QFile file;
    mutable QSet<QString> written;
};
