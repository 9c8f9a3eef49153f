#pragma once

#include "data/RowStamp.h"

#include <QPointer>
#include <QVariant>
#include <QVector>
#include <functional>

class QWidget;

namespace dovra {

class Prompt;

// What the inputs of a screen show: each line edit, ticked box or radio
// button, choice and memo with its value.
class InputSnapshot {
public:
    static InputSnapshot of(QWidget *screen);
    // Puts back in the screen every input whose value in typed differs from
    // loaded (the user changed it) while the screen now shows what loaded
    // showed (nobody else changed it). True when any input was put back.
    static bool keepTyped(const InputSnapshot &loaded, const InputSnapshot &typed);
    QVariant valueOf(const QWidget *input) const;

private:
    static QVariant read(const QWidget *input);
    static void write(QWidget *input, const QVariant &value);
    QVector<QPair<QPointer<QWidget>, QVariant>> m_values;
};

// The stored row a card has loaded, with what its inputs showed then: a
// modify or delete checks the stamp in its transaction (executeOnRow with
// the stamp), and when another seat changed the row meanwhile the card shows
// the stored row with the user's own typing kept where the other seat
// changed nothing.
class LoadedRow {
public:
    // After the card filled its inputs from the row.
    void loaded(QWidget *card, RowStamp stamp);
    void clear();
    const RowStamp &stamp() const { return m_stamp; }
    bool isSet() const { return m_stamp.isSet(); }
    // After a save of the card went through: the stamp follows what it wrote
    // and the inputs as they show now.
    void saved(QWidget *card, RowStamp stamp);

    // The save was refused because the row changed elsewhere: lets reload
    // fill the card from the stored row (reload calls loaded() again, or
    // clear() when the row is gone), puts back what the user had typed where
    // the stored row kept what was loaded, then tells the user. True when
    // some typing was put back (the card then holds unsaved input).
    bool showChanged(QWidget *card, Prompt &prompt, const std::function<void()> &reload);

private:
    RowStamp m_stamp;
    InputSnapshot m_shown;
};

} // namespace dovra
