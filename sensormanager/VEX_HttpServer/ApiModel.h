#pragma once

// The sensor manager the HTTP endpoints talk to: the process-wide one unless another is
// installed (tests install their own).

#include "sensors/SensorManager.h"

#include <memory>

std::shared_ptr<ISensorManager> ApiSensorManager();
void SetApiSensorManager(std::shared_ptr<ISensorManager> manager);
