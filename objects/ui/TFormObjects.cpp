/*
 * Shows the object manager: a tree whose root is the first node from ObjectTree::build, with the
 * year's objects as its children, beside a read-only panel showing the current object's name,
 * address, OKATO and OKTMO. Each change of the current item runs selectionChanged, which reloads
 * the panel through ObjectOps::load and enables delete and edit only for an object node. Adding
 * asks for a name through the replaceable m_askName, stores it with ObjectOps::add and makes the
 * new node current. Editing and deleting act on the current node's id and then emit objectEdited
 * or objectDeleted.
 */
#include "TFormObjects.h"

#include "Messenger.h"
#include "ObjectOps.h"
#include "ObjectTree.h"
#include "TFormEditObject.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data roles for the node kind and the object id; only nodes made by addNode set them, so the
// root gets neither.
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;

// The name dialog of the object manager: "Выбрать" only with a name that is not blank.
std::optional<QString> askName(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Выбор названия объекта"));
    auto *edit = new QLineEdit(&dialog);
    edit->setMaxLength(500);
    auto *choose = new QPushButton(QStringLiteral("Выбрать"), &dialog);
    choose->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), &dialog);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Введите название"), &dialog));
    layout->addWidget(edit);
    layout->addLayout(buttons);
    dialog.resize(420, dialog.sizeHint().height());
    // Runs on each edit and once right away, so the dialog opens with "Выбрать" disabled; a name
    // of blanks such as "   " keeps it disabled, while an accepted name is returned as typed,
    // untrimmed.
    auto enable = [=] { choose->setEnabled(!edit->text().trimmed().isEmpty()); };
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, enable);
    enable();
    QObject::connect(choose, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Both "Закрыть" and Escape give nullopt; the edit is a child of the dialog, which still
    // exists here, so its text can be read after exec returns.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

QLineEdit *readOnly(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFormObjects::TFormObjects(TDM &dm, Messenger &messenger, int yearId, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger), m_yearId(yearId), m_askName(askName)
{
    setWindowTitle(QStringLiteral("Менеджер объектов"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_name = readOnly(this);
    m_address = readOnly(this);
    m_okato = readOnly(this);
    m_oktmo = readOnly(this);
    auto *panel = new QGroupBox(QStringLiteral("Параметры объекта"), this);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Название:"), m_name);
    form->addRow(QStringLiteral("Адрес:"), m_address);
    form->addRow(QStringLiteral("ОКАТО:"), m_okato);
    form->addRow(QStringLiteral("ОКТМО:"), m_oktmo);

    m_add = new QPushButton(QStringLiteral("Добавить\nобъект"), this);
    m_delete = new QPushButton(QStringLiteral("Удалить\nобъект"), this);
    m_edit = new QPushButton(QStringLiteral("Изменить"), this);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_edit);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree, 1);
    body->addWidget(panel, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    resize(820, 420);

    // ObjectTree::build gets the year id as both arguments; node 0 gives the root caption and
    // every later node becomes an object under it. With an empty list, nodes.value(0) yields a
    // default node, so the root still exists with an empty caption.
    const QList<ObjectTree::Node> nodes = ObjectTree::build(dm, yearId, yearId);
    auto *root = new QTreeWidgetItem(m_tree, QStringList{nodes.value(0).caption});
    for (qsizetype i = 1; i < nodes.size(); ++i)
        addNode(nodes.at(i).id, nodes.at(i).caption);
    m_tree->expandAll();
    m_tree->setCurrentItem(root);

    // Connected after the initial setCurrentItem, so that call does not reach selectionChanged;
    // the explicit call at the end sets the buttons and panel for the root.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TFormObjects::selectionChanged);
    connect(m_add, &QPushButton::clicked, this, &TFormObjects::addObject);
    connect(m_delete, &QPushButton::clicked, this, &TFormObjects::deleteObject);
    connect(m_edit, &QPushButton::clicked, this, &TFormObjects::editObject);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    selectionChanged();
}

QTreeWidgetItem *TFormObjects::addNode(int objectId, const QString &name)
{
    // New nodes always hang under the first top-level item, which is the root built in the
    // constructor.
    auto *item = new QTreeWidgetItem(m_tree->topLevelItem(0), QStringList{name});
    item->setData(0, KindRole, int(ObjectTree::ObjectKind));
    item->setData(0, IdRole, objectId);
    return item;
}

int TFormObjects::selectedObject() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    // Returns 0 both when there is no current item and when the current item is not an object
    // node; 0 means "no object" throughout the dialog.
    if (!item || item->data(0, KindRole).toInt() != ObjectTree::ObjectKind)
        return 0;
    return item->data(0, IdRole).toInt();
}

void TFormObjects::selectionChanged()
{
    const int id = selectedObject();
    // Delete needs only an object node, while edit also needs the object to load successfully.
    m_delete->setEnabled(id != 0);
    if (id == 0) {
        m_edit->setEnabled(false);
        m_name->clear();
        m_address->clear();
        m_okato->clear();
        m_oktmo->clear();
        return;
    }
    const std::optional<YearObject> o = ObjectOps::load(m_dm, id);
    m_edit->setEnabled(o.has_value());
    if (!o)
        return;
    m_name->setText(o->name);
    m_address->setText(o->address);
    m_okato->setText(o->okato);
    m_oktmo->setText(o->oktmo);
    // Long names and addresses are shown from their start rather than scrolled to their end.
    m_name->setCursorPosition(0);
    m_address->setCursorPosition(0);
}

void TFormObjects::addObject()
{
    const std::optional<QString> name = m_askName(this);
    if (!name)
        return;
    // A nullopt from ObjectOps::add leaves the tree untouched; otherwise the new node becomes
    // current, which loads it into the panel through selectionChanged.
    const std::optional<int> id = ObjectOps::add(m_dm, m_yearId, *name);
    if (!id)
        return;
    m_tree->setCurrentItem(addNode(*id, *name));
}

void TFormObjects::editObject()
{
    const int id = selectedObject();
    // The object is reloaded from the database rather than taken from the panel, so the editor
    // starts from the stored values.
    const std::optional<YearObject> o = id ? ObjectOps::load(m_dm, id) : std::nullopt;
    if (!o)
        return;
    TFormEditObject editor(m_dm, *o, this);
    // Nothing in the tree changes when the editor is cancelled or the save fails; after a save,
    // the node caption and the panel take the editor's values.
    if (editor.exec() != QDialog::Accepted || !ObjectOps::save(m_dm, editor.object()))
        return;
    m_tree->currentItem()->setText(0, editor.object().name);
    selectionChanged();
    emit objectEdited(id);
}

void TFormObjects::deleteObject()
{
    const int id = selectedObject();
    if (id == 0 || !ObjectOps::remove(m_dm, m_messenger, id))
        return;
    delete m_tree->currentItem();
    // The panel follows the node that is current now, the root included.
    selectionChanged();
    // Emitted after the node is gone, using the id read before the deletion.
    emit objectDeleted(id);
}
