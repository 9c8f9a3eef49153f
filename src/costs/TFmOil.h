#pragma once

#include "services/ScreenContext.h"
#include "ui/F12Dialog.h"

namespace dovra {

class CodeListPanel;

// Repair shops, filling stations and fuel kinds with their unit price.
class TFmOil : public F12Dialog {
    Q_OBJECT
public:
    explicit TFmOil(ScreenContext context, QWidget *parent = nullptr);

    CodeListPanel *repairShops() const { return m_shops; }
    CodeListPanel *stations() const { return m_stations; }
    CodeListPanel *fuels() const { return m_fuels; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ScreenContext m_ctx;
    CodeListPanel *m_shops, *m_stations, *m_fuels;
    bool m_centred = false;
};

} // namespace dovra
