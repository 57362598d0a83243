#pragma once

#include <QDialog>

class Messenger;
class QListWidget;

// Office picker: the short names of the supervising offices sorted alphabetically. Opens with the office equal to
// `current` selected; accepted only with an office chosen.
class TFormChooseRpn : public QDialog
{
    Q_OBJECT
public:
    TFormChooseRpn(Messenger &messenger, const QString &current, QWidget *parent = nullptr);

    // The chosen short name after acceptance.
    QString shortName() const { return m_shortName; }
    QListWidget *list() const { return m_list; }

public slots:
    // "Выбрать": refuses with a message when nothing is selected.
    void choose();

private:
    Messenger &m_messenger;
    QListWidget *m_list;
    QString m_shortName;
};
