#include "TFmMain.h"
#include "data/DbEvents.h"
#include "services/Refreshable.h"
#include "TFmMainTexts.h"

#include "admin/BackupService.h"
#include "services/Settings.h"
#include "TFMOption.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDM.h"
#include "ui/Prompt.h"
#include "ui/ProgressPanel.h"
#include "ui/TitlePicture.h"
#include "users/TFmID.h"
#include "admin/TFmUser.h"
#include "reports/ReportOutput.h"
#include "home/StartPage.h"
#include "board/TFmBoard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace dovra {

namespace {
// The scroll area a child window shows its screen in. Closing the window
// closes the screen itself, which may refuse, as if it sat in the window alone.
class ScreenScroll : public QScrollArea {
public:
    ScreenScroll()
    {
        setObjectName(QStringLiteral("ScreenScroll"));
        // The keyboard belongs to the screen's inputs (and its F2/F12 keys to the screen), never to the frame.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setFocusPolicy(Qt::NoFocus);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (widget() && !widget()->close()) {
            event->ignore();
            return;
        }
        QScrollArea::closeEvent(event);
    }
};

const QString kReconnectMessage = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");

// The MDI client area with the title picture centred on the window colour.
class TitleArea : public QMdiArea {
public:
    explicit TitleArea(QString picture) : m_picturePath(std::move(picture)) {}
    // A page that covers the empty area (under the child windows).
    void setPage(QWidget *page)
    {
        m_page = page;
        m_page->setGeometry(viewport()->rect());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QMdiArea::resizeEvent(event);
        if (m_page) m_page->setGeometry(viewport()->rect());
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (m_picture.isNull() && !m_triedLoad) {
            m_triedLoad = true;
            m_picture = QPixmap::fromImage(sharedPicture(m_picturePath));
        }
        if (m_picture.isNull() || m_picture.width() <= 0 || m_picture.height() <= 0) {
            QMdiArea::paintEvent(event);
            return;
        }
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
        const int x = (viewport()->width() - m_picture.width()) / 2;
        const int y = (viewport()->height() - m_picture.height()) / 2;
        p.drawPixmap(x, y, m_picture);
    }

private:
    QString m_picturePath;
    QPixmap m_picture;
    bool m_triedLoad = false;
    QPointer<QWidget> m_page;
};

// What a screen reader finds in the frame: the child windows, as Qt gives
// them, and the start page below them (it lies in the frame's viewport,
// which the frame's own accessible view leaves out).
class MdiAreaAccessible : public QAccessibleWidget {
public:
    explicit MdiAreaAccessible(QMdiArea *area) : QAccessibleWidget(area, QAccessible::LayeredPane) {}
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QObject *> p = parts();
        return index >= 0 && index < p.size() ? QAccessible::queryAccessibleInterface(p[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() ? int(parts().indexOf(child->object())) : -1;
    }

private:
    QList<QObject *> parts() const
    {
        auto *area = static_cast<QMdiArea *>(widget());
        QList<QObject *> out;
        for (StartPage *page : area->viewport()->findChildren<StartPage *>(Qt::FindDirectChildrenOnly))
            if (page->isVisible()) out << page;
        for (QMdiSubWindow *sub : area->subWindowList()) out << sub;
        return out;
    }
};

QAccessibleInterface *mdiAreaAccessible(const QString &className, QObject *object)
{
    auto *area = qobject_cast<QMdiArea *>(object);
    if (!area || object->objectName() != QLatin1String("MdiArea") || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new MdiAreaAccessible(area);
}

} // namespace

TFmMain::TFmMain(TDM &dm, Prompt &prompt, std::optional<bool> columnsUpgraded, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("TFmMain"));
    setWindowTitle(QStringLiteral("Dovra (Ver %1)").arg(QStringLiteral(DOVRA_VERSION)));

    auto *titleArea = new TitleArea(dm.ExeFolder() + QStringLiteral("VEKTATITLE.gif"));
    static const bool accessibleFrame = [] { QAccessible::installFactory(mdiAreaAccessible); return true; }();
    Q_UNUSED(accessibleFrame);
    m_mdi = titleArea;
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    // The start page sits in the empty area before any child window exists,
    // so every child window lies above it.
    m_startPage = new StartPage(dm, m_login, dm.ExeFolder() + QStringLiteral("VEKTATITLE.gif"), m_mdi->viewport());
    m_startPage->today = [this] { return today(); };
    m_startPage->carManage = [this] { return Settings::carManage(m_dm); };
    m_startPage->openLine = [this](const StartLine &line) { openScreenOn(line.screen, line.carNo, line.record); };
    titleArea->setPage(m_startPage);
    m_dm.AdoConnR.dataWritten = [this, page = QPointer<StartPage>(m_startPage)] {
        if (page && page->isVisible()) page->refreshSoon();
        // The availability board reads again a moment after a save anywhere.
        if (auto *board = qobject_cast<TFmBoard *>(childWindow(QStringLiteral("TFmBoard")))) board->refreshSoon();
    };
    // A save whose commit reply was lost is looked for while the server comes
    // back: the wait is shown over the active window.
    m_dm.AdoConnR.lostCommitWait.waiting = [this](bool on) {
        if (on) {
            QWidget *over = QApplication::activeWindow() ? QApplication::activeWindow() : this;
            m_commitCheckPanel = new ProgressPanel(over, QStringLiteral("저장 결과 확인 중…"), true);
        } else {
            delete m_commitCheckPanel.data();
        }
    };
    // The window paints while the wait goes on; 취소 ends it (the save is
    // then told as uncertain, never as not stored).
    m_dm.AdoConnR.lostCommitWait.pause = [this] {
        if (!m_commitCheckPanel) return false;
        m_commitCheckPanel->keepAlive();
        return m_commitCheckPanel && m_commitCheckPanel->cancelRequested();
    };
    // When a save could not be confirmed, every open list reads again once the server answers.
    connect(&m_dm, &TDM::connectionBack, this, &TFmMain::refreshAllOpenScreens);
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    // In a screen that scrolls, the input that takes the focus (Enter and
    // the arrows move it) is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [](QWidget *, QWidget *now) {
        for (QWidget *p = now ? now->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
            if (auto *scroll = dynamic_cast<ScreenScroll *>(p)) {
                scroll->ensureWidgetVisible(now, 8, 8);
                return;
            }
    });
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("TabRow"));
    m_tabs->setDocumentMode(true);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    QFont bold = m_tabs->font();
    bold.setBold(true);
    m_tabs->setFont(bold);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0) return;
        auto *sub = reinterpret_cast<QMdiSubWindow *>(m_tabs->tabData(index).value<quintptr>());
        if (!sub) return;
        if (sub->isMinimized()) sub->showNormal();
        m_mdi->setActiveSubWindow(sub);
    });
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(sub)) m_tabs->setCurrentIndex(i);
    });

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    buildMenus();
    buildSpeedBar();

    // Creation: settings, upgrade, then the rest unless the upgrade failed.
    applyCarManage(Settings::carManage(dm));
    m_startPage->setVisible(Settings::startPage(dm));
    m_ownOutput = std::make_unique<QtReportOutput>(prompt, this);
    m_reportOutput = m_ownOutput.get();
    registerScreen(QStringLiteral("TFmID"), Kind::Modal, [](TFmMain &main) {
        return new TFmID(main.dm().AdoConnR, main.prompt(), &main);
    });
    registerScreen(QStringLiteral("TFmUser"), Kind::Modal, [](TFmMain &main) {
        return new TFmUser(main.dm(), main.prompt(), main.login(), &main);
    });
    if (columnsUpgraded) {
        // The columns were seen to at start-up; the event triggers are added now.
        m_upgradeOk = *columnsUpgraded;
        Schema::ensureEventTriggers(dm.AdoConnR);
    } else {
        m_upgradeOk = Schema::upgradeAtMainWindow(dm.AdoConnR, messagesTo(prompt));
    }
    if (m_upgradeOk) {
        startKeepAlive();
        qApp->installEventFilter(this);
    }
    updateEnabled();
}

TFmMain::~TFmMain()
{
    qApp->removeEventFilter(this);
    m_dm.AdoConnR.dataWritten = nullptr;
    // The connection outlives this window: nothing of it may point here.
    m_dm.AdoConnR.lostCommitWait.waiting = nullptr;
    m_dm.AdoConnR.lostCommitWait.pause = nullptr;
    if (DbEvents *events = m_dm.events()) disconnect(events, nullptr, this, nullptr);
    // The child windows go while this window is still whole: their tabs and
    // the activation signals refer to it.
    disconnect(m_mdi, nullptr, this, nullptr);
    delete takeCentralWidget();
}

void TFmMain::openScreenOn(const QString &key, const QString &carNo, const QString &record)
{
    openScreen(key);
    if (carNo.trimmed().isEmpty()) return;
    if (auto *opener = dynamic_cast<RecordOpener *>(childWindow(key))) opener->openOn(carNo, record);
}

void TFmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_startPage->isVisible()) m_startPage->refreshIfStale();
}

void TFmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_startPage->isVisible()) m_startPage->refreshIfStale();
}

void TFmMain::registerScreen(const QString &key, Kind kind, Factory factory)
{
    Screen &s = m_screens[key];
    s.kind = kind;
    s.factory = std::move(factory);
    updateEnabled();
}

void TFmMain::updateEnabled()
{
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *a : actions) {
        const QString key = a->data().toString().split(QLatin1Char(':')).value(0);
        if (key.isEmpty()) continue;
        a->setEnabled(m_screens.contains(key) && m_screens[key].factory);
    }
}

int TFmMain::openChildCount() const
{
    return m_mdi->subWindowList().size();
}

QWidget *TFmMain::screenIn(QMdiSubWindow *window)
{
    QWidget *w = window->widget();
    if (auto *scroll = dynamic_cast<ScreenScroll *>(w)) return scroll->widget();
    return w;
}

QWidget *TFmMain::childWindow(const QString &key) const
{
    auto it = m_screens.find(key);
    if (it == m_screens.end() || !it->window) return nullptr;
    return screenIn(it->window);
}

void TFmMain::addTab(QMdiSubWindow *window)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(window)) return;
    const int i = m_tabs->addTab(window->windowTitle());
    m_tabs->setTabData(i, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
    m_tabs->setCurrentIndex(i);
}

void TFmMain::removeTab(QMdiSubWindow *window)
{
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        if (m_tabs->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(window)) m_tabs->removeTab(i);
}

QWidget *TFmMain::openChild(const QString &key)
{
    auto it = m_screens.find(key);
    if (it == m_screens.end() || !it->factory) return nullptr;
    Screen &s = *it;
    if (!s.window) {
        QWidget *w = s.factory(*this);
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        const QSize own = w->size();
        const QSize frame(12, 36); // what the child window's frame adds
        // The screen sits in a scroll area: where the client area is smaller
        // than the screen can shrink (a small office screen), it scrolls
        // inside its window instead of being cut off.
        auto *scroll = new ScreenScroll;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // Moving the screen into the frame forgets the input it chose for the
        // keyboard: choose it again inside, so it has the keyboard on opening.
        const QPointer<QWidget> chosen = w->focusWidget();
        scroll->setWidget(w);
        if (chosen) chosen->setFocus();
        scroll->setWindowTitle(w->windowTitle());
        QMdiSubWindow *sub = m_mdi->addSubWindow(scroll);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        sub->move(0, 0);
        // The first tab makes the tab row taller: measure the room after it.
        addTab(sub);
        if (centralWidget() && centralWidget()->layout()) centralWidget()->layout()->activate();
        const QSize room = m_mdi->viewport()->size();
        const bool roomKnown = room.width() > 200 && room.height() > 200;
        const QSize wanted = own + frame;
        if (roomKnown && w->property("openMaximised").toBool())
            sub->resize(room);
        else if (roomKnown)
            sub->resize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
        else
            sub->resize(wanted);
        // A small window that asks for it opens in the middle of the frame.
        if (roomKnown && w->property("openCentred").toBool())
            sub->move(std::max(0, (room.width() - sub->width()) / 2), std::max(0, (room.height() - sub->height()) / 2));
        s.window = sub;
        connect(sub, &QObject::destroyed, m_tabs, [this, sub] { removeTab(sub); });
        connect(w, &QObject::destroyed, m_tabs, [this, sub] { removeTab(sub); });
        connect(w, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
        sub->show();
        addTab(sub);
        m_mdi->setActiveSubWindow(sub);
        return w;
    }
    if (s.window->isMinimized()) {
        s.window->showNormal();
        m_mdi->setActiveSubWindow(s.window);
        if (auto *r = dynamic_cast<Reopenable *>(screenIn(s.window))) r->reopened();
        return screenIn(s.window);
    }
    s.window->show();
    s.window->raise();
    m_mdi->setActiveSubWindow(s.window);
    addTab(s.window);
    if (auto *r = dynamic_cast<Reopenable *>(screenIn(s.window))) r->reopened();
    return screenIn(s.window);
}

void TFmMain::openScreen(const QString &key)
{
    auto it = m_screens.find(key);
    if (it == m_screens.end() || !it->factory) return;
    if (it->kind == Kind::Child) {
        openChild(key);
        return;
    }
    QWidget *w = it->factory(*this);
    if (!w) return;
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
        delete dialog;
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
}

ScreenContext TFmMain::context()
{
    return ScreenContext{m_dm,
                         m_prompt,
                         m_login,
                         *m_reportOutput,
                         [this] { RefreshOpenScreens(); },
                         {},
                         [this](const QString &key) { openScreen(key); },
                         [this](const QString &key) { return childWindow(key); }};
}

bool TFmMain::checkConnection()
{
    if (m_dm.checkConnection() == TDM::Probe::Failed) {
        m_prompt.message(kReconnectMessage);
        return false;
    }
    return true;
}

void TFmMain::registerRefreshable(const QString &code, const QString &key)
{
    m_refreshables.append({code, key});
}

void TFmMain::RefreshOpenScreens()
{
    for (const QString &code : {QStringLiteral("CARADD"), QStringLiteral("CARFEE"), QStringLiteral("CARBOHEOM")}) {
        if (m_dm.CurrentScreen == code) continue;
        for (const auto &[c, key] : std::as_const(m_refreshables)) {
            if (c != code) continue;
            if (auto *r = dynamic_cast<Refreshable *>(childWindow(key))) r->refreshSearch();
        }
    }
}

void TFmMain::refreshAllOpenScreens()
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        QWidget *screen = screenIn(sub);
        if (auto *r = dynamic_cast<Refreshable *>(screen)) r->refreshSearch();
    }
    if (m_startPage->isVisible()) m_startPage->refresh();
}

bool TFmMain::otherWindowsOpen() const
{
    if (openChildCount() > 0) return true;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w == this || !w->isVisible() || !w->isWindow()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog) return true;
    }
    return false;
}

void TFmMain::followSavesElsewhere()
{
    if (DbEvents *events = m_dm.startEvents()) connect(events, &DbEvents::changed, this, &TFmMain::tablesChanged, Qt::UniqueConnection);
}

void TFmMain::tablesChanged(const QStringList &changed)
{
    for (const QString &t : changed)
        if (!m_heldTables.contains(t)) m_heldTables << t;
    if (m_heldTables.isEmpty()) return;
    // A message or question is not disturbed, and the screen under it is told
    // once it is answered: its own save's message must not make the screen
    // take its own save for one made elsewhere. A list that is itself the
    // modal window is told at once.
    // Nor is a save that waits for its lost commit: its connection is held.
    QWidget *modal = QApplication::activeModalWidget();
    if ((modal && !dynamic_cast<LiveList *>(modal)) || m_dm.AdoConnR.held()) {
        if (!m_heldTimer) {
            m_heldTimer = new QTimer(this);
            m_heldTimer->setSingleShot(true);
            m_heldTimer->setInterval(250);
            connect(m_heldTimer, &QTimer::timeout, this, [this] { tablesChanged({}); });
        }
        m_heldTimer->start();
        return;
    }
    const QStringList tables = std::exchange(m_heldTables, {});
    if (m_startPage->isVisible()) m_startPage->refreshSoon();
    // The open child windows, and a list open as a dialog of its own.
    QList<QWidget *> screens;
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) screens << screenIn(sub);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !screens.contains(w)) screens << w;
    for (QWidget *w : std::as_const(screens))
        if (auto *live = dynamic_cast<LiveList *>(w)) live->tablesChanged(tables);
}

bool TFmMain::eventFilter(QObject *watched, QEvent *event)
{
    // F5 reads the current window again, in every list window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && !QApplication::activeModalWidget()) {
        if (QMdiSubWindow *sub = m_mdi->activeSubWindow())
            if (auto *r = dynamic_cast<Refreshable *>(screenIn(sub))) {
                r->refreshSearch();
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // F12 ends the program only from the bare main window.
        if (isVisible() && !otherWindowsOpen() && !QApplication::activeModalWidget()) {
            close();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace dovra
