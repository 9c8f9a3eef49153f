/*
 * Puts the availability board on screen and acts on it. BoardModel holds one BoardData and serves
 * its cells as colours, tool tips and the first contract's index. BoardView paints those colours
 * through a lean delegate, then draws the client names and workshop spans over runs of cells
 * itself. TFmBoard keeps the filters and period, rebuilds the model through readBoard on each
 * search while keeping the cursor's vehicle and day, and turns Enter or a double click into
 * opening a contract or starting a new one for the selected free days. TFmFreeCars reads a board
 * for its own period and lists the in-use vehicles free on every day of it.
 */
#include "TFmBoard.h"

#include "rentals/TFmCarRent.h"
#include "rentals/TFmCarRentEdit.h"
#include "data/DbError.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "reports/SheetExport.h"
#include "services/Settings.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace dovra {

namespace {

// Shown whenever a read throws DbError, both in the board window and in the free-vehicle dialog.
const QString kNetwork = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 검색하세요.");

QString weekday(const QDate &d)
{
    static const QString names[] = {QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"), QStringLiteral("목"),
                                    QStringLiteral("금"), QStringLiteral("토"), QStringLiteral("일")};
    return names[d.dayOfWeek() - 1];
}

// A contract as its client and its own full days, which may reach past the period; finished is
// checked first, so a finished contract is never also called overdue.
QString barText(const BoardBar &b)
{
    QString t = (b.client.isEmpty() ? QStringLiteral("(거래처 없음)") : b.client) + QStringLiteral(" ") + b.start.toString(Qt::ISODate) +
                QStringLiteral(" ~ ") + b.end.toString(Qt::ISODate);
    if (b.finished) t += QStringLiteral(" (계약완료)");
    else if (b.overdue) t += QStringLiteral(" (종료일 지남)");
    return t;
}

const QColor kRented(0x9c, 0xc3, 0xe6);
const QColor kFinished(0xc9, 0xd9, 0xc4);
const QColor kOverdue(0xf3, 0xb2, 0x6b);
const QColor kClash(0xe0, 0x50, 0x50);
const QColor kWorkshop(0xb4, 0xb4, 0xb4);
const QColor kWeekend(0xee, 0xee, 0xee);
const QColor kToday(0xff, 0xf2, 0xb8);

// A day cell is its colour, the selection over it and the focus frame: the
// names across the bars are drawn by the view in runs. Painting only that
// (not the full item with text, icon and check of the stock delegate)
// keeps a screenful of a large board quick.
class BoardCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // An invalid background (a plain weekday) leaves the view's own background untouched.
        const QVariant colour = index.data(Qt::BackgroundRole);
        if (colour.isValid()) p->fillRect(option.rect, colour.value<QColor>());
        // Today stays marked under a bar too: its column's edges in today's colour.
        if (index.data(BoardModel::TodayRole).toBool() && colour.value<QColor>() != kToday) {
            // Strips 3 pixels wide on both sides of the cell, drawn only where a contract, clash
            // or workshop colour has replaced today's.
            const QColor edge(0xe0, 0xa0, 0x00);
            p->fillRect(QRect(option.rect.left(), option.rect.top(), 3, option.rect.height()), edge);
            p->fillRect(QRect(option.rect.right() - 2, option.rect.top(), 3, option.rect.height()), edge);
        }
        // The selection is a translucent wash (alpha 110), so the cell's own colour still shows
        // through it.
        if (option.state & QStyle::State_Selected) {
            QColor over = option.palette.color(QPalette::Highlight);
            over.setAlpha(110);
            p->fillRect(option.rect, over);
        }
        if (option.state & QStyle::State_HasFocus) {
            // save and restore keep the focus pen from reaching later painting done with the same
            // painter.
            p->save();
            p->setPen(QPen(option.palette.color(QPalette::Highlight).darker(140), 2));
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
            p->restore();
        }
    }
};

} // namespace

// ---------------------------------------------------------------- model

void BoardModel::setBoard(BoardData board, const QDate &today)
{
    // A full reset, because both dimensions change with each board; views lose their current
    // index, which TFmBoard::search puts back afterwards.
    beginResetModel();
    m_board = std::move(board);
    m_today = today;
    endResetModel();
}

int BoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_board.vehicles.size());
}

int BoardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_board.days();
}

// Feeds tool tips and accessible text: vehicle, day, then every contract on the day from barsOn,
// so more than two overlapping contracts all appear, then the workshop and free marks.
QString BoardModel::cellText(int vehicle, int day) const
{
    const BoardVehicle &v = m_board.vehicles[vehicle];
    const QDate d = m_board.from.addDays(day);
    QStringList parts{v.carNo + (v.name.isEmpty() ? QString() : QStringLiteral(" ") + v.name),
                      d.toString(Qt::ISODate) + QStringLiteral(" (") + weekday(d) + QLatin1Char(')')};
    const BoardCell &c = m_board.cells[vehicle][day];
    const QList<const BoardBar *> bars = m_board.barsOn(vehicle, day);
    if (bars.size() > 1) parts << QStringLiteral("겹침");
    for (const BoardBar *b : bars) parts << barText(*b);
    if (c.workshop) parts << QStringLiteral("정비");
    if (c.free()) parts << QStringLiteral("비어 있음");
    return parts.join(QStringLiteral(", "));
}

QVariant BoardModel::data(const QModelIndex &index, int role) const
{
    // Any index outside the current board yields an empty value rather than reading past the
    // cells.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const BoardCell &c = m_board.cells[index.row()][index.column()];
    switch (role) {
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return cellText(index.row(), index.column());
    // Precedence: clash, then a contract (finished before overdue), then workshop, then today,
    // then weekend; a plain weekday gets no colour.
    case Qt::BackgroundRole: {
        if (c.clash()) return kClash;
        if (c.rented()) {
            const BoardBar &b = m_board.bars[c.bar];
            return b.finished ? kFinished : b.overdue ? kOverdue : kRented;
        }
        if (c.workshop) return kWorkshop;
        const QDate d = m_board.from.addDays(index.column());
        if (d == m_today) return kToday;
        if (d.dayOfWeek() >= 6) return kWeekend;
        return {};
    }
    case Qt::UserRole: // the first contract's index, -1 when none
        return c.bar;
    // Lets the delegate mark today's column even where a contract's colour hides today's
    // background.
    case BoardModel::TodayRole:
        return m_board.from.addDays(index.column()) == m_today;
    default:
        return {};
    }
}

QVariant BoardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return {};
        const QDate d = m_board.from.addDays(section);
        // Two lines, the day number over the weekday, to fit the narrow day columns.
        if (role == Qt::DisplayRole) return QString::number(d.day()) + QLatin1Char('\n') + weekday(d);
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) return d.toString(Qt::ISODate) + QStringLiteral(" (") + weekday(d) + QLatin1Char(')');
        // dayOfWeek 7 is Sunday in red and 6 Saturday in blue; other days keep the header's
        // default colour.
        if (role == Qt::ForegroundRole) return d.dayOfWeek() == 7 ? QColor(Qt::red) : d.dayOfWeek() == 6 ? QColor(Qt::blue) : QVariant();
        // Today in bold on its own colour (an underline ran through the
        // second line of the two-line day name: "일" read "힐").
        if (role == Qt::FontRole && d == m_today) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole && d == m_today) return kToday;
        return {};
    }
    // Vertical header: one row per vehicle, its number followed by name and load when present.
    if (section < 0 || section >= rowCount()) return {};
    const BoardVehicle &v = m_board.vehicles[section];
    if (role == Qt::DisplayRole) {
        QString t = v.carNo;
        if (!v.name.isEmpty()) t += QStringLiteral("  ") + v.name;
        if (!v.load.isEmpty()) t += QStringLiteral(" · ") + v.load;
        return t;
    }
    // Vehicles not in use appear only with the in-use filter off, and are greyed then.
    if (role == Qt::ForegroundRole && !v.inUse) return QColor(Qt::gray);
    return {};
}

// ---------------------------------------------------------------- view

BoardView::BoardView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("BoardView"));
    // ContiguousSelection lets Shift+arrows or a drag pick one rectangle of days, which
    // openCurrent and findFreeVehicles read as a period.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Parented to the view, so it is deleted with it.
    setItemDelegate(new BoardCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setMinimumSectionSize(22);
    // Fixed sizes stop the user from resizing the day columns and vehicle rows.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
}

void BoardView::paintEvent(QPaintEvent *event)
{
    // The base class paints the cells first, so the text drawn below lies over their colours. Only
    // visible rows and columns are walked and runs are cut at the visible edge, so a bar scrolled
    // partly out shows its name again from the first visible day.
    QTableView::paintEvent(event);
    auto *board = qobject_cast<BoardModel *>(model());
    if (!board || board->rowCount() == 0) return;
    // The names across the bars and the "정비" spans, over the cells' colours.
    QPainter p(viewport());
    p.setPen(Qt::black);
    const QRect area = viewport()->rect();
    // rowAt gives -1 below the last row, so the last row is taken then; columnAt is handled the
    // same way for the right edge.
    const int firstRow = std::max(0, rowAt(area.top())), lastRow = rowAt(area.bottom()) < 0 ? board->rowCount() - 1 : rowAt(area.bottom());
    const int firstCol = std::max(0, columnAt(area.left())),
              lastCol = columnAt(area.right()) < 0 ? board->columnCount() - 1 : columnAt(area.right());
    const BoardData &b = board->board();
    for (int r = firstRow; r <= lastRow; ++r) {
        int c = firstCol;
        while (c <= lastCol) {
            const BoardCell &cell = b.cells[r][c];
            if (cell.free()) {
                ++c;
                continue;
            }
            // The run of cells with the same content.
            // A bar runs on through workshop days (marked below); a workshop span alone is its own run.
            int end = c;
            while (end + 1 <= lastCol && b.cells[r][end + 1].bar == cell.bar && b.cells[r][end + 1].other == cell.other &&
                   (cell.rented() || b.cells[r][end + 1].workshop == cell.workshop))
                ++end;
            // Workshop days under a contract get a darker strip 4 pixels high along the cell's
            // bottom, since the run's colour and text belong to the contract.
            if (cell.rented())
                for (int w = c; w <= end; ++w)
                    if (b.cells[r][w].workshop) {
                        const QRect day = visualRect(board->index(r, w));
                        p.fillRect(QRect(day.left() + 1, day.bottom() - 4, day.width() - 2, 4), kWorkshop.darker(130));
                    }
            // The run's rectangle spans its first to last cell, inset 3 pixels left and 2 right,
            // and the text is elided to that width.
            const QRect run = visualRect(board->index(r, c)).united(visualRect(board->index(r, end))).adjusted(3, 0, -2, 0);
            QString text;
            // Same precedence as boardCellText, but a contract with an empty client stays blank
            // here instead of getting a placeholder.
            if (cell.clash()) text = QStringLiteral("겹침 ") + b.bars[cell.bar].client + QStringLiteral(" / ") + b.bars[cell.other].client;
            else if (cell.rented()) text = b.bars[cell.bar].client;
            else text = QStringLiteral("정비");
            p.drawText(run, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text, Qt::ElideRight, run.width()));
            c = end + 1;
        }
    }
}

void BoardView::keyPressEvent(QKeyEvent *event)
{
    // Enter and Return never reach QTableView; they emit chosen so the window acts on the current
    // cell.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit chosen();
        return;
    }
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F12) {
        event->ignore(); // the window's keys
        return;
    }
    QTableView::keyPressEvent(event);
}

void BoardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Only a double click on a cell emits chosen; one on empty space below the rows does nothing
    // more.
    if (indexAt(event->position().toPoint()).isValid()) emit chosen();
}

// ---------------------------------------------------------------- free vehicles

TFmFreeCars::TFmFreeCars(ScreenContext &ctx, const QDate &from, const QDate &to, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    // The dates arrive from the board's selection and can be changed by the user before searching.
    setObjectName(QStringLiteral("TFmFreeCars"));
    setWindowTitle(QStringLiteral("빈 차량 찾기"));
    DeFrom = new DateEdit;
    DeFrom->setObjectName(QStringLiteral("DeFrom"));
    DeFrom->setAccessibleName(QStringLiteral("시작일"));
    DeFrom->setDateText(from.toString(Qt::ISODate));
    DeTo = new DateEdit;
    DeTo->setObjectName(QStringLiteral("DeTo"));
    DeTo->setAccessibleName(QStringLiteral("종료일"));
    DeTo->setDateText(to.toString(Qt::ISODate));
    EdText = new QLineEdit;
    EdText->setObjectName(QStringLiteral("EdText"));
    auto *find = makeButton(QStringLiteral("BtnFind"), QStringLiteral("찾기(F2)"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("닫기(F12)"));
    connect(find, &QPushButton::clicked, this, &TFmFreeCars::search);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *top = new QHBoxLayout;
    auto *periodLabel = new QLabel(QStringLiteral("기간"));
    periodLabel->setBuddy(DeFrom);
    top->addWidget(periodLabel);
    top->addWidget(DeFrom);
    top->addWidget(new QLabel(QStringLiteral("∼")));
    top->addWidget(DeTo);
    top->addSpacing(12);
    top->addWidget(makeLabel(QStringLiteral("차량번호/차명"), EdText));
    top->addWidget(EdText, 1);
    top->addWidget(find);
    top->addWidget(close);
    m_model = new RowsModel(this);
    m_model->setColumns({{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
                         {QStringLiteral("CARNAME"), QStringLiteral("차  명"), {}},
                         {QStringLiteral("LOAD"), QStringLiteral("적  재"), {}},
                         {QStringLiteral("WORKSPOT"), QStringLiteral("근무지"), {}}});
    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("GridFree"));
    m_grid->setModel(m_model);
    // Grid rows map to m_found by position, because search fills the rows in m_found's order; rows
    // out of range are ignored.
    connect(m_grid, &DataGrid::rowChosen, this, [this](int row) {
        if (row < 0 || row >= m_found.size()) return;
        // The chosen vehicle is kept for the caller to read after the dialog closes.
        chosen = m_found[row];
        accept();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키 (임대 등록으로)")));
    layout->addWidget(m_grid, 1);
    // Hidden until a search finds vehicles in doubt.
    m_doubtful = new QLabel;
    m_doubtful->setObjectName(QStringLiteral("LbDoubtful"));
    m_doubtful->setWordWrap(true);
    m_doubtful->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_doubtful->hide();
    layout->addWidget(m_doubtful);
    resize(720, 460);
    auto *nav = new KeyNav(this);
    nav->setChain({DeFrom, DeTo, EdText});
    // Enter in the text field runs the search.
    nav->onEnter(EdText, [this] { search(); return true; });
    DeFrom->setFocus();
}

QDate TFmFreeCars::from() const
{
    return DeFrom->date();
}

QDate TFmFreeCars::to() const
{
    return DeTo->date();
}

int TFmFreeCars::rowCount() const
{
    return m_model->rowCount();
}

// Same checks as the board's search: both dates valid, in order, and at most kBoardMaxDays days
// inclusive. Example: 2024-01-01 to 2024-04-01 is 92 days and passes; one day more is refused.
bool TFmFreeCars::search()
{
    if (!DeFrom->hasValidDate() || !DeTo->hasValidDate()) {
        m_ctx.prompt.message(QStringLiteral("기간을 바르게 입력하세요"));
        DeFrom->setFocus();
        return false;
    }
    if (DeTo->date() < DeFrom->date()) {
        m_ctx.prompt.message(QStringLiteral("앞의 날짜가 뒤의 날짜보다 큽니다."));
        return false;
    }
    if (DeFrom->date().daysTo(DeTo->date()) + 1 > kBoardMaxDays) {
        m_ctx.prompt.message(QStringLiteral("기간은 %1일까지 찾을 수 있습니다.").arg(kBoardMaxDays));
        return false;
    }
    QStringList doubtful;
    try {
        BoardFilter filter;
        filter.text = EdText->text();
        // Only vehicles in use can be offered, whatever the board window's checkbox shows; no
        // work-place filter is applied.
        filter.inUseOnly = true;
        // Today comes from the clock here; it only sets the overdue flag, which freeness does not
        // look at.
        const BoardData board = readBoard(m_ctx.dm.AdoConnR, m_ctx.login, DeFrom->date(), DeTo->date(), QDate::currentDate(), filter,
                                          Settings::carManage(m_ctx.dm));
        // Both reads are inside the try: if either throws, m_found and the grid keep the previous
        // search.
        doubtful = doubtfulVehicles(m_ctx.dm.AdoConnR, board);
        m_found = freeVehicles(board, doubtful);
    } catch (const DbError &) {
        m_ctx.prompt.message(kNetwork);
        return false;
    }
    DbRows rows(QStringList{QStringLiteral("CARNO"), QStringLiteral("CARNAME"), QStringLiteral("LOAD"), QStringLiteral("WORKSPOT")});
    for (const BoardVehicle &v : std::as_const(m_found)) rows.appendRow({v.carNo, v.name, v.load, v.workSpot});
    m_model->setRows(rows);
    // The doubtful vehicles are named beside the result, since they are left out even though they
    // may be free.
    m_doubtful->setText(QStringLiteral("확인 필요 (임대 기간을 읽을 수 없는 계약이 있는 차량): ") + doubtful.join(QStringLiteral(", ")));
    m_doubtful->setVisible(!doubtful.isEmpty());
    // No free vehicle still counts as a successful search: the grid is emptied, a message shown
    // and true returned.
    if (m_found.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("그 기간에 비어 있는 차량이 없습니다."));
        return true;
    }
    m_grid->setCurrentRowIndex(0);
    m_grid->setFocus();
    return true;
}

// F2 and F12 mirror the find and close buttons; other keys go to QDialog's own handling.
void TFmFreeCars::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        search();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- window

TFmBoard::TFmBoard(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBoard"));
    // A list window: it opens filling the frame (the days want the width).
    setProperty("openMaximised", true);
    setWindowTitle(QStringLiteral("배차 현황"));
    // The modal runs and the new-contract step are held in callable members, so the window's flow
    // goes through them instead of calling exec or the rent screen directly.
    runCard = [](TFmCarRentEdit &card) { card.exec(); };
    runFreeCars = [](TFmFreeCars &dialog) { dialog.exec(); };
    newContract = [this](const BoardVehicle &v, const QDate &from, const QDate &to) {
        // Without a way to open and find screens the request is dropped silently.
        if (!m_ctx.openScreen || !m_ctx.findScreen) return;
        m_ctx.openScreen(QStringLiteral("TFmCarRent"));
        // startNew receives the vehicle and period only if the opened screen is found as a
        // TFmCarRent.
        if (auto *rent = qobject_cast<TFmCarRent *>(m_ctx.findScreen(QStringLiteral("TFmCarRent")))) rent->startNew(v.carNo, v.name, from, to);
    };

    EdText = new QLineEdit;
    EdText->setObjectName(QStringLiteral("EdText"));
    EdText->setMinimumWidth(110);
    CbInUse = new QCheckBox(QStringLiteral("사용중인 차량만"));
    CbInUse->setObjectName(QStringLiteral("CbInUse"));
    // Checked at start, so the first board lists vehicles in use only.
    CbInUse->setChecked(true);
    CbWorkSpot = new QComboBox;
    CbWorkSpot->setObjectName(QStringLiteral("CbWorkSpot"));
    // Index 0 stands for all work places; search passes the text of later items only.
    CbWorkSpot->addItem(QStringLiteral("전체"));
    try {
        // A failed read leaves only that first item, and the board still works without a
        // work-place filter.
        CbWorkSpot->addItems(boardWorkSpots(m_ctx.dm.AdoConnR, m_ctx.login));
    } catch (const DbError &) {
    }
    DeFrom = new DateEdit;
    DeFrom->setObjectName(QStringLiteral("DeFrom"));
    DeFrom->setAccessibleName(QStringLiteral("시작일"));
    DeTo = new DateEdit;
    DeTo->setObjectName(QStringLiteral("DeTo"));
    DeTo->setAccessibleName(QStringLiteral("종료일"));
    auto *previous = makeButton(QStringLiteral("BtnPrevMonth"), QStringLiteral("◀ 이전 달"));
    auto *next = makeButton(QStringLiteral("BtnNextMonth"), QStringLiteral("다음 달 ▶"));
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검 색(F2)"));
    auto *free = makeButton(QStringLiteral("BtnFree"), QStringLiteral("빈 차량 찾기(&R)"));
    auto *print = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    auto *excel = makeButton(QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환(&X)"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(print, &QPushButton::clicked, this, &TFmBoard::print);
    connect(excel, &QPushButton::clicked, this, &TFmBoard::exportSheet);
    connect(previous, &QPushButton::clicked, this, [this] { shiftMonth(-1); });
    connect(next, &QPushButton::clicked, this, [this] { shiftMonth(1); });
    connect(searchButton, &QPushButton::clicked, this, &TFmBoard::search);
    connect(free, &QPushButton::clicked, this, &TFmBoard::findFreeVehicles);
    connect(close, &QPushButton::clicked, this, [this] { closeScreen(this); });
    // These connects follow the filling of the combo, so filling it does not start a search before
    // the date fields exist.
    connect(CbInUse, &QCheckBox::toggled, this, &TFmBoard::search);
    connect(CbWorkSpot, &QComboBox::currentIndexChanged, this, &TFmBoard::search);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(makeLabel(QStringLiteral("차량번호/차명"), EdText));
    row1->addWidget(EdText, 1);
    row1->addWidget(CbInUse);
    row1->addWidget(makeLabel(QStringLiteral("근무지"), CbWorkSpot));
    row1->addWidget(CbWorkSpot);
    row1->addSpacing(12);
    auto *periodLabel = new QLabel(QStringLiteral("기간"));
    periodLabel->setBuddy(DeFrom);
    row1->addWidget(periodLabel);
    row1->addWidget(DeFrom);
    row1->addWidget(new QLabel(QStringLiteral("∼")));
    row1->addWidget(DeTo);
    row1->addWidget(previous);
    row1->addWidget(next);
    row1->addWidget(searchButton);
    row1->addStretch();
    row1->addWidget(close);

    // The legend uses the same colour constants as BoardModel, so labels match the cells.
    auto legend = [](const QColor &c, const QString &text) {
        auto *l = new QLabel(text);
        l->setStyleSheet(QStringLiteral("QLabel { background: %1; padding: 2px 8px; border: 1px solid #999; }").arg(c.name()));
        return l;
    };
    auto *row2 = new QHBoxLayout;
    for (auto *l : {legend(kRented, QStringLiteral("임대 중")), legend(kFinished, QStringLiteral("계약완료")), legend(kOverdue, QStringLiteral("종료일 지남")),
                    legend(kClash, QStringLiteral("겹침")), legend(kWorkshop, QStringLiteral("정비")), legend(kToday, QStringLiteral("오늘"))})
        row2->addWidget(l);
    row2->addStretch();
    row2->addWidget(free);
    row2->addWidget(print);
    row2->addWidget(excel);
    auto *row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(QStringLiteral("막대에서 Enter·더블클릭: 계약 열기 / 빈 날(Shift+화살표로 기간 선택)에서: 임대 등록")));
    row3->addStretch();
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("LbStatus"));
    row3->addWidget(m_status);

    m_model = new BoardModel(this);
    m_view = new BoardView;
    m_view->setModel(m_model);
    // Enter or a double click on the board opens the current cell's contract or starts a new one.
    connect(m_view, &BoardView::chosen, this, &TFmBoard::openCurrent);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);
    layout->addWidget(m_view, 1);
    resize(1300, 640);

    auto *nav = new KeyNav(this);
    nav->setChain({EdText, DeFrom, DeTo});
    // Enter in the text field or the end date runs the search.
    nav->onEnter(EdText, [this] { search(); return true; });
    nav->onEnter(DeTo, [this] { search(); return true; });

    // Single shot and restarted on each change, so a burst of table changes within 400 ms ends in
    // one search.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(400);
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        // A save waiting for its lost commit holds the connection: a moment later.
        if (m_ctx.dm.AdoConnR.held()) {
            m_refresh.start();
            return;
        }
        // A hidden window does not read; a later change or search brings it up to date.
        if (isVisible()) search();
    });

    // The window opens on the current month, first to last day: for today 2024-02-15 that is
    // 2024-02-01 to 2024-02-29.
    const QDate first(today.year(), today.month(), 1);
    setPeriod(first, first.addMonths(1).addDays(-1));
    search();
    m_view->setFocus();
}

// Sets both fields as ISO text without searching.
void TFmBoard::setPeriod(const QDate &from, const QDate &to)
{
    DeFrom->setDateText(from.toString(Qt::ISODate));
    DeTo->setDateText(to.toString(Qt::ISODate));
}

// Counts from the first of the shown month, so the result is always a whole month whatever day was
// entered: from 2024-01-31, +1 gives 2024-02-01 to 2024-02-29. An unreadable start date falls back
// to today's month.
void TFmBoard::shiftMonth(int months)
{
    const QDate base = DeFrom->hasValidDate() ? DeFrom->date() : today;
    const QDate first = QDate(base.year(), base.month(), 1).addMonths(months);
    setPeriod(first, first.addMonths(1).addDays(-1));
    search();
}

// Restarts the timer, pushing the search back another 400 ms on each call.
void TFmBoard::refreshSoon()
{
    m_refresh.start();
}

// Reacts only to the three tables the board reads; names must arrive in upper case, as contains
// compares them case-sensitively here.
void TFmBoard::tablesChanged(const QStringList &tables)
{
    for (const QString &t : {QStringLiteral("CAR"), QStringLiteral("CARRENT"), QStringLiteral("CARFIX")})
        if (tables.contains(t)) {
            refreshSoon();
            return;
        }
}

// Validates the period, reads the board with the current filters, restores the cursor and updates
// the status line. Returns false with a message on a bad period or a failed read, leaving the
// previous board shown.
bool TFmBoard::search()
{
    if (!DeFrom->hasValidDate() || !DeTo->hasValidDate()) {
        m_ctx.prompt.message(QStringLiteral("기간을 바르게 입력하세요"));
        DeFrom->setFocus();
        return false;
    }
    const QDate from = DeFrom->date(), to = DeTo->date();
    if (to < from) {
        m_ctx.prompt.message(QStringLiteral("앞의 날짜가 뒤의 날짜보다 큽니다."));
        return false;
    }
    if (from.daysTo(to) + 1 > kBoardMaxDays) {
        m_ctx.prompt.message(QStringLiteral("기간은 %1일까지 볼 수 있습니다.").arg(kBoardMaxDays));
        return false;
    }
    BoardFilter filter;
    filter.text = EdText->text();
    filter.inUseOnly = CbInUse->isChecked();
    filter.workSpot = CbWorkSpot->currentIndex() > 0 ? CbWorkSpot->currentText() : QString();
    // Keep the place: the same vehicle and day after reading again.
    const QModelIndex at = m_view->currentIndex();
    // Taken before setBoard, whose reset clears the current index.
    const QString car = at.isValid() ? m_model->board().vehicles.value(at.row()).carNo : QString();
    const QDate day = at.isValid() ? m_model->board().from.addDays(at.column()) : QDate();
    try {
        m_model->setBoard(readBoard(m_ctx.dm.AdoConnR, m_ctx.login, from, to, today, filter, Settings::carManage(m_ctx.dm)), today);
    } catch (const DbError &) {
        m_ctx.prompt.message(kNetwork);
        return false;
    }
    const BoardData &b = m_model->board();
    // A vehicle no longer listed falls back to the first row.
    int row = 0;
    for (int v = 0; v < b.vehicles.size(); ++v)
        if (b.vehicles[v].carNo == car) row = v;
    // Column: the same day if it is still in the period, else today if in it, else the first day.
    // Example: cursor on 03-20, period moved to April while today is in March: column 0.
    const int column = day.isValid() && day >= from && day <= to ? int(from.daysTo(day)) : (today >= from && today <= to ? int(from.daysTo(today)) : 0);
    if (m_model->rowCount() > 0) m_view->setCurrentIndex(m_model->index(row, column));
    int rented = 0, clashes = 0;
    // clashes counts vehicle-days holding two contracts, not contracts, and the status line shows
    // it only when non-zero.
    for (const QVector<BoardCell> &cells : b.cells)
        for (const BoardCell &c : cells) {
            rented += c.rented();
            clashes += c.clash();
        }
    m_status->setText(QStringLiteral("차량 %1대 · 계약 %2건%3").arg(b.vehicles.size()).arg(b.bars.size())
                          .arg(clashes ? QStringLiteral(" · 겹침 %1일").arg(clashes) : QString()));
    return true;
}

// On a rented cell, opens the card of its first contract by SEQNO and then searches again so edits
// show. Otherwise it takes the selected days in the current row only and offers a new contract
// when every one of them is free.
void TFmBoard::openCurrent()
{
    const QModelIndex at = m_view->currentIndex();
    if (!at.isValid()) return;
    const BoardData &b = m_model->board();
    const BoardCell &cell = b.cells[at.row()][at.column()];
    if (cell.rented()) {
        TFmCarRentEdit card(m_ctx, QString::number(b.bars[cell.bar].seqNo), this);
        runCard(card);
        search();
        return;
    }
    // The empty days selected in the current vehicle's row (or the one day).
    int first = at.column(), last = at.column();
    for (const QModelIndex &i : m_view->selectionModel()->selectedIndexes())
        if (i.row() == at.row()) {
            first = std::min(first, i.column());
            last = std::max(last, i.column());
        }
    // Example: columns 4 to 7 selected with a workshop stay on 6: refused with a message and
    // nothing opened.
    for (int d = first; d <= last; ++d)
        if (!b.cells[at.row()][d].free()) {
            m_ctx.prompt.message(QStringLiteral("선택한 기간에 이미 임대 중이거나 정비 중인 날이 있습니다."));
            return;
        }
    newContract(b.vehicles[at.row()], b.from.addDays(first), b.from.addDays(last));
}

// The period is the span of selected columns across all rows, unlike openCurrent which keeps to
// one row; with no current cell it is today alone.
void TFmBoard::findFreeVehicles()
{
    const QModelIndex at = m_view->currentIndex();
    QDate from = today, to = today;
    if (at.isValid()) {
        int first = at.column(), last = at.column();
        for (const QModelIndex &i : m_view->selectionModel()->selectedIndexes()) {
            first = std::min(first, i.column());
            last = std::max(last, i.column());
        }
        from = m_model->board().from.addDays(first);
        to = m_model->board().from.addDays(last);
    }
    TFmFreeCars dialog(m_ctx, from, to, this);
    // The board's text filter carries over into the dialog.
    dialog.EdText->setText(EdText->text());
    runFreeCars(dialog);
    // An empty car number means the dialog closed without a choice; the period passed on is the
    // dialog's own, which the user may have changed.
    if (!dialog.chosen.carNo.isEmpty()) newContract(dialog.chosen, dialog.from(), dialog.to());
}

// The board is copied into the build callback, so the report comes from the board as it was when
// printing began, even if a refresh resets the model meanwhile.
bool TFmBoard::print()
{
    PrintRequest request;
    request.rowCount = m_model->rowCount();
    request.emptyMessage = QStringLiteral("보여 줄 차량이 없습니다.");
    const BoardData board = m_model->board();
    request.build = [board] { return buildBoardReport(board); };
    return runReport(m_ctx.dm, m_ctx.prompt, m_ctx.reports, request);
}

// Refuses an empty board with the same message as print and returns an empty string; otherwise
// writes one sheet section through the exporter, using m_ctx.openFile when the context supplies
// one.
QString TFmBoard::exportSheet()
{
    if (m_model->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("보여 줄 차량이 없습니다."));
        return QString();
    }
    const BoardData &board = m_model->board();
    SheetExporter exporter(m_ctx.prompt, this);
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    return exporter.run({QStringLiteral("배차 현황"), {boardSheet(board)}}, QStringLiteral("배차 현황"));
}

void TFmBoard::keyPressEvent(QKeyEvent *event)
{
    // Window keys go to screenKey with search as its search action; keys it does not take go on to
    // QWidget.
    if (!screenKey(this, event, [this] { search(); })) QWidget::keyPressEvent(event);
}

} // namespace dovra
