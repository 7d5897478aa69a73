#pragma once

#include <QAbstractListModel>
#include <QVariant>

#include <string>
#include <vector>

// A choice list for the views: entries shown through the display role, one selected entry.
class GenericListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariant selectedValue READ selectedValue NOTIFY selectedValueChanged)

public:
    explicit GenericListModel(QObject* parent = nullptr);
    GenericListModel(const QVariantList& list, int selectedIndex, QObject* parent = nullptr);
    GenericListModel(const std::vector<QString>& list, int selectedIndex, QObject* parent = nullptr);
    GenericListModel(const std::vector<std::string>& list, int selectedIndex, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int selectedIndex() const { return m_selectedIndex; }
    QVariant selectedValue() const { return m_selectedValue; }

    // Selects an entry in range; a selection cannot be cleared through this call.
    Q_INVOKABLE void setSelectedIndex(int newSelectedIndex);
    // Position of the first entry equal to the text, -1 when none.
    Q_INVOKABLE int getIndexByName(const QString& name) const;

    // Replace every entry and re-apply the stored selection where it is still in range.
    void setList(const QVariantList& list);
    void setList(const std::vector<std::string>& list);
    void appendItem(const QVariant& item);
    void removeItem(int index);
    // The entries; changes made through it are not announced to views.
    QVariantList& list() { return m_list; }

signals:
    void selectedIndexChanged();
    void selectedValueChanged();

private:
    void reapplySelection();

    QVariantList m_list;
    int m_selectedIndex = -1;
    QVariant m_selectedValue;
};

Q_DECLARE_METATYPE(GenericListModel*)
