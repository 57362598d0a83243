#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Информация": lines collected by an operation (the conversion history of an import), shown read-only.
// The owner adds lines, shows the window when it holds any and saves them to ImportLog.txt.
class TFormLog : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLog(QWidget *parent = nullptr);

    void addLine(const QString &line);
    void clearLines();
    QStringList lines() const;
    bool isEmpty() const;
    // Writes the lines, one per line, to `path` (replacing it). False when the file could not be written.
    bool saveLines(const QString &path) const;

    QPlainTextEdit *text() const { return m_text; }
    QPushButton *closeButton() const { return m_close; }

private:
    QPlainTextEdit *m_text;
    QPushButton *m_close;
};
