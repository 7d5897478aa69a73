#pragma once

#include <QAbstractListModel>
#include <QStringList>

struct MultiSelectItem {
    QString text;
    bool selected = false;
};

// A check list of texts, each with its selected flag.
class GenericMultiSelectListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { TextRole = Qt::UserRole + 1, SelectedRole = Qt::UserRole + 2 };

    explicit GenericMultiSelectListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void setListData(const QList<MultiSelectItem>& data);
    // Every item starts selected.
    Q_INVOKABLE void setItemList(const QStringList& items);
    Q_INVOKABLE void setItemSelected(int index, bool selected);
    Q_INVOKABLE bool getChecked(int index) const;
    Q_INVOKABLE QStringList getSelectedItems() const;

private:
    QList<MultiSelectItem> m_items;
};

Q_DECLARE_METATYPE(MultiSelectItem)
