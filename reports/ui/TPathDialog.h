#pragma once

#include <QDialog>

class Messenger;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Выбор директории": a folder chooser with an address field, a folder tree, new folders and renaming in place.
class TPathDialog : public QDialog
{
    Q_OBJECT

public:
    TPathDialog(Messenger &messenger, const QString &startFolder, QWidget *parent = nullptr);

    // The chosen folder's full path (after OK).
    QString path() const;

    // "Переход": goes to the typed folder, or says it does not exist.
    void goToTyped();
    // "Новая папка": creates the next free "Новая папка N" under the selected folder and opens its name for editing.
    void createFolder();
    bool isEditingName() const;

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void select(const QString &path);
    void selectionChanged();
    QString selectedPath() const;

    Messenger &m_messenger;
    QString m_followed; // the folder last gone to by the dialog itself
    QFileSystemModel *m_model;
    QLineEdit *m_address;
    QComboBox *m_places;
    QTreeView *m_tree;
    QPushButton *m_go;
    QPushButton *m_newFolder;
    QPushButton *m_ok;
};
