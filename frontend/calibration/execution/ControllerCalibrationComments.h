#pragma once

#include "frontend/results/ICalibrationHistoryComments.h"

#include <functional>

namespace korvane::frontend {

// The comments interface while no results controller exists: each comment is the one its
// execution controller holds.
class ControllerCalibrationComments : public korvane::sensor::ICalibrationHistoryComments {
public:
    std::function<QString()> o2Comment;
    std::function<QString()> condComment;

    QString o2CalibrationComment() const override { return o2Comment ? o2Comment() : QString(); }
    QString condCalibrationComment() const override { return condComment ? condComment() : QString(); }
};

}  // namespace korvane::frontend
