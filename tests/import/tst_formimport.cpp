/*
 * Checks the import settings dialog and two entry points of the import command without running a
 * real import. Each chooser row opens a modal TFormImport and closes it with one button or with
 * Escape. The press is queued on a zero-delay timer because exec() blocks until the dialog closes,
 * and the test then reads the recorded choice. openFileDialog captures the archive file dialog's
 * filters, suffix and mode before rejecting it. noYearChosen checks that a target without a year
 * stops with a single warning.
 */
#include "ImportCommand.h"
#include "ScriptedMessenger.h"
#include "TFormImport.h"
#include "TDM.h"
#include "TestFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class TestFormImport : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a way of closing the dialog with the choice it must record. The close button
    // and the Escape key both leave Choice::None.
    void chooser_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("choice");
        QTest::newRow("file") << "kvn" << int(TFormImport::Choice::File);
        QTest::newRow("folder") << "xml" << int(TFormImport::Choice::Folder);
        QTest::newRow("close") << "close" << int(TFormImport::Choice::None);
        QTest::newRow("escape") << "esc" << int(TFormImport::Choice::None);
    }

    void chooser()
    {
        QFETCH(QString, press);
        QFETCH(int, choice);
        TFormImport form;
        // The title, tab captions and button texts are compared literally, so any change to the
        // dialog's wording must be made here too.
        QCOMPARE(form.windowTitle(), QStringLiteral("Настройки импорта из XML"));
        auto *tabs = form.findChild<QTabWidget *>();
        QCOMPARE(tabs->tabText(0), QStringLiteral("Файл *.kvn "));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Папка с файлами *.xml "));
        QVERIFY(form.kvnButton()->text().endsWith(QStringLiteral("вы создавали XML отчет \"одним файлом\".\nВам нужно выбрать файл с расширением *.kvn")));
        QCOMPARE(form.closeButton()->text(), QStringLiteral("Закрыть"));
        // The lambda is queued with zero delay, so the press reaches the dialog while exec() below
        // is waiting in its event loop.
        QTimer::singleShot(0, &form, [&] {
            if (press == QLatin1String("kvn"))
                form.kvnButton()->click();
            else if (press == QLatin1String("xml"))
                form.xmlButton()->click();
            else if (press == QLatin1String("close"))
                form.closeButton()->click();
            else
                QTest::keyClick(&form, Qt::Key_Escape);
        });
        form.exec();
        QCOMPARE(int(form.choice()), choice);
    }

    void openFileDialog()
    {
        ImportSession session;
        QStringList filters;
        QString suffix;
        int mode = -1;
        QTimer::singleShot(0, [&] {
            // The file dialog is found as the active modal widget, so chooseArchive must have
            // opened it modally by the time the timer fires. QVERIFY inside the lambda only ends
            // the lambda, not the test.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            mode = dialog->fileMode();
            // Rejecting acts as the user cancelling, which is why chooseArchive must return an
            // empty path.
            dialog->reject();
        });
        QCOMPARE(ImportCommand::chooseArchive(nullptr, session), QString());
        QCOMPARE(filters, QStringList{QStringLiteral("Файлы Kestrivan (*.kvn)")});
        QCOMPARE(suffix, QStringLiteral("kvn"));
        // Only an existing *.kvn file may be chosen, and kvn is the suffix added to a typed name.
        QCOMPARE(mode, int(QFileDialog::ExistingFile));
    }

    void noYearChosen()
    {
        TestFolder folder;
        TDM dm(folder.path());
        ScriptedMessenger messenger;
        ImportSession session;
        AcceptAllObjects review;
        ImportTarget target;
        // With -1 as yearId the command shows the single "year not chosen" warning checked below,
        // titled as an error with a warning icon.
        target.yearId = -1;
        ImportCommand::sRB_ImportFromXMLClick(nullptr, dm, messenger, target, session, review, {});
        QCOMPARE(messenger.texts(), QStringList{QStringLiteral("Не выбран год отчетности.")});
        QCOMPARE(messenger.entries().first().title, QStringLiteral("Ошибка"));
        QCOMPARE(int(messenger.entries().first().icon), int(Messenger::Icon::Warning));
    }
};

QTEST_MAIN(TestFormImport)
#include "tst_formimport.moc"
