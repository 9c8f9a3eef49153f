/*
 * Tracks whether the user has touched a screen's inputs, and shows a notice that the data changed
 * elsewhere. EditWatch hooks each input present when it is built. Line-edit typing, key presses in
 * plain-text edits, choices in editable combo boxes and clicks on checkable buttons all set one
 * flag. The screen reads that flag and resets it after each load. mayReadAgain combines the flag
 * with whether a modal window is open, and decides between reading again and showing the
 * ChangedNotice label.
 */
#include "EditWatch.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dovra {

EditWatch::EditWatch(QWidget *screen)
    : QObject(screen)
{
    // Only children that exist now are watched; textEdited fires for the user's typing and not for
    // setText, so loading a row does not set the flag.
    for (QLineEdit *e : screen->findChildren<QLineEdit *>()) {
        // A combo box's own line edit is skipped; an editable combo is watched through activated
        // below.
        if (qobject_cast<QComboBox *>(e->parentWidget())) continue;
        connect(e, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    }
    for (QPlainTextEdit *e : screen->findChildren<QPlainTextEdit *>()) e->installEventFilter(this);
    for (QComboBox *c : screen->findChildren<QComboBox *>())
        if (c->isEditable()) connect(c, &QComboBox::activated, this, [this] { m_edited = true; });
    for (QAbstractButton *b : screen->findChildren<QAbstractButton *>())
        if (b->isCheckable()) connect(b, &QAbstractButton::clicked, this, [this] { m_edited = true; });
}

bool EditWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys that produce text, plus Backspace and Delete, count as editing; arrows and other
        // movement keys do not.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) m_edited = true;
    } else if (event->type() == QEvent::InputMethod) {
        m_edited = true;
    }
    // The event is always passed on, so watching never stops the typing itself.
    return QObject::eventFilter(watched, event);
}

ChangedNotice::ChangedNotice(QWidget *screen)
{
    m_label = new QLabel(QStringLiteral("다른 PC에서 자료가 바뀌었습니다. F5: 새로 고침"), screen);
    m_label->setObjectName(QStringLiteral("LbChangedElsewhere"));
    m_label->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; border: 1px solid #c9b458; padding: 3px 10px; }"));
    m_label->adjustSize();
    m_label->hide();
}

void ChangedNotice::show()
{
    if (!m_label) return;
    QWidget *screen = m_label->parentWidget();
    // A line of its own above the screen's contents, so it covers none of
    // the screen's buttons; floating over the top right corner only on a
    // screen without a column layout.
    auto *column = qobject_cast<QBoxLayout *>(screen->layout());
    if (column && column->direction() == QBoxLayout::TopToBottom) {
        // The label is inserted at the top once; later calls only show it again.
        if (column->indexOf(m_label) < 0) column->insertWidget(0, m_label);
    } else {
        m_label->adjustSize();
        // The label sits 12 pixels from the right edge and 4 from the top, or at x 0 when the
        // screen is narrower than the label.
        m_label->move(std::max(0, screen->width() - m_label->width() - 12), 4);
        m_label->raise();
    }
    m_label->show();
}

void ChangedNotice::hide()
{
    if (m_label) m_label->hide();
}

bool mayReadAgain(bool edited, ChangedNotice &notice)
{
    // With no edits and no modal window the screen may read again; otherwise the notice shows and
    // stays until hidden.
    if (!edited && !QApplication::activeModalWidget()) return true;
    notice.show();
    return false;
}

bool ChangedNotice::shown() const
{
    return m_label && !m_label->isHidden();
}

} // namespace dovra
