#include "frontend/calibration/settings/BufferAdapter.h"

#include "korvane_datastructures_calibration.pb.h"

#include <cstdio>
#include <vector>

namespace calibration = proto::korvane::ds::calibration;

BufferAdapter::BufferAdapter(QObject* parent) : QObject(parent) {}

void BufferAdapter::setBuffer(const proto::korvane::ds::phcal::PhBuffer& stored) {
    buffer = stored;
    points = std::make_shared<BufferPointModel>();
    points->setBufferPoints({buffer.bufferpoints().begin(), buffer.bufferpoints().end()});
}

const proto::korvane::ds::phcal::PhBufferPoint* BufferAdapter::referencePoint() const {
    const auto index = buffer.refrencebufferpointindex();
    return index < static_cast<std::uint32_t>(buffer.bufferpoints_size()) ? &buffer.bufferpoints(static_cast<int>(index))
                                                                        : nullptr;
}

QString BufferAdapter::bufferName() const { return QString::fromStdString(buffer.header().name()); }

double BufferAdapter::defaultPhValue() const {
    const auto* point = referencePoint();
    return point ? point->phvalue() : std::numeric_limits<double>::quiet_NaN();
}

QString BufferAdapter::defaultValue() const { return buffer_text::fixed(defaultPhValue(), 3); }

QString BufferAdapter::defaultTemp() const {
    const auto* point = referencePoint();
    return buffer_text::general(point ? point->tempincelsius() : std::numeric_limits<double>::quiet_NaN());
}

void BufferAdapter::updateCalibStatus(int status, double calibrationValue) {
    running = false;
    finished = false;
    value = calibrationValue;
    switch (status) {
        case calibration::kCalib_Completed_ResultReady:
        case calibration::kCalib_Step_Completed:
            std::puts(status == calibration::kCalib_Completed_ResultReady ? "Buffer adapter calib finished!"
                                                                          : "Buffer adapter calib step done!");
            finished = true;
            stepFailed = false;
            break;
        case calibration::kCalib_Failed_TemperatureTooHigh:
        case calibration::kCalib_Failed_TemperatureTooLow:
        case calibration::kCalib_Failed_CannotFindBuffer:
        case calibration::kCalib_Failed_BufferAlreadyUsed:
        case calibration::kCalib_Failed_WrongBuffer:
            std::puts("Buffer adapter calib failed!");
            running = true;
            stepFailed = true;
            break;
        default:
            break;
    }
    emit calibFinishedChanged();
    emit calibValueChanged();
    emit calibStepFailedChanged();
    emit calibRunningChanged();
}

void BufferAdapter::resetCalibState() {
    running = true;
    finished = false;
    stepFailed = false;
}
