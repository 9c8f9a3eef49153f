/*
 * A three-line plain text box that holds its text to byte limits: every textChanged runs enforce,
 * which replaces the text with fitBox's fitted version, and keyPressEvent turns Enter, Up and Down
 * at the box's edges into leaveForward and leaveBackward so the screen can move focus. storedText
 * and setStoredText convert between the box's "\n" and the stored "\r\n".
 */
#include "ContentsBox.h"

#include "data/ByteText.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextBlock>

namespace dovra {

ContentsBox::ContentsBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // About fifty bytes a line on screen; the byte rule below keeps the limits.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics m(font());
    // Height for exactly three text lines plus frame and margin, width for fifty '0' digits, so
    // the wrapped lines land near the fifty-byte rule.
    setFixedHeight(m.lineSpacing() * kLines + 2 * frameWidth() + 8);
    setFixedWidth(m.horizontalAdvance(QString(kBytesPerLine, QLatin1Char('0'))) + 2 * frameWidth() + 16);
    connect(this, &QPlainTextEdit::textChanged, this, &ContentsBox::enforce);
}

QString ContentsBox::storedText() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void ContentsBox::setStoredText(const QString &text)
{
    QString t = text;
    // Dropping every '\r' turns stored "a\r\nb" into "a\nb"; storedText turns it back.
    t.remove(QLatin1Char('\r'));
    setPlainText(t);
}

void ContentsBox::appendText(const QString &picked)
{
    setPlainText(appendPicked(toPlainText(), picked, kBytesPerLine, kLines, kMaxBytes));
    moveCursor(QTextCursor::End);
}

int ContentsBox::caretLine() const
{
    const QString before = toPlainText().left(textCursor().position());
    return int(boxLines(before, kBytesPerLine).size()) - 1;
}

int ContentsBox::lineCount() const
{
    return int(boxLines(toPlainText(), kBytesPerLine).size());
}

// Whatever falls beyond the third line or the byte limit is cut off; the
// user's own line breaks stay as typed.
void ContentsBox::enforce()
{
    // setPlainText below emits textChanged again; the flag stops that inner call, and the early
    // return on an unchanged text ends the loop otherwise.
    if (m_enforcing) return;
    const QString text = toPlainText();
    const QString fitted = fitBox(text, kBytesPerLine, kLines, kMaxBytes);
    if (fitted == text) return;
    m_enforcing = true;
    const int position = textCursor().position();
    setPlainText(fitted);
    QTextCursor c = textCursor();
    // The caret goes back to its old offset, clamped to the fitted text's length.
    c.setPosition(std::min(position, int(fitted.size())));
    setTextCursor(c);
    m_enforcing = false;
}

void ContentsBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only plain or keypad keys get the edge handling; with Shift, Ctrl or Alt every key goes
    // straight to QPlainTextEdit.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        const int line = caretLine(), lines = lineCount();
        if (enter) {
            // Enter on the third line leaves; on an earlier line it adds a break only while fewer
            // than three lines show, and otherwise just moves down.
            if (line >= kLines - 1) {
                emit leaveForward();
            } else if (lines < kLines) {
                insertPlainText(QStringLiteral("\n"));
            } else {
                moveCursor(QTextCursor::Down);
            }
            return;
        }
        if (event->key() == Qt::Key_Down && line >= lines - 1) {
            emit leaveForward();
            return;
        }
        if (event->key() == Qt::Key_Up && line <= 0) {
            emit leaveBackward();
            return;
        }
        // The last line full: only Backspace (and the keys above) still act there.
        if (line == kLines - 1 && !event->text().isEmpty() && event->key() != Qt::Key_Backspace) {
            const QStringList shown = boxLines(toPlainText(), kBytesPerLine);
            // The key is swallowed only when the third shown line already holds 50 bytes or more.
            if (textBytes(shown.value(kLines - 1)) >= kBytesPerLine) return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace dovra
