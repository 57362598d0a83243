#pragma once

#include <QDialog>

class Messenger;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDM;

// "Менеджер объектов": the objects of the current year as a tree under the organization, with their parameters.
class TFormObjects : public QDialog
{
    Q_OBJECT
public:
    TFormObjects(TDM &dm, Messenger &messenger, int yearId, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *editButton() const { return m_edit; }
    QLineEdit *nameView() const { return m_name; }
    QLineEdit *addressView() const { return m_address; }
    QLineEdit *okatoView() const { return m_okato; }
    QLineEdit *oktmoView() const { return m_oktmo; }

    // The name question of "Добавить\nобъект"; the default shows "Выбор названия объекта". Tests replace it.
    void setNameAsker(std::function<std::optional<QString>(QWidget *)> asker) { m_askName = std::move(asker); }

public slots:
    void addObject();
    void editObject();
    void deleteObject();

signals:
    // An object's name or codes changed: the annual table shows names of objects.
    void objectEdited(int objectId);
    // The object and its rows are gone.
    void objectDeleted(int objectId);

private:
    void selectionChanged();
    int selectedObject() const;
    QTreeWidgetItem *addNode(int objectId, const QString &name);

    TDM &m_dm;
    Messenger &m_messenger;
    int m_yearId;
    QTreeWidget *m_tree;
    QLineEdit *m_name, *m_address, *m_okato, *m_oktmo;
    QPushButton *m_add, *m_delete, *m_edit;
    std::function<std::optional<QString>(QWidget *)> m_askName;
};
