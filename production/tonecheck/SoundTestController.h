#pragma once

#include <QObject>
#include <QString>

namespace korvane::tools::prod {

// Plays the test sounds through the system's sound player, one at a time, on the calling thread.
class SoundTestController : public QObject {
    Q_OBJECT

public:
    SoundTestController();

    // True when the player ended within 30 s with exit code 0.
    Q_INVOKABLE bool playSound(const QString& soundName);

    const QString& prefix() const { return soundPathPrefix; }

private:
    QString soundPathPrefix;
};

// Sets the speaker to 75 %; a failure is logged and changes nothing else.
void SetSpeakerVolume();

}  // namespace korvane::tools::prod
