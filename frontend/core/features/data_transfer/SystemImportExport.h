#pragma once

#include "frontend/core/features/data_transfer/DataImportExport.h"

// The whole-system backup and import.
class SystemImportExport : public DataImportExport {
    Q_OBJECT

public:
    explicit SystemImportExport(QObject* parent);

    // Selects the interval of the stored scheduled export (Daily when none can be read).
    Q_INVOKABLE void loadData() override;
};
