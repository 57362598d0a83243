#pragma once

#include <QObject>

class QLineEdit;
struct WasteUiContext;

// The three burial-object fields of the ribbon group "Объекты захоронения" bound to the current year: showYear()
// fills them; leaving a changed field writes the year's figures at once; "Не отвечающих нормативам:" is drawn as
// invalid while it exceeds the number of objects. Enabling the fields is the main window's business.
class BurialFieldsBinding : public QObject
{
    Q_OBJECT
public:
    BurialFieldsBinding(const WasteUiContext &context, QLineEdit *count, QLineEdit *notStandard, QLineEdit *area,
                        QObject *parent = nullptr);

    void showYear();
    // Writes a changed field now (a ribbon button takes no focus, so the field is not left); false when the
    // write failed (the error was shown).
    bool commit();
    bool isNotStandardInvalid() const;

private:
    bool post();
    void updateInvalidState();

    const WasteUiContext &m_context;
    QLineEdit *m_count;
    QLineEdit *m_notStandard;
    QLineEdit *m_area;
    bool m_dirty = false;
};
