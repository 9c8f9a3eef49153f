/*
 * Opens a save dialog through QtPrompt over a temporary folder holding one subfolder and one file,
 * then checks that the dialog lists them in Korean. A zero-delay timer reads the dialog's tree
 * view once it is showing. It records the four cells of each row and every column title, then
 * rejects the dialog. The assertions after saveFileName returns compare what was recorded.
 */
#include "ui/Prompt.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace dovra;

// The save dialog's file list speaks Korean: the kind of a folder and of a
// file, and the date, whatever language the file model itself would use.
TEST(FileDialog, ListsFilesInKorean)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("백업")));
    QFile file(dir.filePath(QStringLiteral("차량.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    QMap<QString, QStringList> rows;
    QString headers;
    // The zero-delay timer fires only once saveFileName has entered the modal dialog's event loop,
    // so the dialog is then the active modal widget. The captured locals stay alive because
    // saveFileName blocks until the dialog closes.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QAbstractItemModel *model = view ? view->model() : nullptr;
        // The folder is read in the background: wait for its two entries.
        for (int i = 0; i < 100 && model && model->rowCount(view->rootIndex()) < 2; ++i) {
            // The wait is bounded at 100 rounds of up to 50 ms of event processing plus a 20 ms
            // sleep, about seven seconds at most.
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        if (model) {
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c)
                headers += model->headerData(c, Qt::Horizontal).toString() + QLatin1Char('|');
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                QStringList cells;
                // Cells 0 to 3 are name, size, kind and date. Rows are keyed by name, so the
                // checks below do not depend on sort order.
                for (int c = 0; c < 4; ++c) cells << model->index(r, c, view->rootIndex()).data().toString();
                rows.insert(cells[0], cells);
            }
        }
        // Rejecting ends the modal loop; saveFileName then returns and must give an empty name.
        dialog->reject();
    });
    QtPrompt prompt;
    EXPECT_TRUE(prompt.saveFileName(QStringLiteral("엑셀 저장"), dir.filePath(QStringLiteral("새 파일.xlsx")),
                                    QStringLiteral("엑셀 파일 (*.xlsx)")).isEmpty());
    // The column titles are printed on failure to show what the dialog actually listed.
    ASSERT_TRUE(rows.contains(QStringLiteral("백업"))) << headers.toStdString();
    EXPECT_EQ(rows[QStringLiteral("백업")][2], QStringLiteral("폴더"));
    ASSERT_TRUE(rows.contains(QStringLiteral("차량.xlsx")));
    EXPECT_EQ(rows[QStringLiteral("차량.xlsx")][2], QStringLiteral("XLSX 파일"));
    const QString date = rows[QStringLiteral("차량.xlsx")][3];
    EXPECT_TRUE(date.contains(QStringLiteral("오전")) || date.contains(QStringLiteral("오후"))) << date.toStdString();
    EXPECT_TRUE(date.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))) << date.toStdString();
    // Column titles come from Qt's Korean translation.
    EXPECT_TRUE(headers.startsWith(QStringLiteral("이름|"))) << headers.toStdString();
}
