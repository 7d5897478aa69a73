#pragma once

#include "frontend/core/features/data_transfer/DataImportExport.h"

// The export of the log files.
class LogExport : public DataImportExport {
    Q_OBJECT

public:
    explicit LogExport(QObject* parent);

    // Rebuilds the action list with its one entry, Export, selected.
    Q_INVOKABLE void loadData() override;
};
