#pragma once

#include <QDialog>

class QPushButton;

// "Настройки импорта из XML": the user picks an archive file or a folder of XML files; nothing else happens here.
class TFormImport : public QDialog
{
    Q_OBJECT

public:
    enum class Choice { None, File, Folder };

    explicit TFormImport(QWidget *parent = nullptr);
    Choice choice() const { return m_choice; }

    QPushButton *kvnButton() const { return m_kvn; }
    QPushButton *xmlButton() const { return m_xml; }
    QPushButton *closeButton() const { return m_close; }

private:
    void sB_ImportKvnClick();
    void sB_ImportXmlClick();

    Choice m_choice = Choice::None;
    QPushButton *m_kvn = nullptr;
    QPushButton *m_xml = nullptr;
    QPushButton *m_close = nullptr;
};
