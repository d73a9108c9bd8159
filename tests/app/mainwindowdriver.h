#ifndef PANELSMITH_TESTS_MAINWINDOWDRIVER_H
#define PANELSMITH_TESTS_MAINWINDOWDRIVER_H

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// Drives the main window as a user does: picks a cell of the gallery and
// answers the modal dialogs that Generate opens.
namespace MainWindowDriver {

struct SaveDialogSeen
{
    bool shown = false;
    QString windowTitle;
    QStringList nameFilters;
    QString defaultSuffix;
};

// Selects the gallery cell that shows the given layout file; false when the
// gallery does not list it.
inline bool selectLayout(QWidget *mainWindow, const QString &file)
{
    auto *tableView = mainWindow->findChild<QTableView *>(QStringLiteral("tableView"));
    if (!tableView || !tableView->model())
        return false;
    QAbstractItemModel *model = tableView->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.isValid() && index.data().toString() == file) {
                tableView->setCurrentIndex(index);
                return true;
            }
        }
    }
    return false;
}

inline QStringList galleryFiles(QWidget *mainWindow)
{
    QStringList files;
    auto *tableView = mainWindow->findChild<QTableView *>(QStringLiteral("tableView"));
    QAbstractItemModel *model = tableView->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.isValid())
                files << index.data().toString();
        }
    }
    return files;
}

// Waits (bounded) for the next modal dialog of the given kind and hands it to
// the answer function; records what the save dialog showed.
template<typename Dialog, typename Answer>
inline void answerNextDialog(Answer answer)
{
    auto *timer = new QTimer;
    auto *tries = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog || ++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            delete tries;
            if (dialog)
                answer(dialog);
        }
    });
    timer->start(20);
}

inline void answerSaveDialog(const QString &fileName, SaveDialogSeen *seen)
{
    answerNextDialog<QFileDialog>([fileName, seen](QFileDialog *dialog) {
        seen->shown = true;
        seen->windowTitle = dialog->windowTitle();
        seen->nameFilters = dialog->nameFilters();
        seen->defaultSuffix = dialog->defaultSuffix();
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field as a user does: selectFile() leaves the
        // field alone while it has the focus.
        const QFileInfo file(fileName);
        dialog->setDirectory(file.absolutePath());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file.fileName());
        static_cast<QDialog *>(dialog)->accept();
    });
}

struct WarningSeen
{
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses Generate, answers the save dialog with the file name and records
// the warning that comes up once the save dialog has been answered.
inline void generateIntoWarning(QWidget *mainWindow, const QString &fileName, SaveDialogSeen *seen,
                                WarningSeen *warning)
{
    answerSaveDialog(fileName, seen);
    answerNextDialog<QMessageBox>([warning](QMessageBox *box) {
        warning->title = box->windowTitle();
        warning->text = box->text();
        warning->informativeText = box->informativeText();
        warning->icon = box->icon();
        box->accept();
    });
    QTest::mouseClick(mainWindow->findChild<QPushButton *>(QStringLiteral("generate_pushButton")), Qt::LeftButton);
}

// Reads every entry of a written document.
inline QMap<QString, QByteArray> readDocument(const QString &fileName)
{
    QMap<QString, QByteArray> entries;
    QuaZip zip(fileName);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            entries.insert(zip.getCurrentFileName(), file.readAll());
    }
    return entries;
}

} // namespace MainWindowDriver

#endif
