#pragma once

#include "frontend/calibration/settings/BufferPointModel.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <QObject>
#include <QString>

#include <memory>

// One pH buffer for the pages: its identity, its reference point ("default value") and the step
// flags of a running pH calibration that uses it. Filled once, then replaced, never edited.
class BufferAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString bufferName READ bufferName CONSTANT)
    Q_PROPERTY(bool isSystem READ isSystem CONSTANT)
    Q_PROPERTY(QString defaultValue READ defaultValue CONSTANT)
    Q_PROPERTY(QString defaultTemp READ defaultTemp CONSTANT)
    Q_PROPERTY(QString defaultValueIndex READ defaultValueIndex CONSTANT)
    Q_PROPERTY(bool calibRunning READ calibRunning NOTIFY calibRunningChanged)
    Q_PROPERTY(bool calibStepFailed READ calibStepFailed NOTIFY calibStepFailedChanged)
    Q_PROPERTY(bool calibFinished READ calibFinished NOTIFY calibFinishedChanged)
    Q_PROPERTY(QString calibValue READ calibValue NOTIFY calibValueChanged)
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged)
    Q_PROPERTY(QString uuidVersion READ uuidVersion CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    explicit BufferAdapter(QObject* parent = nullptr);

    void setBuffer(const proto::korvane::ds::phcal::PhBuffer& buffer);
    proto::korvane::ds::phcal::PhBuffer phBuffer() const { return buffer; }
    std::shared_ptr<BufferPointModel> pointModel() const { return points; }
    // The step flags after one status report of the calibration (a calibration Status code).
    void updateCalibStatus(int status, double value);
    // Back to pending, silently; the caller resets its whole model.
    void resetCalibState();

    QString bufferName() const;
    bool isSystem() const { return buffer.predefined(); }
    // The reference point's pH and temperature; "nan" for a buffer without its reference point.
    QString defaultValue() const;
    QString defaultTemp() const;
    double defaultPhValue() const;
    QString defaultValueIndex() const { return QString::number(buffer.refrencebufferpointindex()); }
    bool calibRunning() const { return running; }
    bool calibStepFailed() const { return stepFailed; }
    bool calibFinished() const { return finished; }
    QString calibValue() const { return buffer_text::fixed(value, 0); }
    QString uuid() const { return QString::fromStdString(buffer.header().itemuuid()); }
    QString uuidVersion() const { return QString::fromStdString(buffer.header().itemversionuuid()); }
    QString version() const { return QString::fromStdString(buffer.header().version()); }

signals:
    void calibRunningChanged();
    void calibValueChanged();
    void calibFinishedChanged();
    void calibStepFailedChanged();
    void uuidChanged();

private:
    // The reference point, or null when the index names none.
    const proto::korvane::ds::phcal::PhBufferPoint* referencePoint() const;

    bool running = true;
    bool finished = false;
    bool stepFailed = false;
    double value = std::numeric_limits<double>::quiet_NaN();
    proto::korvane::ds::phcal::PhBuffer buffer;
    std::shared_ptr<BufferPointModel> points;
};

Q_DECLARE_METATYPE(BufferAdapter*)
