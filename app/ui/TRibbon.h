#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class RibbonGroup;

// Menu tabs over panels of button groups. Tab 0 is the application tab, drawn in the program's colour; what it
// does is the owner's business (the main window opens the application menu).
class TRibbon : public QWidget
{
    Q_OBJECT
public:
    explicit TRibbon(QWidget *parent = nullptr);

    int addTab(const QString &caption);
    RibbonGroup *addGroup(int tab, const QString &caption);
    // Ends the panel of the tab: groups keep to the left.
    void finishTab(int tab);

    QTabBar *tabBar() const { return m_tabs; }
    int currentTab() const;
    void setCurrentTab(int tab);
    // Screen position under the tab, where its menu opens.
    QPoint tabBottomLeft(int tab) const;

signals:
    void tabChanged(int tab);

private:
    QTabBar *m_tabs;
    QStackedWidget *m_panels;
};
