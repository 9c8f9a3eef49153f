#pragma once

#include "services/ScreenContext.h"
#include "ui/F12Dialog.h"

namespace dovra {

class CodeListPanel;

// "경비 항목 등록": the expense items. Closing it refills an open expense
// log's item box.
class TFmCarFeeList : public F12Dialog {
    Q_OBJECT
public:
    explicit TFmCarFeeList(ScreenContext context, QWidget *parent = nullptr);
    CodeListPanel *items() const { return m_panel; }

    void done(int result) override;

private:
    ScreenContext m_ctx;
    CodeListPanel *m_panel;
};

} // namespace dovra
