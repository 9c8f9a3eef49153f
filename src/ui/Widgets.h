#pragma once

#include <QLabel>
#include <QPushButton>

namespace dovra {

// A screen button: named for tests and tools, never the dialog's default
// button (Enter belongs to the inputs' own flow).
inline QPushButton *makeButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A right-aligned label that names its input (and so gives it its accessible name).
inline QLabel *makeLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace dovra
