/*
 * Lets the user pick a folder from a file system model that lists only folders in a one-column
 * tree. select moves the tree's current index to a path and records that path as the followed
 * folder. selectionChanged runs on every change of the current index: it enables OK and "Новая
 * папка" only for folders and copies the path into the address field. The address field, the
 * places list and folder creation all move the selection through the same tree. accept and reject
 * first deal with a folder name being edited.
 */
#include "TPathDialog.h"

#include "Messenger.h"
#include "ReportFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

TPathDialog::TPathDialog(Messenger &messenger, const QString &startFolder, QWidget *parent)
    : QDialog(parent), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Выбор директории"));
    setObjectName(QStringLiteral("TPathDialog"));
    resize(520, 480);

    m_model = new QFileSystemModel(this);
    // Lists folders and drives only, hidden ones included, without the . and .. entries.
    m_model->setFilter(QDir::AllDirs | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    m_model->setReadOnly(false); // folders are renamed in place
    // Rooted at the file system root, so any folder can be reached and selected.
    m_model->setRootPath(QDir::rootPath());

    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_go = new QPushButton(QStringLiteral("Переход"), this);
    m_go->setObjectName(QStringLiteral("go"));
    // Enter does not press "Переход"; keyPressEvent handles Enter in the address field.
    m_go->setAutoDefault(false);

    m_places = new QComboBox(this);
    m_places->setObjectName(QStringLiteral("places"));
    const QString start = QDir(startFolder).absolutePath();
    // The list holds the root, home and the start folder, with the desktop second when it exists.
    // Duplicates are removed, so a start folder equal to home appears once and is then found by
    // its stored path.
    QStringList places{QDir::rootPath(), QDir::homePath(), start};
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (QFileInfo(desktop).isDir())
        places.insert(1, desktop);
    places.removeDuplicates();
    for (const QString &p : places)
        m_places->addItem(QDir::toNativeSeparators(p), p);
    m_places->setCurrentIndex(m_places->findData(start));

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setModel(m_model);
    // Only the name column stays visible.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    // Renaming starts with the edit key or a click on an already selected folder, which works
    // because the model is not read-only.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    m_newFolder = new QPushButton(QStringLiteral("Новая папка"), this);
    m_newFolder->setObjectName(QStringLiteral("newFolder"));
    m_newFolder->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    // Clicking them must not take the focus from a name being edited: they decide about the editing themselves.
    m_ok->setFocusPolicy(Qt::NoFocus);
    cancel->setFocusPolicy(Qt::NoFocus);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Адрес:"), this));
    top->addWidget(m_address, 1);
    top->addWidget(m_go);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_newFolder);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_places);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bottom);

    connect(m_go, &QPushButton::clicked, this, &TPathDialog::goToTyped);
    connect(m_address, &QLineEdit::returnPressed, this, &TPathDialog::goToTyped);
    connect(m_newFolder, &QPushButton::clicked, this, &TPathDialog::createFolder);
    connect(m_ok, &QPushButton::clicked, this, &TPathDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TPathDialog::reject);
    connect(m_places, &QComboBox::activated, this, [this](int i) { select(m_places->itemData(i).toString()); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TPathDialog::selectionChanged);

    // The model reads folders in the background: until the user moves elsewhere, the folder the dialog went to is
    // kept in view while the rows above it arrive.
    const auto keepStartInView = [this] {
        // Acts only while the current folder is still the followed one. The zero-delay timer lets
        // the view take in the new rows before scrolling, and it checks again because the user may
        // have moved in between.
        if (selectedPath() == m_followed)
            QTimer::singleShot(0, this, [this] {
                if (selectedPath() == m_followed)
                    m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
            });
    };
    connect(m_model, &QFileSystemModel::rowsInserted, this, keepStartInView);
    connect(m_model, &QFileSystemModel::layoutChanged, this, keepStartInView);

    select(start);
    // Called directly so the buttons and the address are set even when the model does not yet know
    // the start folder and select changed nothing.
    selectionChanged();
}

QString TPathDialog::path() const
{
    return selectedPath();
}

QString TPathDialog::selectedPath() const
{
    const QModelIndex index = m_tree->currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

bool TPathDialog::isEditingName() const
{
    const QModelIndex index = m_tree->currentIndex();
    // An index widget on the current row counts as an open name editor.
    return index.isValid() && m_tree->indexWidget(index) != nullptr;
}

void TPathDialog::select(const QString &path)
{
    // If the model cannot index the path, the selection and the followed folder stay as they were.
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    m_followed = path;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    m_tree->expand(index);
}

void TPathDialog::selectionChanged()
{
    const QString path = selectedPath();
    const bool folder = !path.isEmpty() && QFileInfo(path).isDir();
    m_newFolder->setEnabled(folder);
    m_ok->setEnabled(folder);
    // Text the user is typing in the address field is not overwritten.
    if (!path.isEmpty() && !m_address->hasFocus())
        m_address->setText(QDir::toNativeSeparators(path));
}

void TPathDialog::goToTyped()
{
    // Native separators and surrounding blanks are accepted. Anything that is not an existing
    // folder only brings a guard message.
    const QString typed = QDir::fromNativeSeparators(m_address->text().trimmed());
    if (typed.isEmpty() || !QFileInfo(typed).isDir()) {
        m_messenger.guard(QStringLiteral("Указанная директория не найдена"));
        return;
    }
    select(QDir(typed).absolutePath());
}

void TPathDialog::createFolder()
{
    const QString parent = selectedPath();
    if (parent.isEmpty() || !QFileInfo(parent).isDir())
        return;
    // Only the last component of the path from newFolderPath is used, and it is created under the
    // selected folder.
    const QString path = ReportFolders::newFolderPath(parent);
    // Created through the model so that the tree knows the folder at once.
    const QModelIndex index = m_model->mkdir(m_model->index(parent), QFileInfo(path).fileName());
    // Checks both the model index and the disk before selecting the new folder.
    if (!index.isValid() || !QFileInfo(path).isDir()) {
        m_messenger.error(QStringLiteral("Директория ") + QDir::toNativeSeparators(path)
                          + QStringLiteral(" не может быть создана!"));
        return;
    }
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    m_tree->expand(index);
    // The new folder opens straight away for renaming.
    m_tree->edit(index);
}

void TPathDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter in the address field is "Переход" (already done), not OK.
    if (m_address->hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPathDialog::accept()
{
    // OK while a name is edited only ends the editing.
    if (isEditingName()) {
        // The edited name is committed and the editor closed.
        const QModelIndex index = m_tree->currentIndex();
        if (QWidget *editor = m_tree->indexWidget(index)) {
            QAbstractItemDelegate *delegate = m_tree->itemDelegateForIndex(index);
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        // The buttons and the address are refreshed from the renamed folder; the dialog stays open
        // until OK is pressed again.
        selectionChanged();
        return;
    }
    if (!QFileInfo(selectedPath()).isDir())
        return;
    QDialog::accept();
}

void TPathDialog::reject()
{
    // Cancel while a name is edited does nothing, so the editor and the dialog both stay open.
    if (isEditingName())
        return;
    QDialog::reject();
}
