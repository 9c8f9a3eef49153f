/*
 * Lets the user choose the register and a spreadsheet, preview what planImport would accept and
 * refuse, and then write the accepted rows with runImport. m_plan is the state shared by the
 * steps: load fills it from the file and showPlan draws it and sets the import button. importRows
 * asks, writes, refreshes the other open screens and loads the file again. Changing the kind
 * re-plans the chosen file against the other register.
 */
#include "TFmImport.h"

#include "data/DbError.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dovra {

namespace {
constexpr int kAcceptedShown = 20; // accepted rows in the preview; refused ones are all shown
}

TFmImport::TFmImport(ScreenContext context, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmImport"));
    setWindowTitle(QStringLiteral("엑셀 가져오기"));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("CbKind"));
    m_kind->addItems({QStringLiteral("차량 등록"), QStringLiteral("거래처 등록")});
    m_path = new QLineEdit;
    m_path->setObjectName(QStringLiteral("EdFile"));
    m_path->setReadOnly(true);
    auto *choose = makeButton(QStringLiteral("BtnFile"), QStringLiteral("파일 선택(&O)"));
    m_summary = new QLabel(QStringLiteral("엑셀(.xlsx) 또는 CSV 파일을 선택하세요. 첫 줄들 가운데 목록의 제목줄(예: 차량번호, 거래처명)을 찾아 가져옵니다."));
    m_summary->setObjectName(QStringLiteral("LbSummary"));
    m_summary->setWordWrap(true);
    m_preview = new QTableWidget;
    m_preview->setObjectName(QStringLiteral("GridPreview"));
    m_preview->setAccessibleName(QStringLiteral("미리 보기"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->verticalHeader()->hide();
    m_import = makeButton(QStringLiteral("BtnImport"), QStringLiteral("가져오기(&S)"));
    m_import->setEnabled(false);
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종   료(F12)"));

    auto *top = new QHBoxLayout;
    auto *kindLabel = new QLabel(QStringLiteral("가져올 자료"));
    kindLabel->setBuddy(m_kind);
    auto *fileLabel = new QLabel(QStringLiteral("파일"));
    fileLabel->setBuddy(m_path);
    top->addWidget(kindLabel);
    top->addWidget(m_kind);
    top->addSpacing(12);
    top->addWidget(fileLabel);
    top->addWidget(m_path, 1);
    top->addWidget(choose);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_import);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_summary);
    layout->addWidget(m_preview, 1);
    layout->addLayout(bottom);

    // With no file chosen yet a change of kind does nothing; otherwise the same file is planned
    // again for the new register.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_path->text().isEmpty()) load(m_path->text());
    });
    connect(choose, &QPushButton::clicked, this, &TFmImport::chooseFile);
    connect(m_import, &QPushButton::clicked, this, &TFmImport::importRows);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    resizeWithinScreen(this, QSize(1100, 600));
    m_kind->setFocus();
}

void TFmImport::setKind(ImportKind kind)
{
    m_kind->setCurrentIndex(kind == ImportKind::Vehicles ? 0 : 1);
}

void TFmImport::chooseFile()
{
    // The file dialog opens in the folder of the last file, or in the home folder before the first
    // one.
    const QString folder = m_path->text().isEmpty() ? QDir::homePath() : QFileInfo(m_path->text()).absolutePath();
    const QString path = m_ctx.prompt.openFileName(QStringLiteral("가져올 파일"), folder,
                                                   QStringLiteral("엑셀/CSV 파일 (*.xlsx *.csv);;모든 파일 (*)"));
    // Cancelling keeps the previous path and plan unchanged.
    if (path.isEmpty()) return;
    // Back from the file dialog the cursor goes to the next step.
    if (load(path)) m_import->setFocus();
    else m_kind->setFocus();
}

bool TFmImport::load(const QString &path)
{
    m_path->setText(path);
    // Index 0 is vehicles, matching the item order and setKind.
    const ImportKind kind = m_kind->currentIndex() == 0 ? ImportKind::Vehicles : ImportKind::Clients;
    try {
        m_plan = planImport(m_ctx.dm.AdoConnR, kind, readSheetFile(path));
    } catch (const DbError &) {
        m_plan = ImportPlan();
        m_plan.kind = kind;
        m_plan.error = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.");
    }
    showPlan();
    // True only when there is at least one row the import would write.
    return m_plan.error.isEmpty() && m_plan.accepted() > 0;
}

void TFmImport::showPlan()
{
    // clear() also drops the header labels, so the columns are rebuilt from the plan each time.
    m_preview->clear();
    m_preview->setRowCount(0);
    // On an error the grid is emptied of columns too and the import button is turned off.
    if (!m_plan.error.isEmpty()) {
        m_summary->setText(m_plan.error);
        m_preview->setColumnCount(0);
        m_import->setEnabled(false);
        return;
    }
    // Columns are the sheet row, then the plan's fields in order, then the refusal; each row's
    // cells are built in the same order so they line up.
    QStringList titles{QStringLiteral("행")};
    for (const RegisterField &f : std::as_const(m_plan.fields)) titles << f.title;
    titles << QStringLiteral("가져오지 않는 이유");
    m_preview->setColumnCount(int(titles.size()));
    m_preview->setHorizontalHeaderLabels(titles);
    int acceptedShown = 0;
    for (const ImportRow &r : std::as_const(m_plan.rows)) {
        const bool refused = !r.refusal.isEmpty();
        // Rows stay in sheet order. Example: 50 accepted and 3 refused rows show the first 20
        // accepted and all 3 refused, wherever they fall.
        if (!refused && acceptedShown >= kAcceptedShown) continue;
        acceptedShown += !refused;
        const int row = m_preview->rowCount();
        m_preview->insertRow(row);
        QStringList cells{QString::number(r.sheetRow)};
        cells << r.values << r.refusal;
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (refused) item->setForeground(QColor(0xB0, 0x1C, 0x1C));
            m_preview->setItem(row, c, item);
        }
    }
    m_preview->resizeColumnsToContents();
    // Contents decide the width, plus 8 pixels of room, but no column grows past 260.
    for (int c = 0; c < m_preview->columnCount(); ++c) m_preview->setColumnWidth(c, std::min(m_preview->columnWidth(c) + 8, 260));
    const QString name = importKindName(m_plan.kind);
    QString more;
    if (m_plan.accepted() > kAcceptedShown) more += QStringLiteral(" 미리 보기에는 가져올 자료 중 처음 %1건만 보입니다.").arg(kAcceptedShown);
    if (!m_plan.unusedTitles.isEmpty()) more += QStringLiteral(" 가져오지 않는 열: ") + m_plan.unusedTitles.join(QStringLiteral(", "));
    m_summary->setText(QStringLiteral("%1 %2건을 가져올 수 있습니다. 가져오지 않을 자료: %3건 (빨간 줄, 이유는 맨 오른쪽).%4")
                           .arg(name)
                           .arg(m_plan.accepted())
                           .arg(m_plan.refused())
                           .arg(more));
    // A read-only B user still sees the preview, but the button stays off.
    m_import->setEnabled(m_plan.accepted() > 0 && !m_ctx.login.readOnlyB());
}

int TFmImport::importRows()
{
    // Checked again here because importRows can be called without the button.
    if (m_ctx.login.readOnlyB()) {
        m_ctx.prompt.message(QStringLiteral("B급 사용자는 자료를 가져올 수 없습니다."));
        return -1;
    }
    if (!m_plan.error.isEmpty() || m_plan.accepted() == 0) {
        m_ctx.prompt.message(QStringLiteral("가져올 자료가 없습니다."));
        return -1;
    }
    const QString question = m_plan.refused() > 0
                                 ? QStringLiteral("가져올 수 없는 %1건은 빼고 %2 %3건을 가져오시겠습니까?")
                                       .arg(m_plan.refused())
                                       .arg(importKindName(m_plan.kind))
                                       .arg(m_plan.accepted())
                                 : QStringLiteral("%1 %2건을 가져오시겠습니까?").arg(importKindName(m_plan.kind)).arg(m_plan.accepted());
    // The default answer is No, so Enter alone does not start the import.
    if (!m_ctx.prompt.question(question, QStringLiteral("질문"), Prompt::Button::No)) return -1;
    QString error;
    // Written through the same connection the plan was read from.
    const int written = runImport(m_ctx.dm.AdoConnR, m_plan, m_ctx.login, today(), &error);
    if (written < 0) {
        m_ctx.prompt.message(error);
        return -1;
    }
    m_ctx.prompt.message(QStringLiteral("%1 %2건을 가져왔습니다.").arg(importKindName(m_plan.kind)).arg(written));
    m_ctx.dm.CurrentScreen = QStringLiteral("IMPORT");
    if (m_ctx.refreshOpenScreens) m_ctx.refreshOpenScreens();
    // After reloading, the keys just written are registered, so those rows come back refused and
    // the button turns off unless other rows remain, which stops the same rows being imported
    // twice.
    load(m_path->text()); // what is in the database now
    return written;
}

} // namespace dovra
