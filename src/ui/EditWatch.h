#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

namespace dovra {

// Whether the user has typed, ticked or chosen in any input of a screen
// since it was last loaded: a screen with unsaved inputs is not read again
// under the user when another PC saves.
class EditWatch : public QObject {
public:
    explicit EditWatch(QWidget *screen);
    bool edited() const { return m_edited; }
    void reset() { m_edited = false; }
    // The screen holds input the user typed that is not stored (put back after a reload).
    void markEdited() { m_edited = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_edited = false;
};

// The one-line notice over a screen's top edge: "다른 PC에서 자료가 바뀌었습니다. F5: 새로 고침".
class ChangedNotice {
public:
    explicit ChangedNotice(QWidget *screen);
    void show();
    void hide();
    bool shown() const;

private:
    QPointer<QLabel> m_label;
};

// Whether a screen may read again under the user now: not while its inputs
// are being typed in or a window is open over it (then the notice shows).
bool mayReadAgain(bool edited, ChangedNotice &notice);

} // namespace dovra
