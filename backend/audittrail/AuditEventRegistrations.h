#pragma once

// The product events of the calibration subsystem: the four calibration labels, then the
// settings and buffer labels.
namespace korvane::audittrail {
void registerCalibrationAuditEvents();
// The refusal of a system import, with its status as description.
void registerTransferAuditEvents();
}

// Every product event of the instrument: the calibration and transfer events and the method settings.
namespace korvane::tessaro::audittrail {
void registerAuditEvents();
}
