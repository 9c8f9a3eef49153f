#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dovra {

// Every message box and standard file / folder dialog of the program goes
// through this service, so that screens never talk to QMessageBox directly
// and tests can script the answers and read the exact texts.
class Prompt {
public:
    enum class Button { Yes, No };

    virtual ~Prompt() = default;

    // A plain message with an OK button.
    virtual void message(const QString &text, const QString &caption = QString()) = 0;
    virtual void warning(const QString &text, const QString &caption = QString()) = 0;
    // Yes/No; returns true for Yes. defaultButton is the preselected one.
    virtual bool question(const QString &text, const QString &caption, Button defaultButton) = 0;
    // Empty when cancelled.
    virtual QString saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter) = 0;
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString folderName(const QString &caption, const QString &folder) = 0;
};

// The real service: Qt's message boxes and dialogs, parented to a window.
class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void message(const QString &text, const QString &caption = QString()) override;
    void warning(const QString &text, const QString &caption = QString()) override;
    bool question(const QString &text, const QString &caption, Button defaultButton) override;
    QString saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString folderName(const QString &caption, const QString &folder) override;

private:
    QWidget *m_parent;
};

// A scripted service for tests and for tools without a screen: records every
// text it was shown and answers questions from a queue (then with a default).
class ScriptedPrompt : public Prompt {
public:
    struct Shown {
        QString kind; // "message", "warning", "question", "save", "open", "folder"
        QString text;
        QString caption;
        Button defaultButton = Button::Yes;
        QString filter; // a file choice's filter
    };

    QList<Shown> shown;
    QList<bool> answers;        // answers for question(), taken from the front
    bool defaultAnswer = false; // when the queue is empty
    QStringList fileAnswers;    // answers for the file and folder choices

    void message(const QString &text, const QString &caption = QString()) override;
    void warning(const QString &text, const QString &caption = QString()) override;
    bool question(const QString &text, const QString &caption, Button defaultButton) override;
    QString saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString folderName(const QString &caption, const QString &folder) override;

    QStringList texts() const;
};

// Hands texts to prompt as plain messages (for services below the screens
// that report through a callback).
inline std::function<void(const QString &)> messagesTo(Prompt &prompt)
{
    return [&prompt](const QString &text) { prompt.message(text); };
}

} // namespace dovra
