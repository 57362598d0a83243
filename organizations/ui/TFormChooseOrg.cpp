/*
 * Organization manager dialog that lists organizations from the working database and lets the user
 * choose, add or delete one. Each row's organization id is stored under Qt::UserRole. The first
 * showing connects to the databases through connectToBase, enables the action buttons only when
 * that succeeds, fills the list and emits listReady; later showings only recentre the window.
 * Reloads and deletions run inside runGuarded with the messenger. The label under the list repeats
 * the full text of the current row.
 */
#include "TFormChooseOrg.h"

#include "CommandGuard.h"
#include "DialogPictures.h"
#include "OrganizationOps.h"
#include "TDM.h"
#include "TFormAddOrg.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 560;
constexpr int kBannerHeight = 74;
}

TFormChooseOrg::TFormChooseOrg(TDM &dm, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger)
{
    setWindowTitle(QStringLiteral("Kestrivan 2-ТП - Менеджер организаций"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // Zero top and side margins let the banner span the whole width; only the bottom keeps a gap.
    layout->setContentsMargins(0, 0, 0, 10);
    auto *banner = new QLabel(this);
    // The banner is drawn at kWidth, the same width the dialog is fixed to below.
    banner->setPixmap(DialogPictures::managerBanner(kWidth, kBannerHeight));
    layout->addWidget(banner);

    auto *body = new QGridLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(new QLabel(QStringLiteral("Организации:"), this), 0, 0);
    m_list = new QListWidget(this);
    m_list->setMinimumHeight(240);
    // The list spans rows 1 to 5 of column 0, so the buttons in column 1 sit beside it. The
    // stretch on row 4 pushes the close button to the bottom.
    body->addWidget(m_list, 1, 0, 5, 1);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setWordWrap(true);
    // Three lines of height let long wrapped names show without the layout jumping when the
    // current row changes.
    m_nameLabel->setMinimumHeight(m_nameLabel->fontMetrics().lineSpacing() * 3);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_nameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(m_nameLabel, 6, 0, 1, 2);

    m_choose = new QPushButton(QStringLiteral("Выбрать"), this);
    m_choose->setDefault(true);
    m_add = new QPushButton(QStringLiteral("Добавить организацию"), this);
    m_delete = new QPushButton(QStringLiteral("Удалить организацию"), this);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    // Only "Выбрать" stays default, so Enter chooses instead of pressing whichever button has
    // focus.
    for (QPushButton *b : {m_add, m_delete, m_close})
        b->setAutoDefault(false);
    body->addWidget(m_choose, 1, 1);
    body->addWidget(m_add, 2, 1);
    body->addWidget(m_delete, 3, 1);
    body->setRowStretch(4, 1);
    body->addWidget(m_close, 5, 1, Qt::AlignBottom);
    body->setColumnStretch(0, 1);
    layout->addLayout(body);
    // These stay disabled until connectDatabases confirms a connection.
    for (QPushButton *b : {m_choose, m_add, m_delete})
        b->setEnabled(false);
    setFixedSize(kWidth, sizeHint().height());

    connect(m_list, &QListWidget::currentRowChanged, this, &TFormChooseOrg::updateLabel);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFormChooseOrg::chooseOrg);
    connect(m_choose, &QPushButton::clicked, this, &TFormChooseOrg::chooseOrg);
    connect(m_add, &QPushButton::clicked, this, &TFormChooseOrg::addOrganization);
    connect(m_delete, &QPushButton::clicked, this, &TFormChooseOrg::deleteOrganization);
    connect(m_close, &QPushButton::clicked, this, &TFormChooseOrg::reject);
}

int TFormChooseOrg::currentOrganization() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Returns 0 when there is no current item; chooseOrg and deleteOrganization treat 0 as nothing
    // selected.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TFormChooseOrg::selectOrganization(int orgId)
{
    // This is a linear search. If orgId is not in the list, the cursor stays where it was.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toInt() == orgId) {
            m_list->setCurrentRow(row);
            return;
        }
}

void TFormChooseOrg::reload(int orgId)
{
    // The row index is remembered before clearing and reused, clamped to the new size. For
    // example, row 7 with 5 items left becomes row 4, and row -1 becomes row 0. A found orgId then
    // overrides it.
    const int row = m_list->currentRow();
    m_list->clear();
    // While the working database is not open, the list stays empty.
    if (m_dm.isWorkingOpen())
        for (const OrganizationOps::Entry &e : OrganizationOps::list(m_dm)) {
            auto *item = new QListWidgetItem(e.name, m_list);
            item->setData(Qt::UserRole, e.id);
            item->setToolTip(e.name);
        }
    if (m_list->count() > 0)
        m_list->setCurrentRow(qBound(0, row, m_list->count() - 1));
    if (orgId != 0)
        selectOrganization(orgId);
    // Brings the label in line with the final cursor, including when the list ends up empty.
    updateLabel();
}

void TFormChooseOrg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen: at start the main window is still hidden and its geometry means nothing.
    if (const QScreen *where = screen())
        move(where->availableGeometry().center() - rect().center());
    // The databases are connected only on the first showing; later showings keep the list and its
    // cursor.
    if (m_shown)
        return;
    m_shown = true;
    connectDatabases();
}

void TFormChooseOrg::connectDatabases()
{
    // The result is kept for connectState().
    m_state = connectToBase(m_dm, m_messenger);
    const bool connected = m_state == ConnectState::Connected;
    for (QPushButton *b : {m_choose, m_add, m_delete})
        b->setEnabled(connected);
    m_list->clear();
    if (connected) {
        runGuarded(m_messenger, [this] { reload(); });
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    }
    updateLabel();
    // This is emitted whether or not the connection succeeded.
    emit listReady();
}

void TFormChooseOrg::updateLabel()
{
    const QListWidgetItem *item = m_list->currentItem();
    m_nameLabel->setText(item ? item->text() : QString());
}

void TFormChooseOrg::chooseOrg()
{
    const int orgId = currentOrganization();
    // Needs an open database (isOpen, not isWorkingOpen) and a current organization.
    if (!m_dm.isOpen() || orgId == 0)
        return;
    // The dialog is accepted before the signal, so it is already hidden when receivers handle the
    // choice.
    accept();
    emit organizationChosen(orgId);
}

void TFormChooseOrg::addOrganization()
{
    // Nothing happens without an add dialog, on cancel, or when it reports id 0. Otherwise the
    // list is reloaded with the cursor on the new organization.
    if (!m_addDialog || m_addDialog->exec() != QDialog::Accepted || m_addDialog->addedId() == 0)
        return;
    runGuarded(m_messenger, [this] { reload(m_addDialog->addedId()); });
}

void TFormChooseOrg::deleteOrganization()
{
    const int orgId = currentOrganization();
    if (orgId == 0)
        return;
    runGuarded(m_messenger, [this, orgId] {
        // Emitted before removal so listeners can post edited rows. It is emitted even when remove
        // then declines.
        emit organizationDeleting(orgId);
        // A false result means no deletion signal and no reload.
        if (!OrganizationOps::remove(m_dm, m_messenger, orgId))
            return;
        emit organizationDeleted(orgId);
        // With no id given, the cursor keeps its row index, clamped. It lands on the following
        // organization, or on the last one when the deleted row was last.
        reload();
    });
}

void TFormChooseOrg::reject()
{
    // An unset callback counts as the main window not showing.
    const bool mainShown = m_mainWindowShown && m_mainWindowShown();
    // The program ends when the main window is not showing, or when the working database is open
    // but no organizations are left. For example, with the main window shown and 3 organizations
    // listed, the dialog only hides.
    const bool ends = !mainShown || (m_dm.isWorkingOpen() && m_list->count() == 0);
    // The dialog hides first, then programEndRequested is emitted.
    QDialog::reject();
    if (ends)
        emit programEndRequested();
}
