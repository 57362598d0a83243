#pragma once

#include <QDialog>

class QLabel;

// The about box: product, program and reference-data versions, and the support site.
class TFormAbout : public QDialog
{
    Q_OBJECT

public:
    // An empty `supportAddress` shows no link.
    explicit TFormAbout(const QString &supportAddress, QWidget *parent = nullptr);
    void setVersions(const QString &programVersion, const QString &referenceVersion);

    QString programVersionText() const;
    QString referenceVersionText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_program;
    QLabel *m_reference;
};
