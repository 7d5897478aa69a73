#pragma once

// The product events of the calibration subsystem: the four calibration labels, then the
// settings and buffer labels.
namespace korvane::audittrail {
void registerCalibrationAuditEvents();
}

// Every product event of the instrument: the calibration events and the method settings.
namespace korvane::tessaro::audittrail {
void registerAuditEvents();
}
