/*
 * A widget that shows the lines of readStartLines in a three-column list, grouped under bold
 * headings that span the row, with a title picture painted in the top margin above the list.
 * refresh reads the lines unless the connection is inside a transaction or held; it then retries
 * through a single-shot 300 ms timer, which also merges bursts of refreshSoon calls. An alarm scan
 * given through useAlarmScan is used by the next refresh only, and only when it is for today. fill
 * rebuilds the list and keeps the cursor row. Enter or a double-click hands the line behind an
 * item to openLine. Rows are drawn by a delegate that lays out each text once.
 */
#include "StartPage.h"

#include <limits>
#include <utility>

#include "data/DbError.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "ui/TitlePicture.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dovra {

namespace {
// Holds the line's index into m_lines; headings and the empty-list message lack it, which is how
// fill and openItem tell them apart.
constexpr int kLineRole = Qt::UserRole + 1;
// The top margin of the layout, which leaves room for the picture; the picture is scaled to 24 px
// less.
constexpr int kHeaderHeight = 170;

// The list: Enter opens the current line, as a double-click does.
class StartList : public QTreeWidget {
public:
    std::function<void(QTreeWidgetItem *)> open;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only with a current item and a handler; every other key keeps the tree's own navigation.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && open) {
            open(currentItem());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};
// A line is its background, its text in one run and the cursor's frame:
// the stock item painting lays each text out twice (to place it, then to
// draw it) and the page is painted at every login.
class StartLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kPadX = 2 + 4, kPadY = 3; // as "padding: 3px 2px" gave, with the text margin

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
        // Width is the text's advance in the item's own font (bold for headings) plus padding on
        // both sides; height is one font line plus the vertical padding.
        return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kPadX, metrics.height() + 2 * kPadY};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *view = opt.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        // Background, alternating rows and selection as the view's style draws them.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, view);
        const QRect box = opt.rect.adjusted(kPadX, 0, -kPadX, 0);
        if (!opt.text.isEmpty() && box.width() > 0) {
            QTextLayout layout(opt.text, opt.font, p->device());
            QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
            textOption.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(textOption);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // Wide enough that the no-wrap line never breaks; naturalTextWidth then tells whether
            // the text fits its box.
            line.setLineWidth(std::numeric_limits<int>::max() / 256);
            layout.endLayout();
            const bool selected = opt.state & QStyle::State_Selected;
            // The pen color follows the state as the style would: disabled, then active window,
            // else inactive.
            const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                               : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
            p->save();
            p->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            // Centered vertically: a 24 px row with an 18 px line is drawn 3 px below the top.
            const QPointF at(box.left(), box.top() + (box.height() - line.height()) / 2.0);
            if (line.naturalTextWidth() <= box.width()) {
                line.draw(p, at);
            } else {
                // Too long for its column: cut with "…", as the stock painting does.
                p->setFont(opt.font);
                p->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                            QFontMetrics(opt.font, p->device()).elidedText(opt.text, Qt::ElideRight, box.width()));
            }
            p->restore();
        }
        // The focus frame is drawn as the stock painting draws it: rectangle from the style, and a
        // background color matching selection so the frame shows against it.
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, view);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, view);
        }
    }
};
} // namespace

StartPage::StartPage(TDM &dm, const LoginState &login, const QString &picture, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_login(login)
    , m_picturePath(picture)
{
    setObjectName(QStringLiteral("StartPage"));
    setAccessibleName(QStringLiteral("오늘 할 일"));
    // It paints all of itself: the area's own title picture below it is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The Enter key and the double-click both go through openItem.
    auto *list = new StartList;
    list->open = [this](QTreeWidgetItem *item) { openItem(item); };
    m_list = list;
    m_list->setObjectName(QStringLiteral("StartList"));
    m_list->setAccessibleName(QStringLiteral("오늘 할 일"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("차량번호"), QStringLiteral("내용"), QStringLiteral("일자")});
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setItemDelegate(new StartLineDelegate(m_list));
    // Without a stretching last section, the date column keeps its 220 px and the content column
    // takes the rest.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(2, QHeaderView::Interactive);
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(2, 220);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { openItem(item); });

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("StartStatus"));
    auto *title = new QLabel(QStringLiteral("오늘 할 일"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, kHeaderHeight, 24, 16);
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(m_status);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // Each start restarts the timer, so several refreshSoon calls within 300 ms cause one refresh.
    m_soon = new QTimer(this);
    m_soon->setSingleShot(true);
    m_soon->setInterval(300);
    connect(m_soon, &QTimer::timeout, this, &StartPage::refresh);
}

void StartPage::refresh()
{
    // Not logged in: nothing is read and the list stays as it was.
    if (!m_login.LoggedIn) return;
    // Never inside another screen's open transaction (a question asked in
    // the middle of a save): later, when it is over.
    if (m_dm.AdoConnR.inTransaction() || m_dm.AdoConnR.held()) {
        m_soon->start();
        return;
    }
    // Started before the read, so refreshIfStale counts from the attempt even when it fails.
    m_lastRefresh.start();
    try {
        // exchange empties the stored scan, so it is used at most once, and only when its day is
        // today; otherwise readStartLines scans again.
        const std::optional<AlarmScanResult> alarms = std::exchange(m_alarmsRead, std::nullopt);
        m_lines = readStartLines(m_dm, m_login, today(), carManage(), alarms && m_alarmsDay == today() ? &*alarms : nullptr);
        m_status->setText(QStringLiteral("%1 기준").arg(today().toString(QStringLiteral("yyyy-MM-dd"))));
    } catch (const DbError &) {
        // A failed read leaves no lines, so fill shows only the empty-list message under the
        // network notice.
        m_lines.clear();
        m_status->setText(QStringLiteral("자료를 읽지 못했습니다. 네트웍 연결을 확인하세요."));
    }
    fill();
}

void StartPage::useAlarmScan(const AlarmScanResult &scan, const QDate &day)
{
    m_alarmsRead = scan;
    m_alarmsDay = day;
}

void StartPage::refreshSoon()
{
    m_soon->start();
}

void StartPage::refreshIfStale()
{
    // Refreshes only when the page was never read or its last attempt is more than 3 s old.
    if (!m_lastRefresh.isValid() || m_lastRefresh.elapsed() > 3000) refresh();
}

void StartPage::fill()
{
    const int current = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    m_list->clear();
    QFont bold = m_list->font();
    bold.setBold(true);
    // Made first and added in one go; the headings spanned once they are in.
    QList<QTreeWidgetItem *> items;
    QList<QTreeWidgetItem *> heads;
    // Groups follow the enum order; total is the largest groupTotal among a group's lines, which
    // only the first idle line sets.
    for (int g = StartLine::Rentals; g <= StartLine::Costs; ++g) {
        const auto group = StartLine::Group(g);
        int count = 0, total = 0;
        for (const StartLine &l : std::as_const(m_lines))
            if (l.group == group) {
                ++count;
                total = std::max(total, l.groupTotal);
            }
        if (count == 0) continue;
        const QString unit = group == StartLine::IdleToday ? QStringLiteral("대") : QStringLiteral("건");
        // 35 idle vehicles with 20 listed read "35대 중 20대"; without a larger total only the count
        // shows.
        const QString counted = total > count ? QStringLiteral("%1%2 중 %3%2").arg(total).arg(unit).arg(count) : QStringLiteral("%1%2").arg(count).arg(unit);
        auto *head = new QTreeWidgetItem(QStringList{startGroupTitle(group) + QStringLiteral("  (") + counted + QLatin1Char(')')});
        for (int c = 0; c < 3; ++c) {
            head->setFont(c, bold);
            head->setBackground(c, palette().color(QPalette::Midlight));
        }
        items.append(head);
        heads.append(head);
        for (int n = 0; n < m_lines.size(); ++n) {
            const StartLine &l = m_lines[n];
            if (l.group != group) continue;
            auto *item = new QTreeWidgetItem(QStringList{l.carNo.trimmed(), l.what, l.when});
            // The index into m_lines, read back by openItem.
            item->setData(0, kLineRole, n);
            items.append(item);
        }
    }
    // With no lines one message item is added, so items is never empty and the clamp below always
    // has a valid range.
    if (items.isEmpty()) items.append(new QTreeWidgetItem(QStringList{QString(), QStringLiteral("오늘 챙길 일이 없습니다."), QString()}));
    m_list->addTopLevelItems(items);
    // Spanning takes effect only on items already in a tree, hence after addTopLevelItems.
    for (QTreeWidgetItem *head : std::as_const(heads)) head->setFirstColumnSpanned(true);
    // The cursor stays where it was, else on the first line under a heading.
    int row = std::clamp(current, 0, m_list->topLevelItemCount() - 1);
    if (current < 0 && m_list->topLevelItemCount() > 1 && !m_list->topLevelItem(0)->data(0, kLineRole).isValid()) row = 1;
    m_list->setCurrentItem(m_list->topLevelItem(row));
}

void StartPage::openItem(QTreeWidgetItem *item)
{
    // Headings, the message item or a missing handler open nothing; the index is checked against
    // m_lines before use.
    if (!item || !openLine) return;
    const QVariant index = item->data(0, kLineRole);
    if (!index.isValid()) return;
    const int i = index.toInt();
    if (i >= 0 && i < m_lines.size()) openLine(m_lines[i]);
}

void StartPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture is centered by width, so the whole page repaints on every resize.
    update();
}

void StartPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The path is cleared after the first load attempt, so a picture that failed to load is not
    // tried again on every paint.
    if (m_picture.isNull() && !m_picturePath.isEmpty()) {
        // Scaled once, when first painted.
        const QImage picture = sharedPicture(m_picturePath);
        m_picturePath.clear();
        if (!picture.isNull()) m_picture = QPixmap::fromImage(picture.scaledToHeight(kHeaderHeight - 24, Qt::SmoothTransformation));
    }
    if (m_picture.isNull()) return;
    // Centered horizontally, 8 px below the top, inside the header margin.
    p.drawPixmap((width() - m_picture.width()) / 2, 8, m_picture);
}

} // namespace dovra
