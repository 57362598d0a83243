#pragma once

#include "Requisites.h"
#include "RibbonIcons.h"
#include "YearOps.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

#include <QSet>

class Messenger;
class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStackedWidget;
class QToolButton;
class TDM;
class TFormAddOrg;
class TFormAddYear;
class TFormChooseOrg;
class TFormChooseYear;
class TFormDeleteYear;
class TOrganizationPage;
class TRibbon;
class TYearPage;

// The main window: the ribbon, the central pages, the status bar and the current selection every command works on
// (organization, year, quarter, object). The commands of other subsystems plug in through setCommand(); the
// grids and object lists follow the selection through the Hooks.
class TMF : public QMainWindow
{
    Q_OBJECT
public:
    // Every button of the ribbon and item of the application menu.
    enum class Command {
        OrganizationManager, EditOrganization,
        AddYear, DeleteYear, ChooseYear, EditYear,
        BuildAnnual, ImportXml, AddWasteQuarter, DeleteWasteQuarter, ClearQuarter,
        AddWaste, DeleteWaste, ClearAnnual, CarryOver, Reconcile,
        ExportExcel, OpenReportFolder, ExportXml, ReportingPortal, ObjectManager, ChooseObject,
        About, Settings, Update, Help, WebSite, Exit,
        Backup, Restore
    };
    // What a command needs before it runs; a missing selection shows the guard message instead.
    enum class Needs { Nothing, Organization, Year };
    // Central pages in the order of the menu tabs 1..5.
    enum class Page { Organization, Year, Quarterly, Annual, Service };

    // Calls made while the selection changes; an unset hook is skipped.
    struct Hooks
    {
        std::function<void(int orgId)> organizationChosen; // the organization became current (per-organization lists)
        std::function<void()> loadObjects;                 // selectYear: the objects of the new current year
        std::function<void()> showBurialFigures;           // selectYear: fill the three burial-object fields
        std::function<void()> show2tp;                     // selectYear: the annual table, whole-organization view
        std::function<void()> show2tpQ;                    // selectYear and the quarter buttons: quarterly table
        std::function<void()> postQuarterlyEdit;           // before the quarter changes: post the row being edited
        std::function<void()> postEdits;                   // before an organization or year is deleted: post both grids' edits
        std::function<void()> closeTables;                 // clearYear: close the annual and quarterly tables
        std::function<void()> createForms;                 // start-up: windows of other subsystems, after the year dialogs
        std::function<void()> closing;                     // the program ends (release the archive reader)
        std::function<bool()> commitEdits;                 // the gate: commit an open editor, post both grids; false: a post failed
        std::function<QStringList()> unpostedValues;       // what a failed post left unwritten, one line per value
    };

    TMF(TDM &dm, Messenger &messenger, QWidget *parent = nullptr);
    ~TMF() override;

    // Creates, in this order, the organization manager, the add-organization dialog and the three year dialogs,
    // then runs hooks().createForms.
    void createForms();
    // Shows the organization manager modally unless it has been shown in this run. False: the program ends.
    bool doFirstShow();

    // The current selection.
    int currentOrganization() const { return m_org; }
    int currentYear() const { return m_year; }
    QString currentYearText() const { return m_yearText; }
    int currentQuarter() const { return m_quarter; }
    int currentObject() const { return m_object; }
    // For show2tp: the object whose annual rows are shown (0 = whole organization). Must be an object of the year.
    void setCurrentObject(int objectId) { m_object = objectId; }
    QString programVersion() const { return m_programVersion; }
    void setProgramVersion(const QString &version) { m_programVersion = version; }
    // Requisites as shown on the pages (the year editor copies the organization's from here).
    const std::optional<OrgRequisites> &organizationRequisites() const { return m_orgRequisites; }
    const QList<YearOps::Entry> &years() const { return m_years; }

    // chooseOrg: makes the organization current, its latest year too, and shows the window.
    void chooseOrganization(int orgId);
    // Marks the year selectYear positions on; -1 marks nothing (the earliest year is taken).
    void markYear(int yearId) { m_markedYear = yearId; }
    void selectYear();
    void clearYear();
    void clearOrganization();
    // After the organization editor saved: the pages and the title show the row again.
    void refreshOrganization();
    // After the year editor saved.
    void refreshYear();

    // Guard messages; true when the selection is there.
    bool requireOrganization();
    bool requireYear();

    // Plugs a command in; its buttons and menu item run `handler` after the gate and the guard of `needs`, under
    // the top-level error handler.
    void setCommand(Command command, std::function<void()> handler, Needs needs = Needs::Nothing);
    void runCommand(Command command);

    // The one gate in front of every command that changes what is shown or reads or writes rows: an open cell
    // editor is committed and the pending rows of both grids are posted, once. False when a post failed: its
    // error was shown, the typed value stays and the command must not run.
    bool passGate();
    // Runs `command` behind the gate under the top-level error handler; `skipGate` (optional) tells a press
    // that must post nothing (the quarter already shown): the command then runs without the gate.
    void runGated(const std::function<void()> &command, const std::function<bool()> &skipGate = {});
    // Connects a control of the window to a command through the gate; only controls connected this way (or
    // registered with registerGated) may start anything.
    void connectGated(QAbstractButton *button, std::function<void()> command, std::function<bool()> skipGate = {});
    void connectGated(QAction *action, std::function<void()> command);
    void registerGated(QObject *control) { m_gated.insert(control); }
    bool isGated(const QObject *control) const { return m_gated.contains(const_cast<QObject *>(control)); }
    // True while a command runs (its dialogs may be open).
    bool isCommandRunning() const { return m_commandDepth > 0; }

    // The program is told to end from outside (SIGTERM, SIGINT, SIGHUP): open questions and choosers are
    // answered "Отмена" and the operation rolls back, then the grids are posted, the databases closed and the
    // event loop ends without "Завершить работу программы?". Exit code 0, or 1 when a post failed (the unposted
    // values are then in the log file unpostedLogName() of the program folder).
    void endOnRequest();
    bool isEndRequested() const { return m_endRequested; }
    int exitCode() const { return m_exitCode; }
    static QString unpostedLogName() { return QStringLiteral("UnsavedValues.txt"); }
    // Runs `action`; a DbError (or other error) escaping it is shown in an error box.
    void protect(const std::function<void()> &action);
    QList<QAbstractButton *> buttons(Command command) const;
    QAbstractButton *button(Command command) const;
    QToolButton *quarterButton(int quarter) const;
    void quarterClick(int quarter);

    Hooks &hooks() { return m_hooks; }
    Messenger &messenger() { return m_messenger; }
    TDM &dm() { return m_dm; }

    // The page area of a central page; a grid replaces the placeholder with setPageContent.
    QWidget *page(Page page) const;
    void setPageContent(Page page, QWidget *content);
    Page currentPage() const;
    TRibbon *ribbon() const { return m_ribbon; }
    void selectMenuTab(int tab);
    QMenu *applicationMenu() const { return m_appMenu; }

    // The three burial-object fields: 0 count, 1 not meeting the norms, 2 area.
    QLineEdit *burialField(int index) const { return m_burial[index]; }
    QListWidget *yearList() const { return m_yearList; }
    // Text of a requisite shown on page "Организация" / "Отчетный период", by column name.
    QString organizationField(const QString &column) const;
    QString yearField(const QString &column) const;
    QString yearPanelText() const;
    QString messagePanelText() const;

    TFormChooseOrg *organizationManager() const { return m_chooseOrg; }
    TFormAddOrg *addOrganizationForm() const { return m_addOrg; }
    TFormAddYear *addYearForm() const { return m_addYear; }
    TFormChooseYear *chooseYearForm() const { return m_chooseYear; }
    TFormDeleteYear *deleteYearForm() const { return m_deleteYear; }

    // Ends the program without the closing question (the manager was closed with nothing to work on).
    void endProgram();
    bool isEnding() const { return m_ending; }

public slots:
    // The message panel of the status bar.
    void showStatus(const QString &text);

signals:
    void organizationChanged(int orgId);
    void yearChanged(int yearId);
    // The program is to end: the event loop should stop.
    void programEnds();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Hints of the ribbon and the menu go to the message panel while the mouse is on their control; the status
    // bar's own temporary message would hide both panels and stay after the mouse left.
    bool event(QEvent *event) override;

private:
    struct Handler
    {
        std::function<void()> run;
        Needs needs = Needs::Nothing;
    };

    void buildRibbon();
    void buildPages();
    void buildStatusBar();
    QAbstractButton *addCommandButton(class RibbonGroup *group, Command command, const QString &caption,
                                      RibbonIcons::Glyph glyph, const QString &hint = QString());
    void onTabChanged(int tab);
    void showOrganizationRequisites();
    void showYearRequisites();
    void clearOrganizationFields();
    void clearYearFields();
    void updateYearPanel();
    void setBurialEnabled(bool enabled);
    void showManager();
    void addYearClick();
    void deleteYearClick();
    void chooseYearClick();
    void placeholder(Command command);
    void dispatch(Command command);
    void finishRequestedEnd();
    void closeOpenDialogs();

    TDM &m_dm;
    Messenger &m_messenger;
    Hooks m_hooks;

    int m_org = -1;
    int m_year = -1;
    QString m_yearText;
    int m_quarter = 1;
    int m_object = 0;
    int m_markedYear = -1;
    QString m_programVersion;
    std::optional<OrgRequisites> m_orgRequisites;
    QList<YearOps::Entry> m_years;
    bool m_ending = false;
    bool m_endRequested = false;
    bool m_endFinished = false;
    int m_exitCode = 0;
    int m_commandDepth = 0;
    QSet<QObject *> m_gated;
    int m_lastTab = 1;

    std::map<Command, Handler> m_handlers;
    std::map<Command, QList<QAbstractButton *>> m_buttons;
    std::map<Command, QString> m_captions;

    TRibbon *m_ribbon = nullptr;
    QMenu *m_appMenu = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QWidget *> m_pageHosts;
    QList<QToolButton *> m_quarterButtons;
    QLineEdit *m_burial[3] = {};
    QListWidget *m_yearList = nullptr;
    TOrganizationPage *m_orgPage = nullptr;
    TYearPage *m_yearPage = nullptr;
    QLabel *m_yearPanel = nullptr;
    QLabel *m_messagePanel = nullptr;
    QString m_statusText; // the last confirmation, shown again when a hint goes away

    TFormChooseOrg *m_chooseOrg = nullptr;
    TFormAddOrg *m_addOrg = nullptr;
    TFormAddYear *m_addYear = nullptr;
    TFormChooseYear *m_chooseYear = nullptr;
    TFormDeleteYear *m_deleteYear = nullptr;
};
