#pragma once

#include "RegisterImport.h"
#include "services/ScreenContext.h"
#include "ui/F12Dialog.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dovra {

// Vehicles or clients from a spreadsheet: choose the file, look at what
// would come in and what would not (and why), then bring in the rest.
class TFmImport : public F12Dialog {
    Q_OBJECT
public:
    explicit TFmImport(ScreenContext context, QWidget *parent = nullptr);

    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void setKind(ImportKind kind);
    void chooseFile();
    // Reads the file and shows the preview; false when nothing can be imported.
    bool load(const QString &path);
    // Asks, then writes the accepted rows; the number written (-1: none, refused or failed).
    int importRows();
    const ImportPlan &plan() const { return m_plan; }
    QTableWidget *preview() const { return m_preview; }

private:
    void showPlan();
    ScreenContext m_ctx;
    QComboBox *m_kind;
    QLineEdit *m_path;
    QLabel *m_summary;
    QTableWidget *m_preview;
    QPushButton *m_import;
    ImportPlan m_plan;
};

} // namespace dovra
