/*
 * Implements the two Prompt services. QtPrompt shows modal QMessageBoxes parented to m_parent,
 * using the application's display name when no caption is given. It runs every file and folder
 * choice through Qt's non-native QFileDialog, with a proxy that rewrites the size, kind and date
 * columns in Korean. ScriptedPrompt records each call in shown together with its kind. It answers
 * questions from answers, then from defaultAnswer, and file choices from fileAnswers, then with an
 * empty string, which callers read as cancelled.
 */
#include "Prompt.h"
#include "Widgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>

namespace dovra {

namespace {
QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

// The file list of the file dialogs in Korean: Qt's file model writes the
// kind of a file in English ("Folder") and its date and size in the
// system's language, whatever the program speaks.
class KoreanFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        // These pass through unchanged: roles other than display, column 0 (the name), and source
        // models that are not a QFileSystemModel.
        if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        // isDir, size and fileInfo take the file model's own indexes, so the proxy index is mapped
        // to the source first.
        const QModelIndex source = mapToSource(index);
        const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
        switch (index.column()) {
        case 1:
            // Folders show no size. Files get the size written with Korean locale units.
            return files->isDir(source) ? QString() : korean.formattedDataSize(files->size(source));
        case 2: {
            if (files->isDir(source)) return QStringLiteral("폴더");
            const QString suffix = files->fileInfo(source).suffix();
            // For example, "report.xlsx" gives "XLSX 파일", and a file with no suffix gives "파일".
            return suffix.isEmpty() ? QStringLiteral("파일") : suffix.toUpper() + QStringLiteral(" 파일");
        }
        case 3:
            // AP prints the Korean locale's morning or afternoon marker before the hour.
            return korean.toString(files->lastModified(source), QStringLiteral("yyyy-MM-dd AP h:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own file dialog (the same on every desktop) with the Korean file list.
QString runFileDialog(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
                      QFileDialog::AcceptMode accept, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, caption, path, filter);
    // The proxy model set below takes effect only in Qt's own dialog, so the native dialog is
    // turned off.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    // In folder mode, files are hidden as well.
    if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
    // The proxy is parented to the dialog and is destroyed with it.
    dialog.setProxyModel(new KoreanFileList(&dialog));
    // Wide enough for the date column.
    resizeWithinScreen(&dialog, QSize(860, 500));
    // The window that asked gets the keyboard back when the dialog closes
    // (a desktop without a window manager would leave it with none).
    const QPointer<QWidget> asking = QApplication::activeWindow();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (asking) asking->activateWindow();
    // Cancelling gives an empty string, and value(0) also gives an empty string when nothing was
    // selected.
    return accepted ? dialog.selectedFiles().value(0) : QString();
}
} // namespace

void QtPrompt::message(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Information, captionOr(caption), text, QMessageBox::Ok, m_parent);
    box.exec();
}

void QtPrompt::warning(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Warning, captionOr(caption), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtPrompt::question(const QString &text, const QString &caption, Button defaultButton)
{
    QMessageBox box(QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, m_parent);
    // The default button only chooses which answer Enter gives.
    box.setDefaultButton(defaultButton == Button::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Esc always answers No, even when Yes is the default.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompt::saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter)
{
    return runFileDialog(m_parent, caption, suggestedPath, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

QString QtPrompt::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return runFileDialog(m_parent, caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QString QtPrompt::folderName(const QString &caption, const QString &folder)
{
    return runFileDialog(m_parent, caption, folder, QString(), QFileDialog::AcceptOpen, QFileDialog::Directory);
}

void ScriptedPrompt::message(const QString &text, const QString &caption)
{
    shown.append({QStringLiteral("message"), text, caption});
}

void ScriptedPrompt::warning(const QString &text, const QString &caption)
{
    shown.append({QStringLiteral("warning"), text, caption});
}

bool ScriptedPrompt::question(const QString &text, const QString &caption, Button defaultButton)
{
    shown.append({QStringLiteral("question"), text, caption, defaultButton});
    // For example, answers {true} with defaultAnswer false returns true to the first question and
    // false to every later one.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

QString ScriptedPrompt::saveFileName(const QString &caption, const QString &suggestedPath, const QString &)
{
    // Save records the suggested path as its text. The filter is not recorded, unlike in
    // openFileName.
    shown.append({QStringLiteral("save"), suggestedPath, caption});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedPrompt::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    // Button::Yes fills the defaultButton slot so that the filter lands in the fifth field.
    shown.append({QStringLiteral("open"), folder, caption, Button::Yes, filter});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedPrompt::folderName(const QString &caption, const QString &folder)
{
    shown.append({QStringLiteral("folder"), folder, caption});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QStringList ScriptedPrompt::texts() const
{
    QStringList t;
    // Only the texts are listed, in the order they were shown, with kinds and captions left out.
    for (const Shown &s : shown) t.append(s.text);
    return t;
}

} // namespace dovra
