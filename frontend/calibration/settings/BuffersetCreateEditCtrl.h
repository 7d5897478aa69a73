/*
 * Declares the editor object behind the buffer-set page and the states it reports. The page writes
 * the name and version as properties and calls the invokable methods, while C++ code loads a set
 * and reports the outcome. Results leave only as signals: checkState for a refusal or a reported
 * outcome, and two message signals for a set that passed the rules. Behind them lie the current
 * state and a baseline of what was loaded, and comparing the two tells whether there is anything
 * to save.
 */
#pragma once

#include "korvane_datastructures_phcalibration.pb.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class BuffersetAdapter;

// The buffer-set editor: the name, version and selected buffers while the page is open, the
// buffer-set rules on Apply, and the finished message handed to the pH setting controller,
// which answers through reportCheckState.
class BuffersetCreateEditCtrl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString buffersetName READ buffersetName WRITE setBuffersetName NOTIFY buffersetNameChanged)
    Q_PROPERTY(QString buffersetVersion READ buffersetVersion WRITE setBuffersetVersion NOTIFY buffersetVersionChanged)

public:
    // applyClicked itself emits only 1, 5, 6, 13 and 15; any state can also come in through
    // reportCheckState. BUFFERSET_CHECK_OK serves as the pair check's pass result, and a
    // successful Apply emits a message signal in its place.
    enum BuffersetCheckState {
        BUFFERSET_CHECK_OK = 0,
        BUFFERSET_INVALID_NO_OF_BUFFERS = 1,
        BUFFERSET_BUFFER_NO_DEFAULT_VALUE = 2,
        BUFFERSET_BUFFER_NO_DEFAULT_TEMP = 3,
        BUFFERSET_BUFFER_NO_POINTS = 4,
        BUFFERSET_NO_MIN_DIFF = 5,
        BUFFERSET_INVALID_NAME = 6,
        BUFFERSET_UPDATE_SUCCESS = 7,
        BUFFERSET_UPDATE_FAILED = 8,
        BUFFERSET_NAME_ALREADY_EXISTS = 9,
        BUFFERSET_DELETE_SUCCESS = 10,
        BUFFERSET_DELETE_FAILED = 11,
        BUFFERSET_CREATE_FAILED = 12,
        BUFFERSET_NO_CHANGES = 13,
        BUFFERSET_USE_PHCALIBSETTINGS = 14,
        BUFFERSET_BAFFERS_INVALID_TREF = 15,
    };
    Q_ENUM(BuffersetCheckState)

    explicit BuffersetCreateEditCtrl(QObject* parent = nullptr);

    QString buffersetName() const { return m_buffersetName; }
    void setBuffersetName(const QString& name);
    QString buffersetVersion() const { return m_buffersetVersion; }
    void setBuffersetVersion(const QString& version);

    Q_INVOKABLE void applyClicked(const QString& buffersetName, const QString& buffersetUuid, const QString& version,
                                  bool create);
    Q_INVOKABLE void bufferSelected(const QString& bufferUuid, const QString& bufferDefaultPhVal,
                                    const QString& bufferDefaultTempVal, bool remove = false);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool isBufferSelected(const QString& bufferUuid) const;

    void loadBufferset(BuffersetAdapter* bufferset);
    void reportCheckState(BuffersetCheckState state);

    // One selected buffer: its version identifier and its reference point.
    struct SelectedBuffer {
        // The key for selecting, removing and comparing; the point beside it is used only for the
        // pair rules and is not sent with the set.
        std::string versionUuid;
        proto::korvane::ds::phcal::PhBufferPoint point;
    };
    const std::vector<SelectedBuffer>& selection() const { return selected; }

signals:
    void checkState(BuffersetCreateEditCtrl::BuffersetCheckState state);
    void buffersetNameChanged();
    void bufferNameChanged();
    void createNewBufferset(proto::korvane::ds::phcal::PhBufferset bufferset);
    void editBufferset(proto::korvane::ds::phcal::PhBufferset bufferset);
    void buffersetVersionChanged();

private:
    bool hasChanges() const;
    BuffersetCheckState checkBufferPairs() const;

    QString m_buffersetName;
    std::vector<SelectedBuffer> selected;
    QString m_buffersetVersion;
    // The baseline for hasChanges, written by loadBufferset. Both parts start empty, so Apply on
    // an untouched new editor reports BUFFERSET_NO_CHANGES.
    QString loadedName;
    std::vector<std::string> loadedSelection;
};

Q_DECLARE_METATYPE(proto::korvane::ds::phcal::PhBufferset)
