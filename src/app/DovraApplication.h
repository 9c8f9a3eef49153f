#pragma once

#include <QApplication>

namespace dovra {

class Prompt;

// The application object. An error that escapes a screen's handler is shown
// as a message instead of ending the program: the user's data is in the
// database, and the screen can be used again.
class DovraApplication : public QApplication {
public:
    DovraApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    void setPrompt(Prompt *prompt) { m_prompt = prompt; }
    bool notify(QObject *receiver, QEvent *event) override;

    static QString unexpectedErrorMessage() { return QStringLiteral("처리 중 오류가 발생하였습니다. 다시 시도해 주세요."); }

private:
    void report(const QString &detail);
    Prompt *m_prompt = nullptr;
    bool m_reporting = false;
};

} // namespace dovra
