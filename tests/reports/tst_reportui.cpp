/*
 * Drives the two report dialogs through their widgets, found by object name. TFormExport ends with
 * one of three buttons and hands over its options when accepted. TPathDialog is a folder picker
 * with an address line, a tree, a new-folder button and in-place renaming. Warnings go to a
 * ScriptedMessenger, so no modal box blocks the test, and the path dialog tests wait until the
 * window is exposed before clicking.
 */
#include "ScriptedMessenger.h"
#include "TFormExport.h"
#include "TPathDialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

class TestReportUi : public QObject
{
    Q_OBJECT

private slots:
    void exportButtons_data();
    void exportButtons();
    void newFolderTakesTheFirstFreeNumber();
    void renameInPlaceAndOkEndsEditingFirst();
    void typedAddress();
};

void TestReportUi::exportButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("mode");
    // Mode 0 is the default folder and mode 1 save-as; cancel rejects, and its options are not
    // checked.
    QTest::newRow("default folder") << u"defaultFolder"_s << int(QDialog::Accepted) << 0;
    QTest::newRow("save as") << u"saveAs"_s << int(QDialog::Accepted) << 1;
    QTest::newRow("cancel") << u"cancel"_s << int(QDialog::Rejected) << 0;
}

void TestReportUi::exportButtons()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(int, mode);
    TFormExport dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), u"Параметры сохранения отчета"_s);
    auto *def = dialog.findChild<QPushButton *>(u"defaultFolder"_s);
    // The default-folder button is the dialog's default button, so Enter chooses it.
    QVERIFY(def && def->isDefault());
    QCOMPARE(def->text(), u"Сохранить в папку по умолчанию"_s);
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(dialog.result(), result);
    if (result == QDialog::Accepted) {
        QCOMPARE(dialog.options().mode, mode);
        QCOMPARE(dialog.options().formType, 0);
        // Whichever button accepts, form type 0 and edition 2014 come back with it.
        QCOMPARE(dialog.options().edition, 2014);
    }
}

void TestReportUi::newFolderTakesTheFirstFreeNumber()
{
    QTemporaryDir dir;
    QDir d(dir.path());
    // Numbers 1 and 3 are taken, so the new folder must fill the gap with 2 rather than take 4.
    QVERIFY(d.mkdir(u"Новая папка 1"_s) && d.mkdir(u"Новая папка 3"_s));
    ScriptedMessenger messenger;
    TPathDialog dialog(messenger, dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.path(), dir.path());
    QCOMPARE(dialog.findChild<QLineEdit *>(u"address"_s)->text(), QDir::toNativeSeparators(dir.path()));
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"newFolder"_s), Qt::LeftButton);
    QVERIFY(QFileInfo(d.filePath(u"Новая папка 2"_s)).isDir());
    QCOMPARE(dialog.path(), d.filePath(u"Новая папка 2"_s));
    // The new folder opens straight into name editing, and no message is shown.
    QVERIFY(dialog.isEditingName());
    QVERIFY(messenger.texts().isEmpty());
}

void TestReportUi::renameInPlaceAndOkEndsEditingFirst()
{
    QTemporaryDir dir;
    ScriptedMessenger messenger;
    TPathDialog dialog(messenger, dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.createFolder();
    QVERIFY(dialog.isEditingName());
    auto *tree = dialog.findChild<QTreeView *>(u"tree"_s);
    auto *editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
    QVERIFY(editor);
    editor->setText(u"Отчеты 2016"_s);

    // Cancel while editing does not close; OK while editing ends the editing and keeps the dialog open.
    dialog.reject();
    QVERIFY(dialog.isVisible());
    // The first OK only commits the edit; the dialog stays open.
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isEditingName());
    // QTRY_VERIFY polls until the renamed folder shows up on disk.
    QTRY_VERIFY(QFileInfo(QDir(dir.path()).filePath(u"Отчеты 2016"_s)).isDir());
    // The folder is renamed in place, so the old name is gone rather than left beside the new one.
    QVERIFY(!QFileInfo(QDir(dir.path()).filePath(u"Новая папка 1"_s)).exists());

    // With no edit in progress, OK accepts and the path is the renamed folder.
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.path(), QDir(dir.path()).filePath(u"Отчеты 2016"_s));
}

void TestReportUi::typedAddress()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"вложенная"_s);
    ScriptedMessenger messenger;
    TPathDialog dialog(messenger, dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *address = dialog.findChild<QLineEdit *>(u"address"_s);

    address->setText(dir.path() + u"/нет такой"_s);
    // Return on a folder that does not exist shows one warning and keeps the current path and the
    // dialog.
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(messenger.texts(), QStringList{u"Указанная директория не найдена"_s});
    QCOMPARE(messenger.entries().first().icon, Messenger::Icon::Warning);
    QCOMPARE(dialog.path(), dir.path());
    QVERIFY(dialog.isVisible());

    address->setText(dir.path() + u"/вложенная"_s);
    // The go button moves to an existing folder without adding a message, so the count stays at
    // one.
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"go"_s), Qt::LeftButton);
    QCOMPARE(dialog.path(), dir.path() + u"/вложенная"_s);
    QCOMPARE(messenger.texts().size(), 1);
}

QTEST_MAIN(TestReportUi)
#include "tst_reportui.moc"
