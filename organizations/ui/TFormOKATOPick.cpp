/*
 * Territory picker over the OKATO/OKTMO classifier, with three search fields, a three-column table
 * (OKATO, OKTMO, name) and pick buttons from RequisiteWidgets. Typing in any field reruns
 * ClassifierSearch::territories for that field's kind and text, refills the table and puts the
 * cursor on the first row. choose copies the two codes of the current row and accepts. The
 * constructor finishes with a search on an empty OKATO text.
 */
#include "TFormOKATOPick.h"

#include "ClassifierSearch.h"
#include "RequisiteWidgets.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormOKATOPick::TFormOKATOPick(TDM &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_okatoSearch(new QLineEdit), m_oktmoSearch(new QLineEdit), m_nameSearch(new QLineEdit),
      m_list(new QTableWidget(0, 3))
{
    setWindowTitle(QStringLiteral("Выбор ОКАТО"));
    // A fixed-size dialog frame with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *search = new QGroupBox(QStringLiteral("Поиск"));
    auto *grid = new QGridLayout(search);
    grid->addWidget(new QLabel(QStringLiteral("Код ОКАТО")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Код ОКТМО")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Наименование ОКАТО")), 0, 2);
    grid->addWidget(m_okatoSearch, 1, 0);
    grid->addWidget(m_oktmoSearch, 1, 1);
    grid->addWidget(m_nameSearch, 1, 2);
    grid->setColumnStretch(2, 2);

    m_list->setHorizontalHeaderLabels({QStringLiteral("ОКАТО"), QStringLiteral("ОКТМО"), QStringLiteral("Наименование ОКАТО")});
    RequisiteWidgets::setUpPickList(m_list);
    m_list->setColumnWidth(0, 120);
    m_list->setColumnWidth(1, 120);

    // The pick buttons from RequisiteWidgets call choose() through this lambda.
    QDialogButtonBox *buttons = RequisiteWidgets::pickButtons(this, m_list, [this] { choose(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    setFixedSize(640, 480);

    // Each search field alone decides the list; the other two are ignored.
    connect(m_okatoSearch, &QLineEdit::textChanged, this, [this](const QString &t) { reload(0, t); });
    connect(m_oktmoSearch, &QLineEdit::textChanged, this, [this](const QString &t) { reload(1, t); });
    connect(m_nameSearch, &QLineEdit::textChanged, this, [this](const QString &t) { reload(2, t); });
    reload(0, QString());
}

void TFormOKATOPick::reload(int field, const QString &text)
{
    // Index 0 is Okato, 1 is Oktmo and 2 is Name, matching the reload calls above; field must stay
    // within 0 to 2.
    static const ClassifierSearch::TerritoryField fields[] = {ClassifierSearch::TerritoryField::Okato,
                                                              ClassifierSearch::TerritoryField::Oktmo,
                                                              ClassifierSearch::TerritoryField::Name};
    const QList<ClassifierSearch::Territory> rows = ClassifierSearch::territories(m_dm, fields[field], text);
    // Dropping to zero rows first discards every old item before the new count is set. For
    // example, 10 rows go to 0 and then to 4.
    m_list->setRowCount(0);
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_list->setItem(i, 0, new QTableWidgetItem(rows[i].okato));
        m_list->setItem(i, 1, new QTableWidgetItem(rows[i].oktmo));
        auto *name = new QTableWidgetItem(rows[i].name);
        name->setToolTip(rows[i].name);
        m_list->setItem(i, 2, name);
    }
    // An empty result leaves no current row, so choose does nothing.
    if (!rows.isEmpty())
        m_list->setCurrentCell(0, 0);
}

void TFormOKATOPick::choose()
{
    const int row = m_list->currentRow();
    // Without a current row the picker stays open and the codes keep their previous values.
    if (row < 0)
        return;
    // reload fills columns 0 and 1 of every row, so both items exist here.
    m_okato = m_list->item(row, 0)->text();
    m_oktmo = m_list->item(row, 1)->text();
    accept();
}
