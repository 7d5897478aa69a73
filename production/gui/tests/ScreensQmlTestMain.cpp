// Qt Quick Test runner of the production test screens: recording stand-ins of the verdict
// controller and of the sound controller, and the screens' source folder.
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Records the verdict a screen gives instead of ending the program.
class VerdictRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString verdict MEMBER verdict NOTIFY verdictChanged)
    Q_PROPERTY(int calls MEMBER calls NOTIFY verdictChanged)

public:
    Q_INVOKABLE void exitPASSED() { record("PASSED"); }
    Q_INVOKABLE void exitFAILED() { record("FAILED"); }
    Q_INVOKABLE void exitRESULT(const QString& result) { record(result); }
    Q_INVOKABLE void reset() {
        verdict.clear();
        calls = 0;
        emit verdictChanged();
    }

signals:
    void verdictChanged();

private:
    void record(const QString& text) {
        verdict = text;
        ++calls;
        emit verdictChanged();
    }

    QString verdict;
    int calls = 0;
};

// Plays nothing: records the names and fails the one named in failing.
class SoundRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList played MEMBER played NOTIFY playedChanged)
    Q_PROPERTY(QString failing MEMBER failing)

public:
    Q_INVOKABLE bool playSound(const QString& soundName) {
        played.append(soundName);
        emit playedChanged();
        return soundName != failing;
    }
    Q_INVOKABLE void reset() {
        played.clear();
        failing.clear();
        emit playedChanged();
    }

signals:
    void playedChanged();

private:
    QStringList played;
    QString failing;
};

class ScreensQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("_endtest_gui_controller", &verdicts);
        engine->rootContext()->setContextProperty("_sound_test_controller", &sounds);
        engine->rootContext()->setContextProperty("_screensDir", QStringLiteral("file://" SCREENS_SOURCE_DIR));
    }

private:
    VerdictRecorder verdicts;
    SoundRecorder sounds;
};

QUICK_TEST_MAIN_WITH_SETUP(endtest_screens_qmltest, ScreensQmlSetup)

#include "ScreensQmlTestMain.moc"
