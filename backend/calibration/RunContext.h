#pragma once

#include "StateMachineContext.h"

#include "utils/Task.h"

#include "korvane_datastructures_calibration.pb.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::tessaro::vex::dto {
struct LiveDataDto;
}

namespace korvane::calib {

// The objects of one run shared by every calibration parameter: its calculator, sensor and init
// request, the result, the step task and the live data of its stable readings.
//
// Threads and lock as StateMachineContext: the base's lock guards these fields too; the objects
// handed out are shared, not guarded by it.
template <typename ExecutorT, typename SensorT, typename InitRequestT>
class RunContext : public StateMachineContext {
public:
    using ExecutorPtr = std::shared_ptr<ExecutorT>;
    using SensorPtr = std::shared_ptr<SensorT>;
    using InitRequestPtr = std::shared_ptr<InitRequestT>;
    using ResultPtr = std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult>;
    using TaskPtr = std::shared_ptr<utils::Task>;
    using ReadingPtr = std::shared_ptr<const tessaro::vex::dto::LiveDataDto>;

    using StateMachineContext::StateMachineContext;

    ExecutorPtr getExecutor() const { return get(executor); }
    void setExecutor(ExecutorPtr value) { set(executor, std::move(value)); }
    SensorPtr getSensor() const { return get(sensor); }
    void setSensor(SensorPtr value) { set(sensor, std::move(value)); }
    InitRequestPtr getInitRequest() const { return get(initRequest); }
    void setInitRequest(InitRequestPtr value) { set(initRequest, std::move(value)); }
    ResultPtr getResult() const { return get(result); }
    void setResult(ResultPtr value) { set(result, std::move(value)); }
    TaskPtr getStepTask() const { return get(stepTask); }
    void setStepTask(TaskPtr value) { set(stepTask, std::move(value)); }
    std::int32_t getSensorCommErrorCode() const { return get(lastSensorCommError); }
    void setSensorCommErrorCode(std::int32_t value) { set(lastSensorCommError, value); }
    std::vector<ReadingPtr> getReadings() const { return get(stableLiveData); }
    void addReading(ReadingPtr reading) {
        std::unique_lock<std::shared_mutex> guard(lock);
        stableLiveData.push_back(std::move(reading));
    }
    bool isAllStepsDone() const { return get(lastStep); }
    void setAllStepsDone(bool value) { set(lastStep, value); }
    bool isResultSentToSensor() const { return get(resultSentToSensor); }
    void setResultSentToSensor(bool value) { set(resultSentToSensor, value); }
    bool isResultPersisted() const { return get(resultPersisted); }
    void setResultPersisted(bool value) { set(resultPersisted, value); }
    // Runs whose sensor stores the calibration itself: idle again after the accept, and the
    // sensor's calibration noted before it, which never counts as the new one.
    bool isSensorCalibrationIdle() const { return get(sensorCalibrationIdle); }
    void setSensorCalibrationIdle(bool value) { set(sensorCalibrationIdle, value); }
    std::string getPreviousSensorCalibrationId() const { return get(previousSensorCalibrationId); }
    void setPreviousSensorCalibrationId(std::string value) { set(previousSensorCalibrationId, std::move(value)); }
    // Until when the result's write that went out and was not answered may land (its deadline):
    // the sensor may take it still before then. None once the sensor answered it or its list
    // showed it.
    using WriteTime = std::optional<std::chrono::steady_clock::time_point>;
    WriteTime getUnansweredWriteAt() const { return get(unansweredWriteAt); }
    void setUnansweredWriteAt(WriteTime value) { set(unansweredWriteAt, value); }
    // The deadline the result's write under way carries; none when it names none.
    WriteTime getRecordWriteDeadline() const { return get(recordWriteDeadline); }
    void setRecordWriteDeadline(WriteTime value) { set(recordWriteDeadline, value); }

    void cancelStepTask() override {
        const TaskPtr task = getStepTask();
        if (task) task->cancel();
    }

protected:
    template <typename T>
    T get(const T& field) const {
        std::shared_lock<std::shared_mutex> guard(lock);
        return field;
    }
    template <typename T>
    void set(T& field, T value) {
        std::unique_lock<std::shared_mutex> guard(lock);
        field = std::move(value);
    }

private:
    ExecutorPtr executor;
    SensorPtr sensor;
    InitRequestPtr initRequest;
    ResultPtr result;
    bool lastStep = false;
    std::int32_t lastSensorCommError = 0;
    TaskPtr stepTask;
    std::vector<ReadingPtr> stableLiveData;
    bool resultSentToSensor = false;
    bool resultPersisted = false;
    bool sensorCalibrationIdle = false;
    std::string previousSensorCalibrationId;
    WriteTime unansweredWriteAt;
    WriteTime recordWriteDeadline;
};

// Step counting of runs with numbered points: counts up to min(points, cap); all steps are done
// once the index has reached the number of points.
struct StepCount {
    std::uint32_t index = 0;
    bool allStepsDone = false;
};
StepCount advanceStep(StepCount count, std::uint32_t points, std::uint32_t cap);

}  // namespace korvane::calib
