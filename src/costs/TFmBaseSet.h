#pragma once

#include "services/ScreenContext.h"

#include <QWidget>

namespace dovra {

class CodeListPanel;

// "수리 내용 등록": the standard repair texts the repair log offers.
class TFmBaseSet : public QWidget {
    Q_OBJECT
public:
    explicit TFmBaseSet(ScreenContext context, QWidget *parent = nullptr);
    CodeListPanel *texts() const { return m_panel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenContext m_ctx;
    CodeListPanel *m_panel;
};

} // namespace dovra
