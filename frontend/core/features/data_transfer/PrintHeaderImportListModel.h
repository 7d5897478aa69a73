/*
 * Offers shared header objects to a view as list rows, each whole or text by text through roles.
 */
#pragma once

#include "frontend/core/features/data_transfer/PrintHeaderImportAdpater.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The print header as the one row of the screen's form.
class PrintHeaderImportListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Starts above Qt::UserRole (256), so the values 257 to 261 clash with no built-in role.
    enum Roles { PrintHeaderRole = Qt::UserRole + 1, CompanyNameRole, AddressLine1Role, AddressLine2Role, AddressLine3Role };

    explicit PrintHeaderImportListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void resetAdapters(const std::vector<std::shared_ptr<PrintHeaderImportAdpater>>& adapters);

signals:
    void printHeaderImportModelReseted();

private:
    // Shared with the controller, whose edits data() returns at the next read.
    std::vector<std::shared_ptr<PrintHeaderImportAdpater>> rows;
};
