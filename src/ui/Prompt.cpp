#include "Prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace dovra {

namespace {
QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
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
    box.setDefaultButton(defaultButton == Button::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompt::saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, suggestedPath, filter);
}

QString QtPrompt::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, folder, filter);
}

QString QtPrompt::folderName(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(m_parent, caption, folder);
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
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

QString ScriptedPrompt::saveFileName(const QString &caption, const QString &suggestedPath, const QString &)
{
    shown.append({QStringLiteral("save"), suggestedPath, caption});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedPrompt::openFileName(const QString &caption, const QString &folder, const QString &)
{
    shown.append({QStringLiteral("open"), folder, caption});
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
    for (const Shown &s : shown) t.append(s.text);
    return t;
}

} // namespace dovra
