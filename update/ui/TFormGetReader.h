#pragma once

#include <QDialog>

// Shown when the system has no application for PDF files: says so and links to a reader's download page.
class TFormGetReader : public QDialog
{
    Q_OBJECT

public:
    // An empty `readerAddress` leaves the link out.
    explicit TFormGetReader(const QString &readerAddress, QWidget *parent = nullptr);
};
