#pragma once

#include "ui/F12Dialog.h"

namespace dovra {

// One picture at its natural size in a scrolling area, with its size in pixels.
class TFmImage : public F12Dialog {
    Q_OBJECT
public:
    TFmImage(const QString &file, QWidget *parent = nullptr);
    bool loaded() const { return m_loaded; }


private:
    bool m_loaded = false;
};

} // namespace dovra
