#pragma once

#include <QAbstractTableModel>

#include <functional>

class OwnWasteList;

// The organization's own waste list as an editable grid: "Базовый код ФККО" (read only, light yellow),
// "Наименование", "Класс опасности" (pick list, editable by the list's rule). Edits stay in memory until the
// entry is posted (Enter, the save button, leaving the row).
class OwnWasteModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // `post` writes an entry (the picker catches and shows failures).
    OwnWasteModel(OwnWasteList &list, std::function<void(int)> post, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool submit() override;

    void setEnableChangeNotZero(bool on) { m_enableChangeNotZero = on; }
    // Entry with unposted edits, or -1.
    int pendingEntry() const { return m_pending; }
    // The list changed outside the model (add, delete, pick, reload).
    void refresh();

private:
    OwnWasteList &m_list;
    std::function<void(int)> m_post;
    bool m_enableChangeNotZero = false;
    int m_pending = -1;
};
