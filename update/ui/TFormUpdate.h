#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class Updater;

// Progress window of the update: status line, file name, percent bar and "Отмена". Follows the updater's
// signals; shown without being modal while files are downloaded.
class TFormUpdate : public QDialog
{
    Q_OBJECT

public:
    explicit TFormUpdate(Updater *updater, QWidget *parent = nullptr);

    QString statusText() const;
    QString fileNameText() const { return m_fileName; }
    int percent() const;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setFileName(const QString &name);
    void showElidedName();

    Updater *m_updater;
    QLabel *m_status;
    QLabel *m_name;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QString m_fileName;
    qint64 m_expected = 0;
};
