#pragma once

#include "frontend/core/features/data_transfer/DataImportExport.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

// The buffer-set transfer of the data-transfer menu: the own pH buffer sets offered for an
// export, by name (the first set of a name wins), read afresh each time the page opens.
class BuffersetImportExport : public DataImportExport {
    Q_OBJECT

public:
    explicit BuffersetImportExport(QObject* parent = nullptr);
    // Tests point the reads at their own server.
    BuffersetImportExport(QObject* parent, std::string backendTarget);

    Q_INVOKABLE void loadData() override;

private:
    std::string target;
};

// One method a product offers for a method export.
struct MethodExportEntry {
    QString id;
    QString name;
    bool excluded = false;
    bool eligible = true;
};

// The method transfer: the methods a provider supplies, a name carried twice told apart by its
// identifier; after an import the provider's owner is told and the offer rebuilt.
class MethodImportExport : public DataImportExport {
    Q_OBJECT

public:
    using Provider = std::function<std::vector<MethodExportEntry>()>;

    MethodImportExport(QObject* parent, Provider methodProvider, std::function<void()> importCompletedCallback);

    Q_INVOKABLE void loadData() override;
    Q_INVOKABLE void importCompleted();

private:
    Provider methodProvider;
    std::function<void()> importCompletedCallback;
};
