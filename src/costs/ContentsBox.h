#pragma once

#include <QPlainTextEdit>

namespace dovra {

// The repair log's contents box: three lines of about 50 bytes, 154 bytes in
// all. Text that would show beyond the third line is cut off; hard line
// breaks stay where the user typed them; a character is never split.
class ContentsBox : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kBytesPerLine = 50;
    static constexpr int kLines = 3;
    static constexpr int kMaxBytes = 154;

    explicit ContentsBox(QWidget *parent = nullptr);

    // The text as stored: lines joined with "\r\n".
    QString storedText() const;
    void setStoredText(const QString &text);
    // Adds a picked text (see appendPicked) and puts the caret at the end.
    void appendText(const QString &picked);
    // The box line the caret is on, from 0, and how many lines the box shows.
    int caretLine() const;
    int lineCount() const;

signals:
    void leaveForward();  // Enter or Down on the last line
    void leaveBackward(); // Up on the first line

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enforce();
    bool m_enforcing = false;
};

} // namespace dovra
