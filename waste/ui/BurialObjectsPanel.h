#pragma once

#include <QWidget>

class QLineEdit;
struct WasteUiContext;

// The ribbon group "Объекты захоронения": the three burial-object figures of the current year. Enabled only while
// a year is current; leaving a changed field writes the year's figures at once.
class BurialObjectsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BurialObjectsPanel(const WasteUiContext &context, QWidget *parent = nullptr);

    // Shows the figures of the current year (none: empty and disabled).
    void showYear();
    QLineEdit *countEdit() const { return m_count; }
    QLineEdit *notStandardEdit() const { return m_notStandard; }
    QLineEdit *areaEdit() const { return m_area; }
    bool isNotStandardInvalid() const;

private:
    void post();
    void updateInvalidState();

    const WasteUiContext &m_context;
    QLineEdit *m_count;
    QLineEdit *m_notStandard;
    QLineEdit *m_area;
    bool m_dirty = false;
};
