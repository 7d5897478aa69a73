#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

// One audit-trail entry as the table shows it; filled once when the row is made.
class AuditTrailAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString date READ date CONSTANT)
    Q_PROPERTY(QString user READ user CONSTANT)
    Q_PROPERTY(QString item READ item CONSTANT)
    Q_PROPERTY(QString eventLog READ eventLog CONSTANT)
    Q_PROPERTY(QString details READ details CONSTANT)
    Q_PROPERTY(QString comment READ comment CONSTANT)
    Q_PROPERTY(bool opensDetails READ opensDetails CONSTANT)

public:
    struct Fields {
        QString id, date, user, item, eventLog, details, comment;
        QVariantList detailsModel;  // maps of "name" and "value"
        bool opensDetails = true;   // a tap on the row shows its details
    };

    explicit AuditTrailAdapter(Fields fields) : values(std::move(fields)) {}

    QString id() const { return values.id; }
    QString date() const { return values.date; }
    QString user() const { return values.user; }
    QString item() const { return values.item; }
    QString eventLog() const { return values.eventLog; }
    QString details() const { return values.details; }
    QString comment() const { return values.comment; }
    QVariantList detailsModel() const { return values.detailsModel; }
    bool opensDetails() const { return values.opensDetails; }

private:
    Fields values;
};

// The rows of one page of the audit trail.
class AuditTrailListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { IdRole = Qt::UserRole + 1, DateRole, UserRole, ItemRole, EventRole, DetailsRole, CommentRole,
                 DetailsModelRole, OpensDetailsRole };

    explicit AuditTrailListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row inside one model reset.
    void setRows(std::vector<std::shared_ptr<AuditTrailAdapter>> rows);
    const std::vector<std::shared_ptr<AuditTrailAdapter>>& adapters() const { return entries; }

private:
    std::vector<std::shared_ptr<AuditTrailAdapter>> entries;
};
