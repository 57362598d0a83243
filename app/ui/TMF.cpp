/*
 * Main window: a ribbon of tabs with command buttons, a quarter switch and burial fields sits
 * above a stack of pages, and the current organization, year and quarter are kept as ids, with -1
 * meaning none. Every button, menu action and tab switch goes through runGated: it counts nesting
 * in m_commandDepth, posts pending edits through the commitEdits hook (passGate), and only then
 * runs the command. dispatch checks the Needs of a registered handler, then falls back to built-in
 * cases or a "not available" status message. Data work goes through TDM-based operations and
 * through the m_hooks callbacks that other code fills in. Choosing an organization clears the year
 * and selects one again, which refreshes pages, buttons and the status bar and emits change
 * signals. The program ends either by a confirmed close or by endOnRequest, which keeps rejecting
 * dialogs until commands unwind and then exits the event loop.
 */
#include "TMF.h"

#include "CommandGuard.h"
#include "Messenger.h"
#include "OrganizationOps.h"
#include "ProgramFiles.h"
#include "RibbonButton.h"
#include "RibbonGroup.h"
#include "TDM.h"
#include "TFormAddOrg.h"
#include "TFormAddYear.h"
#include "TFormChooseOrg.h"
#include "TFormChooseYear.h"
#include "TFormDeleteYear.h"
#include "TOrganizationPage.h"
#include "TRibbon.h"
#include "TYearPage.h"
#include "TraceLog.h"
#include "ProgramEnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using Glyph = RibbonIcons::Glyph;

namespace {

const TraceLog::Channel kTrace = TraceLog::Channel::MainWindow;

QString startTitle()
{
    return QStringLiteral("Kestrivan. 2-ТП (отходы) (ФККО-2016)");
}

QString organizationTitle(const QString &name)
{
    return QStringLiteral("Kestrivan Форма 2-ТП (отходы) - [") + name + QLatin1Char(']');
}

// Ribbon captions carry "\r\n" to break onto two lines; status messages need one line, so
// "Добавить\r\nгод" becomes "Добавить год".
QString oneLine(QString caption)
{
    return caption.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
}

// Lets a tall requisite page scroll instead of growing the window; widget-resizable so the page
// keeps the area's width.
QScrollArea *scrolled(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace

TMF::TMF(TDM &dm, Messenger &messenger, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_messenger(messenger), m_programVersion(QStringLiteral("1.0.0.0"))
{
    TraceLog::setFolder(dm.programFolder());
    TraceLog::setEnabled(TraceLog::Channel::MainWindow, false);
    TraceLog::setEnabled(TraceLog::Channel::DataModule, false);
    TraceLog::Scope trace(kTrace, "TMF::FormCreate");

    setWindowTitle(startTitle());
    buildRibbon();
    buildPages();
    buildStatusBar();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    // Only these two commands get a requirement up front, and dispatch checks it even while no
    // handler is registered; a later setCommand replaces it with its own needs.
    m_handlers[Command::EditOrganization].needs = Needs::Organization;
    m_handlers[Command::EditYear].needs = Needs::Year;

    // No year is chosen at start, so the burial fields stay disabled until selectYear finds one.
    setBurialEnabled(false);
    // Tab 1 shows page 0, the organization page; selectMenuTab makes sure the page is shown even
    // if that tab is already current.
    selectMenuTab(1);
    resize(1280, 720);
}

TMF::~TMF() = default;

// ---- construction ---------------------------------------------------------------------------------------------

QAbstractButton *TMF::addCommandButton(RibbonGroup *group, Command command, const QString &caption, Glyph glyph,
                                       const QString &hint)
{
    // One command may own several buttons (BuildAnnual sits on two tabs), so enabling by command
    // reaches all of them. The first caption registered names the command in status messages.
    RibbonButton *button = group->addButton(caption, RibbonIcons::icon(glyph), hint);
    m_buttons[command].append(button);
    if (!m_captions.count(command))
        m_captions[command] = oneLine(caption);
    connectGated(button, [this, command] { dispatch(command); });
    return button;
}

void TMF::buildRibbon()
{
    m_ribbon = new TRibbon(this);
    const int appTab = m_ribbon->addTab(QStringLiteral("Kestrivan 2-ТП (отходы)   "));
    const int orgTab = m_ribbon->addTab(QStringLiteral("Организация"));
    const int yearTab = m_ribbon->addTab(QStringLiteral("Отчетный период"));
    const int quarterTab = m_ribbon->addTab(QStringLiteral("Импорт из квартальных"));
    const int formTab = m_ribbon->addTab(QStringLiteral("Форма 2-ТП (отходы)"));
    const int serviceTab = m_ribbon->addTab(QStringLiteral("Сервис"));

    RibbonGroup *g = m_ribbon->addGroup(appTab, QString());
    g->hide();

    g = m_ribbon->addGroup(orgTab, QStringLiteral("Организация"));
    addCommandButton(g, Command::OrganizationManager, QStringLiteral("Менеджер организаций"), Glyph::Organizations);
    g = m_ribbon->addGroup(orgTab, QStringLiteral("Редактирование"));
    addCommandButton(g, Command::EditOrganization, QStringLiteral("Изменить"), Glyph::EditOrganization,
                     QStringLiteral("Редактировать реквизиты организации"));

    g = m_ribbon->addGroup(yearTab, QStringLiteral("Управление отчетными периодами"));
    addCommandButton(g, Command::AddYear, QStringLiteral("Добавить\r\nгод"), Glyph::AddYear,
                     QStringLiteral("Добавить период отчетности"));
    addCommandButton(g, Command::DeleteYear, QStringLiteral("Удалить\r\nгод"), Glyph::DeleteYear,
                     QStringLiteral("Удалить период отчетности из списка"));
    addCommandButton(g, Command::ChooseYear, QStringLiteral("Установить год"), Glyph::ChooseYear,
                     QStringLiteral("Установить год отчетности"));
    g = m_ribbon->addGroup(yearTab, QStringLiteral("Редактирование"));
    addCommandButton(g, Command::EditYear, QStringLiteral("Изменить"), Glyph::EditYear,
                     QStringLiteral("Редактировать реквизиты организации за отчетный период"));

    g = m_ribbon->addGroup(quarterTab, QStringLiteral("Таблица 2-ТП"));
    addCommandButton(g, Command::BuildAnnual, QStringLiteral("Сформировать таблицу"), Glyph::BuildTable,
                     QStringLiteral("Рассчитать годовые выбросы на основе квартальных значений"));
    g = m_ribbon->addGroup(quarterTab, QStringLiteral("Импорт"));
    addCommandButton(g, Command::ImportXml, QStringLiteral("Импортировать из XML"), Glyph::ImportXml,
                     QStringLiteral("Импортировать данные отчетности из папки с файлами формата *.xml"));
    g = m_ribbon->addGroup(quarterTab, QStringLiteral("Квартал"));
    {
        auto *grid = new QWidget;
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(2, 4, 2, 0);
        layout->setSpacing(3);
        // Laid out two by two: quarter q goes to row (q-1)/2, column (q-1)%2, so quarter 3 lands
        // at row 1, column 0.
        for (int q = 1; q <= 4; ++q) {
            auto *button = new QToolButton(grid);
            button->setText(QString::number(q));
            button->setToolTip(QStringLiteral("Выбрать %1й квартал").arg(q));
            button->setCheckable(true);
            // Checkable and auto-exclusive buttons sharing the grid as parent behave as one radio
            // group.
            button->setAutoExclusive(true);
            button->setChecked(q == m_quarter);
            button->setFixedSize(30, 26);
            button->setStyleSheet(QStringLiteral("QToolButton:checked { background: #2a6e46; color: white; "
                                                 "border: 1px solid #1f5535; border-radius: 3px; }"));
            layout->addWidget(button, (q - 1) / 2, (q - 1) % 2);
            m_quarterButtons.append(button);
            // The quarter already shown (or no year at all) posts nothing: the press does nothing but its message.
            connectGated(button, [this, q] { quarterClick(q); }, [this, q] { return m_year == -1 || q == m_quarter; });
            // Whatever came of the press (a refused post included), the mark shows the current quarter.
            connect(button, &QToolButton::clicked, this, [this] {
                // Connected after the gated handler, so it runs after the press was handled; e.g.
                // if the post fails after quarter 3 is pressed, the mark goes back to quarter 2.
                for (int other = 1; other <= m_quarterButtons.size(); ++other)
                    m_quarterButtons[other - 1]->setChecked(other == m_quarter);
            });
        }
        g->addWidget(grid);
    }
    g = m_ribbon->addGroup(quarterTab, QStringLiteral("Управление отходами"));
    addCommandButton(g, Command::AddWasteQuarter, QStringLiteral("Добавить отход"), Glyph::AddWaste);
    addCommandButton(g, Command::DeleteWasteQuarter, QStringLiteral("Удалить отход"), Glyph::DeleteWaste);
    addCommandButton(g, Command::ClearQuarter, QStringLiteral("Очистить таблицу"), Glyph::ClearTable);

    g = m_ribbon->addGroup(formTab, QStringLiteral("Объекты захоронения"));
    {
        auto *fields = new QWidget;
        auto *form = new QFormLayout(fields);
        form->setContentsMargins(2, 4, 2, 0);
        form->setVerticalSpacing(3);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString captions[3] = {QStringLiteral("Количество объектов:"), QStringLiteral("Не отвечающих нормативам:"),
                                     QStringLiteral("Занимаемая площадь, га:")};
        for (int i = 0; i < 3; ++i) {
            m_burial[i] = new QLineEdit(fields);
            m_burial[i]->setFixedWidth(80);
            m_burial[i]->setAlignment(Qt::AlignRight);
            // The two counts take whole numbers from 0 to 999 999 999; the area takes up to two
            // decimals in plain notation, with no exponent form.
            if (i < 2) {
                m_burial[i]->setValidator(new QIntValidator(0, 999999999, m_burial[i]));
            } else {
                auto *validator = new QDoubleValidator(0, 1e12, 2, m_burial[i]);
                validator->setNotation(QDoubleValidator::StandardNotation);
                m_burial[i]->setValidator(validator);
            }
            form->addRow(captions[i], m_burial[i]);
        }
        g->addWidget(fields);
    }
    g = m_ribbon->addGroup(formTab, QStringLiteral("Управление отходами"));
    addCommandButton(g, Command::AddWaste, QStringLiteral("Добавить отход"), Glyph::AddWaste);
    addCommandButton(g, Command::DeleteWaste, QStringLiteral("Удалить отход"), Glyph::DeleteWaste);
    addCommandButton(g, Command::ClearAnnual, QStringLiteral("Очистить таблицу"), Glyph::ClearTable);
    addCommandButton(g, Command::CarryOver, QStringLiteral("Остаток с прошлого года"), Glyph::CarryOver);
    g = m_ribbon->addGroup(formTab, QStringLiteral("Экспорт"));
    addCommandButton(g, Command::ExportExcel, QStringLiteral("Сформировать отчет в Excel"), Glyph::Excel);
    addCommandButton(g, Command::OpenReportFolder, QStringLiteral("Отрыть папку\r\nс отчетом"), Glyph::ReportFolder);
    addCommandButton(g, Command::ExportXml, QStringLiteral("Сформировать отчет в XML"), Glyph::Xml);
    g = m_ribbon->addGroup(formTab, QStringLiteral("Таблица 2-ТП"));
    addCommandButton(g, Command::BuildAnnual, QStringLiteral("Сформировать таблицу"), Glyph::BuildTable,
                     QStringLiteral("Заполнить форму 2-ТП (отходы)"));
    addCommandButton(g, Command::Reconcile, QStringLiteral("Сверка"), Glyph::Reconcile,
                     QStringLiteral("Сверить с прошлым годом и квартальными отчетами"));
    g = m_ribbon->addGroup(formTab, QStringLiteral("Веб ресурсы"));
    addCommandButton(g, Command::ReportingPortal, QStringLiteral("Веб портал РПН\r\nприема отчетности "), Glyph::Portal,
                     QStringLiteral("Открыть в браузере веб портал РПН приема отчетности"));
    g = m_ribbon->addGroup(formTab, QStringLiteral("Управление объектами"));
    addCommandButton(g, Command::ObjectManager, QStringLiteral("Менеджер объектов"), Glyph::ObjectManager,
                     QStringLiteral("Редактировать объекты"));
    addCommandButton(g, Command::ChooseObject, QStringLiteral("Выбрать объект"), Glyph::ChooseObject,
                     QStringLiteral("Выбрать объекты"));

    g = m_ribbon->addGroup(serviceTab, QStringLiteral("Сервис"));
    addCommandButton(g, Command::About, QStringLiteral("О программе"), Glyph::About);
    addCommandButton(g, Command::Settings, QStringLiteral("Настройки"), Glyph::Settings);
    addCommandButton(g, Command::Update, QStringLiteral("Обновление"), Glyph::Update);
    addCommandButton(g, Command::Help, QStringLiteral("Справка"), Glyph::Help);
    addCommandButton(g, Command::WebSite, QStringLiteral("Открыть сайт\r\nKestrivan"), Glyph::WebSite,
                     QStringLiteral("Открыть сайт Kestrivan"));
    g = m_ribbon->addGroup(serviceTab, QStringLiteral("Резервные копии"));
    addCommandButton(g, Command::Backup, QStringLiteral("Резервная копия"), Glyph::Backup,
                     QStringLiteral("Сохранить копию баз данных"));
    addCommandButton(g, Command::Restore, QStringLiteral("Восстановить из копии"), Glyph::Restore,
                     QStringLiteral("Вернуть данные всех организаций к состоянию резервной копии"));

    // Each tab is finished once all its groups are added; the loop walks from appTab to
    // serviceTab, so it relies on addTab having handed out consecutive indices.
    for (int tab = appTab; tab <= serviceTab; ++tab)
        m_ribbon->finishTab(tab);

    m_appMenu = new QMenu(this);
    const std::pair<Command, QString> items[] = {{Command::Settings, QStringLiteral("Настройки")},
                                                 {Command::Update, QStringLiteral("Обновление")},
                                                 {Command::About, QStringLiteral("О программе")},
                                                 {Command::Help, QStringLiteral("Справка")}};
    const Glyph glyphs[] = {Glyph::Settings, Glyph::Update, Glyph::About, Glyph::Help};
    // glyphs[i] goes with items[i]; each menu action passes the same gate as the ribbon buttons
    // for that command.
    for (int i = 0; i < 4; ++i) {
        const Command command = items[i].first;
        connectGated(m_appMenu->addAction(RibbonIcons::icon(glyphs[i]), items[i].second), [this, command] { dispatch(command); });
    }
    m_appMenu->addSeparator();
    // Exit reaches close() through dispatch after the gate has posted edits; closeEvent then skips
    // its own gate because m_commandDepth is above zero.
    connectGated(m_appMenu->addAction(RibbonIcons::icon(Glyph::Exit), QStringLiteral("Выход")), [this] { dispatch(Command::Exit); });

    // A tab switch changes what is shown: onTabChanged passes the gate itself.
    registerGated(m_ribbon->tabBar());
    connect(m_ribbon, &TRibbon::tabChanged, this, &TMF::onTabChanged);
}

void TMF::buildPages()
{
    m_pages = new QStackedWidget(this);

    m_orgPage = new TOrganizationPage;
    m_pages->addWidget(scrolled(m_orgPage));
    m_yearPage = new TYearPage;
    m_yearList = m_yearPage->yearList();
    // Mouse input on the year list's viewport is taken by eventFilter, which turns a release into
    // the ChooseYear command.
    m_yearList->viewport()->installEventFilter(this);
    m_pages->addWidget(scrolled(m_yearPage));

    // The grid pages: hosts with a placeholder until the grids are plugged in.
    const QString placeholders[2] = {QStringLiteral("Квартальные отчеты"), QStringLiteral("Форма 2-ТП")};
    // Each host gets a label named "placeholder"; setPageContent later finds it by that name and
    // deletes it.
    for (const QString &caption : placeholders) {
        auto *host = new QWidget;
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(4, 4, 4, 4);
        auto *label = new QLabel(caption, host);
        label->setObjectName(QStringLiteral("placeholder"));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #8a948f; font-size: 14pt;"));
        layout->addWidget(label);
        m_pages->addWidget(host);
    }
    m_pages->addWidget(new QWidget); // "Сервис": an empty page
    // Hosts are recorded in stack order so a Page value indexes them directly; for the first two
    // pages the host is the scroll area, not the page inside it.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pageHosts.append(m_pages->widget(i));
}

void TMF::buildStatusBar()
{
    m_yearPanel = new QLabel(this);
    m_yearPanel->setMinimumWidth(200);
    m_messagePanel = new QLabel(this);
    for (QLabel *panel : {m_yearPanel, m_messagePanel})
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    statusBar()->addWidget(m_yearPanel);
    // The year panel keeps its minimum width, and the message panel takes the remaining space
    // (stretch 1).
    statusBar()->addWidget(m_messagePanel, 1);
    statusBar()->setSizeGripEnabled(true);
    // m_yearText is empty here, so the panel shows the "Текущий год: " prefix with nothing after
    // it.
    updateYearPanel();
}

// ---- start-up -------------------------------------------------------------------------------------------------

void TMF::createForms()
{
    TraceLog::Scope trace(kTrace, "TMF::createForms");
    m_chooseOrg = new TFormChooseOrg(m_dm, m_messenger, this);
    // Parented to the chooser so it opens over that dialog; the chooser is then told which add
    // dialog to use.
    m_addOrg = new TFormAddOrg(m_dm, m_messenger, m_chooseOrg);
    m_chooseOrg->setAddDialog(m_addOrg);
    m_addYear = new TFormAddYear(m_dm, m_messenger, this);
    m_chooseYear = new TFormChooseYear(this);
    m_deleteYear = new TFormDeleteYear(m_dm, m_messenger, this);
    // The hook runs after the built-in dialogs exist, so the code it calls can refer to them.
    if (m_hooks.createForms)
        m_hooks.createForms();

    m_chooseOrg->setMainWindowShown([this] { return isVisible(); });
    // The choice is applied inside protect, so a failure while loading goes to the messenger
    // rather than back into the chooser's signal emission.
    connect(m_chooseOrg, &TFormChooseOrg::organizationChosen, this,
            [this](int orgId) { protect([this, orgId] { chooseOrganization(orgId); }); });
    connect(m_chooseOrg, &TFormChooseOrg::organizationDeleting, this, [this] {
        // Pending edits are posted through the postEdits hook before the organization's rows are
        // deleted.
        if (m_hooks.postEdits)
            m_hooks.postEdits();
    });
    connect(m_chooseOrg, &TFormChooseOrg::organizationDeleted, this, [this] { protect([this] { clearOrganization(); }); });
    connect(m_chooseOrg, &TFormChooseOrg::programEndRequested, this, &TMF::endProgram);
    connect(m_chooseOrg, &TFormChooseOrg::listReady, this, [this] {
        // A list that is not connected changes nothing here; once connected, the version is read
        // and the window drops back to having no organization.
        if (m_chooseOrg->connectState() != ConnectState::Connected)
            return;
        // The executable's version replaces the placeholder once the databases took it.
        m_programVersion = ProgramFiles::programVersion();
        clearOrganization();
    });
}

bool TMF::doFirstShow()
{
    TraceLog::Scope trace(kTrace, "TMF::doFirstShow");
    // The chooser is opened modally only the first time. Choosing an organization shows this
    // window, so false means the user left without choosing one or the program is ending.
    if (!m_chooseOrg->wasShown())
        m_chooseOrg->exec();
    return isVisible() && !m_ending;
}

void TMF::endProgram()
{
    // Set first so the close() below is accepted by closeEvent without the gate or the
    // confirmation.
    m_ending = true;
    if (m_hooks.closing)
        m_hooks.closing();
    if (isVisible())
        close();
    emit programEnds();
}

void TMF::closeEvent(QCloseEvent *event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (m_endRequested) {
        // Ended from outside: finishRequestedEnd closes the window once the running command is gone.
        event->ignore();
        return;
    }
    // "Выход" came through the gate already; the window's close button comes here directly.
    if (m_commandDepth == 0 && !passGate()) {
        event->ignore();
        return;
    }
    // If the user declines, the window stays. Otherwise m_ending is set, the closing hook runs,
    // and the chooser dialog is hidden before programEnds is emitted.
    if (!m_messenger.confirm(QStringLiteral("Завершить работу программы?"))) {
        event->ignore();
        return;
    }
    m_ending = true;
    if (m_hooks.closing)
        m_hooks.closing();
    if (m_chooseOrg)
        m_chooseOrg->hide();
    event->accept();
    emit programEnds();
}

// ---- selection ------------------------------------------------------------------------------------------------

void TMF::chooseOrganization(int orgId)
{
    TraceLog::Scope trace(kTrace, "TMF::chooseOrg");
    // Order matters. The hook and the requisites come first so the year page has the organization.
    // Then the old year is cleared, the latest year of this organization is marked, and selectYear
    // picks it from the freshly loaded list.
    m_org = orgId;
    if (m_hooks.organizationChosen)
        m_hooks.organizationChosen(orgId);
    showOrganizationRequisites();
    clearYear();
    markYear(YearOps::latest(m_dm, orgId));
    selectYear();
    // If the requisites could not be loaded, the title shows empty brackets.
    setWindowTitle(organizationTitle(m_orgRequisites ? m_orgRequisites->name : QString()));
    if (!isVisible()) {
        // Without a window manager maximizing is only a wish; the screen's work area is the same thing.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        showMaximized();
        // Not the first burial field of the ribbon: the page is what the user reads first.
        m_orgPage->firstField()->setFocus();
    }
    emit organizationChanged(orgId);
}

void TMF::selectYear()
{
    TraceLog::Scope trace(kTrace, "TMF::selectYear");
    // With no organization, only the list and the cached years are emptied; no signal is emitted.
    if (m_org == -1) {
        m_yearList->clear();
        m_years.clear();
        return;
    }
    m_years = YearOps::list(m_dm, m_org);
    m_yearList->clear();
    // row stays 0 when the marked id is not in the list, so the first listed year is taken; e.g.
    // after a deletion the mark is -1 and row 0 wins.
    int row = 0;
    for (int i = 0; i < m_years.size(); ++i) {
        auto *item = new QListWidgetItem(QString::number(m_years[i].year), m_yearList);
        item->setData(Qt::UserRole, m_years[i].id);
        if (m_years[i].id == m_markedYear)
            row = i;
    }
    // Deleting needs at least one year; choosing needs at least two to choose between.
    for (QAbstractButton *b : buttons(Command::DeleteYear))
        b->setEnabled(!m_years.isEmpty());
    for (QAbstractButton *b : buttons(Command::ChooseYear))
        b->setEnabled(m_years.size() >= 2);

    // Kept so that the empty case emits yearChanged(-1) only when some year was current before the
    // call.
    const int previous = m_year;
    m_object = 0;
    if (m_years.isEmpty()) {
        m_year = -1;
        m_yearText.clear();
        clearYearFields();
        updateYearPanel();
        setBurialEnabled(false);
        if (previous != -1)
            emit yearChanged(-1);
        return;
    }
    m_yearList->setCurrentRow(row);
    m_year = m_years[row].id;
    // The mark follows the selection, so a later selectYear picks the same year again.
    m_markedYear = m_year;
    setBurialEnabled(true);
    for (Command c : {Command::ExportExcel, Command::ImportXml})
        for (QAbstractButton *b : buttons(c))
            b->setEnabled(true);
    m_yearText = QString::number(m_years[row].year);
    updateYearPanel();
    showYearRequisites();
    if (m_hooks.showBurialFigures)
        m_hooks.showBurialFigures();
    if (m_hooks.loadObjects)
        m_hooks.loadObjects();
    // XML export is disabled each time a year is loaded, while Excel export and XML import were
    // enabled above; the show2tp hooks run after that.
    for (QAbstractButton *b : buttons(Command::ExportXml))
        b->setEnabled(false);
    if (m_hooks.show2tp)
        m_hooks.show2tp();
    if (m_hooks.show2tpQ)
        m_hooks.show2tpQ();
    emit yearChanged(m_year);
}

void TMF::clearYear()
{
    // Resets every year-level piece (list, cache, requisites, grids through closeTables, burial
    // fields) but, unlike selectYear, emits nothing.
    TraceLog::Scope trace(kTrace, "TMF::clearYear");
    m_yearList->clear();
    m_years.clear();
    clearYearFields();
    if (m_hooks.closeTables)
        m_hooks.closeTables();
    for (QLineEdit *field : m_burial)
        field->clear();
    setBurialEnabled(false);
    m_year = -1;
    m_object = 0;
    m_yearText.clear();
    updateYearPanel();
}

void TMF::clearOrganization()
{
    TraceLog::Scope trace(kTrace, "TMF::clearOrganization");
    // The pages drop their pointer to the requisites before the optional is reset, so the year
    // page never keeps a pointer to a destroyed value.
    clearOrganizationFields();
    m_orgRequisites.reset();
    m_org = -1;
    // The mark is dropped too, so a later selectYear does not look for a year of the previous
    // organization.
    m_markedYear = -1;
    clearYear();
    setWindowTitle(startTitle());
    emit organizationChanged(-1);
}

void TMF::refreshOrganization()
{
    // Re-reads the requisites after an edit and updates the title; the chooser is reloaded with
    // the current id.
    if (m_org == -1)
        return;
    showOrganizationRequisites();
    if (m_orgRequisites)
        setWindowTitle(organizationTitle(m_orgRequisites->name));
    if (m_chooseOrg)
        m_chooseOrg->reload(m_org);
}

void TMF::refreshYear()
{
    if (m_year != -1)
        showYearRequisites();
}

bool TMF::requireOrganization()
{
    if (m_org != -1)
        return true;
    m_messenger.guard(QStringLiteral("Не выбрана организация."));
    return false;
}

bool TMF::requireYear()
{
    // The organization is checked first, so when neither is chosen only the organization message
    // appears.
    if (!requireOrganization())
        return false;
    if (m_year != -1)
        return true;
    m_messenger.guard(QStringLiteral("Не выбран год отчетности."));
    return false;
}

// ---- requisite pages ------------------------------------------------------------------------------------------

void TMF::showOrganizationRequisites()
{
    // Fields are cleared after loading, so a failed load leaves both pages empty. On success the
    // year page gets a pointer into m_orgRequisites, valid until the next load or reset.
    m_orgRequisites = OrganizationOps::load(m_dm, m_org);
    clearOrganizationFields();
    if (!m_orgRequisites)
        return;
    m_orgPage->showRequisites(*m_orgRequisites);
    m_yearPage->showOrganization(&*m_orgRequisites);
}

void TMF::showYearRequisites()
{
    clearYearFields();
    // A year that fails to load leaves its fields empty.
    if (const std::optional<YearRequisites> year = YearOps::load(m_dm, m_year))
        m_yearPage->showYear(*year);
}

// Every requisite goes, so a deleted organization leaves nothing behind on the pages.
void TMF::clearOrganizationFields()
{
    m_orgPage->clear();
    m_yearPage->showOrganization(nullptr);
}

void TMF::clearYearFields()
{
    m_yearPage->clearYear();
}

QString TMF::organizationField(const QString &column) const
{
    return m_orgPage->field(column);
}

QString TMF::yearField(const QString &column) const
{
    return m_yearPage->field(column);
}

void TMF::updateYearPanel()
{
    m_yearPanel->setText(QStringLiteral("Текущий год: ") + m_yearText);
}

QString TMF::yearPanelText() const
{
    return m_yearPanel->text();
}

QString TMF::messagePanelText() const
{
    return m_messagePanel->text();
}

void TMF::showStatus(const QString &text)
{
    m_statusText = text;
    m_messagePanel->setText(text);
}

bool TMF::event(QEvent *event)
{
    // Hover tips arrive as StatusTip events. An empty tip, sent when the pointer leaves an item,
    // brings back the last showStatus text instead of blanking the panel. Returning true keeps
    // QMainWindow from showing the tip as a temporary status-bar message.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        m_messagePanel->setText(tip.isEmpty() ? m_statusText : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void TMF::setBurialEnabled(bool enabled)
{
    for (QLineEdit *field : m_burial)
        field->setEnabled(enabled);
}

// ---- pages and tabs -------------------------------------------------------------------------------------------

void TMF::onTabChanged(int tab)
{
    // Tab 0 and a re-selection of the current tab skip the gate; every other switch must post
    // pending edits first.
    if (tab != 0 && tab != m_lastTab && !passGate()) {
        // The row could not be written: the page with the typed value stays in front.
        const QSignalBlocker block(m_ribbon);
        m_ribbon->setCurrentTab(m_lastTab);
        return;
    }
    if (tab == 0) {
        // The application tab opens its menu and gives the selection back to the tab that was open.
        m_ribbon->setCurrentTab(m_lastTab);
        m_appMenu->popup(m_ribbon->tabBottomLeft(0));
        return;
    }
    // Tab n shows page n-1, because tab 0 has no page.
    m_lastTab = tab;
    m_pages->setCurrentIndex(tab - 1);
}

void TMF::selectMenuTab(int tab)
{
    // When the tab is already current, onTabChanged is called directly instead of waiting for a
    // change signal.
    if (m_ribbon->currentTab() == tab)
        onTabChanged(tab);
    else
        m_ribbon->setCurrentTab(tab);
}

QWidget *TMF::page(Page page) const
{
    // Out of range, QList::value gives nullptr.
    return m_pageHosts.value(int(page));
}

TMF::Page TMF::currentPage() const
{
    return Page(m_pages->currentIndex());
}

void TMF::setPageContent(Page which, QWidget *content)
{
    QWidget *host = page(which);
    // Only a direct child label named "placeholder" is removed. A host without a layout gets one,
    // and a second call for the same page adds its content below the first.
    if (QWidget *placeholder = host->findChild<QLabel *>(QStringLiteral("placeholder"), Qt::FindDirectChildrenOnly))
        delete placeholder;
    if (!host->layout())
        new QVBoxLayout(host);
    content->setParent(host);
    host->layout()->addWidget(content);
}

bool TMF::eventFilter(QObject *watched, QEvent *event)
{
    // After endOnRequest this filter watches the whole application, so any dialog that shows is
    // rejected on the next event-loop pass, once its exec() has started.
    if (m_endRequested && event->type() == QEvent::Show) {
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    }
    // The year list is not edited in place: a click on it works as "Установить год".
    if (watched == m_yearList->viewport()) {
        // Press and double click are swallowed so the list never changes its own current row; only
        // the release acts, as a gated command.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            runCommand(Command::ChooseYear);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- commands -------------------------------------------------------------------------------------------------

void TMF::setCommand(Command command, std::function<void()> handler, Needs needs)
{
    // Replaces both the handler and any needs set earlier, including the ones the constructor
    // sets.
    m_handlers[command] = {std::move(handler), needs};
}

void TMF::protect(const std::function<void()> &action)
{
    runGuarded(m_messenger, action);
}

void TMF::runCommand(Command command)
{
    runGated([this, command] { dispatch(command); });
}

void TMF::dispatch(Command command)
{
    // A command with no entry gets a default Handler, whose empty run sends it to the switch
    // below.
    const Handler handler = m_handlers.count(command) ? m_handlers.at(command) : Handler{};
    if (handler.needs == Needs::Organization && !requireOrganization())
        return;
    if (handler.needs == Needs::Year && !requireYear())
        return;
    // A registered handler takes precedence over the built-in cases, so setCommand can replace
    // e.g. ChooseYear.
    if (handler.run) {
        handler.run();
        return;
    }
    switch (command) {
    case Command::OrganizationManager: showManager(); break;
    case Command::AddYear: addYearClick(); break;
    case Command::DeleteYear: deleteYearClick(); break;
    case Command::ChooseYear: chooseYearClick(); break;
    case Command::Exit: close(); break;
    default: placeholder(command); break;
    }
}

bool TMF::passGate()
{
    // Without a commitEdits hook there is nothing to post, so the gate is open. Otherwise posted
    // starts false and becomes true only when the hook returns true.
    if (!m_hooks.commitEdits)
        return true;
    bool posted = false;
    protect([this, &posted] { posted = m_hooks.commitEdits(); });
    return posted;
}

void TMF::runGated(const std::function<void()> &command, const std::function<bool()> &skipGate)
{
    // Once an end is requested, no further command starts.
    if (m_endRequested)
        return;
    // The destructor lowers the count even when the command unwinds by exception; closeEvent and
    // finishRequestedEnd read it to know a command is still on the stack.
    struct Depth
    {
        int &depth;
        explicit Depth(int &d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_commandDepth);
    protect([&] {
        // A skipGate that returns true lets the command run without posting; the quarter buttons
        // use it for presses that change nothing.
        if ((!skipGate || !skipGate()) && !passGate())
            return;
        command();
    });
}

void TMF::connectGated(QAbstractButton *button, std::function<void()> command, std::function<bool()> skipGate)
{
    registerGated(button);
    connect(button, &QAbstractButton::clicked, this,
            [this, command = std::move(command), skipGate = std::move(skipGate)] { runGated(command, skipGate); });
}

void TMF::connectGated(QAction *action, std::function<void()> command)
{
    registerGated(action);
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] { runGated(command); });
}

void TMF::endOnRequest()
{
    // A repeated request, or one after ending has begun, does nothing.
    if (m_endRequested || m_ending)
        return;
    m_endRequested = true;
    ProgramEnd::request();
    // Whatever the operation has open is answered "Отмена" (finishRequestedEnd closes it, again and again until
    // the command is gone); one opening later is closed as it shows.
    qApp->installEventFilter(this);
    // Deferred so the caller returns before the shutdown work starts.
    QTimer::singleShot(0, this, &TMF::finishRequestedEnd);
}

void TMF::closeOpenDialogs()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected); // not reject(): some windows refuse it while they wait for an answer
}

void TMF::finishRequestedEnd()
{
    // Guards the retries below so the shutdown steps run only once.
    if (m_endFinished)
        return;
    // A command unwinds first (its transaction rolls back), and so does every window's own event loop.
    if (m_commandDepth > 0 || QThread::currentThread()->loopLevel() > 1) {
        closeOpenDialogs();
        // Retries every 20 ms, closing dialogs each time, until no command runs and only the main
        // event loop is left (loop level 1).
        QTimer::singleShot(20, this, &TMF::finishRequestedEnd);
        return;
    }
    m_endFinished = true;
    // No box is shown any more (ProgramEnd): a failed post is only reported by its log.
    const bool posted = !isVisible() || passGate();
    if (!posted) {
        const QStringList lines = m_hooks.unpostedValues ? m_hooks.unpostedValues() : QStringList();
        // If the post fails, the unposted values are appended under a timestamped header to a log
        // in the program folder, and the exit code becomes 1.
        QFile log(m_dm.programFolder() + QLatin1Char('/') + unpostedLogName());
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            const QString head = QDateTime::currentDateTime().toString(Qt::ISODate)
                                 + QStringLiteral(" Программа завершена по сигналу; не записаны значения:\n");
            log.write(head.toUtf8());
            for (const QString &line : lines)
                log.write((line + QLatin1Char('\n')).toUtf8());
        }
        m_exitCode = 1;
    }
    m_ending = true;
    if (m_hooks.closing)
        m_hooks.closing();
    if (m_chooseOrg)
        m_chooseOrg->hide();
    if (isVisible())
        close();
    // Exits the event loop with m_exitCode, which is 1 after a failed post.
    QCoreApplication::exit(m_exitCode);
}

void TMF::placeholder(Command command)
{
    const auto it = m_captions.find(command);
    // A command with no recorded caption shows empty quotes in the message.
    showStatus(QStringLiteral("Команда «%1» пока недоступна").arg(it != m_captions.end() ? it->second : QString()));
}

QList<QAbstractButton *> TMF::buttons(Command command) const
{
    const auto it = m_buttons.find(command);
    return it != m_buttons.end() ? it->second : QList<QAbstractButton *>();
}

QAbstractButton *TMF::button(Command command) const
{
    const QList<QAbstractButton *> all = buttons(command);
    // The first button registered for the command, or nullptr if none was.
    return all.isEmpty() ? nullptr : all.first();
}

QToolButton *TMF::quarterButton(int quarter) const
{
    // quarter is 1-based; 0 or 5 gives nullptr.
    return m_quarterButtons.value(quarter - 1);
}

void TMF::quarterClick(int quarter)
{
    // The four buttons act as one radio group; a refused press puts the mark back.
    auto restore = [this] {
        for (int q = 1; q <= 4; ++q)
            m_quarterButtons[q - 1]->setChecked(q == m_quarter);
    };
    // These checks match the skipGate used for these buttons, so the gate is skipped for exactly
    // the presses that change nothing.
    if (m_year == -1) {
        restore();
        m_messenger.guard(QStringLiteral("Не выбран год отчетности."));
        return;
    }
    if (quarter == m_quarter) {
        restore();
        return;
    }
    // Edits of the quarter being left are posted before m_quarter changes; the show2tpQ hook then
    // runs with the new quarter already set.
    if (m_hooks.postQuarterlyEdit)
        m_hooks.postQuarterlyEdit();
    m_quarter = quarter;
    restore();
    if (m_hooks.show2tpQ)
        m_hooks.show2tpQ();
}

void TMF::showManager()
{
    m_chooseOrg->exec();
}

void TMF::addYearClick()
{
    if (!requireOrganization())
        return;
    m_addYear->setOrganization(m_org);
    // A cancelled dialog or an id of 0 changes nothing; otherwise the new year is marked, so
    // selectYear makes it current in the reloaded list.
    if (m_addYear->exec() != QDialog::Accepted || m_addYear->addedId() == 0)
        return;
    markYear(m_addYear->addedId());
    selectYear();
}

void TMF::deleteYearClick()
{
    if (!requireYear())
        return;
    // Pending edits are posted before the dialog opens, so nothing typed is lost if the current
    // year goes.
    if (m_hooks.postEdits)
        m_hooks.postEdits();
    m_deleteYear->setYears(m_years, m_year);
    if (m_deleteYear->exec() != QDialog::Accepted || m_deleteYear->deletedYear() == 0)
        return;
    // After a deletion the mark is dropped, so selectYear takes the first listed year, or none if
    // the list is empty.
    clearYear();
    markYear(-1);
    selectYear();
}

void TMF::chooseYearClick()
{
    if (!requireYear())
        return;
    m_chooseYear->setYears(m_years, m_year);
    // -1 means the dialog closed with no year chosen.
    if (m_chooseYear->exec() != QDialog::Accepted || m_chooseYear->chosenYear() == -1)
        return;
    markYear(m_chooseYear->chosenYear());
    selectYear();
}
