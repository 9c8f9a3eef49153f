/*
 * The photo manager of one client, built on ClientPhotos (m_photos). The stored photos are listed
 * as thumbnails, and picking one shows it large with its description, which can be saved back. The
 * four slot labels show the photos m_photos holds for each slot, and the folder browser below
 * picks pictures from the disks to add into a chosen slot. Adding and deleting refill the stored
 * list and the slots from m_photos afterwards. A print panel laid over the whole dialog gathers
 * stored photos into a list that goes to a report preview.
 */
#include "TFmThumbSaJin.h"

#include "PhotoPrints.h"
#include "TFmImage.h"
#include "data/ByteText.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "services/LoginState.h"
#include "ui/InputLimits.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace dovra {

namespace {
// Shown when an action needs a photo but the list is empty or nothing is picked in it.
const QString kNoList = QStringLiteral("등록된 목록이 없습니다.");
// Indexes 0–3 are the slot numbers: the same index names the slot label, its clear button, the add
// radio id and the slot passed to m_photos.
const char *const kSlotTitles[] = {"계약서", "신분증", "기타1", "기타2"};

// An icon-mode list of equal cells; each cell leaves 16 px beside and 26 px below the icon for the
// wrapped name, e.g. an icon size of 100 gives 116×126 cells.
QListWidget *thumbnailList(const char *name, int iconSize)
{
    auto *l = new QListWidget;
    l->setObjectName(QLatin1String(name));
    l->setViewMode(QListView::IconMode);
    l->setIconSize(QSize(iconSize, iconSize));
    l->setResizeMode(QListView::Adjust);
    l->setMovement(QListView::Static);
    l->setUniformItemSizes(true);
    l->setGridSize(QSize(iconSize + 16, iconSize + 26));
    l->setWordWrap(true);
    return l;
}

// A thumbnail read at its small size (quick for large camera pictures).
QIcon thumbnail(const QString &file, int size)
{
    // Setting the scaled size makes the reader decode straight to the small size, e.g. a 4000×3000
    // file with size 100 is read as 100×75; when the size cannot be read, the full picture is
    // decoded, and a failed read gives an empty icon. Auto-transform applies the orientation
    // stored in the file.
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid()) reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Where pictures come from on this platform: the home folder, the mounted
// media and removable drives, and the root of the file system.
QList<QPair<QString, QString>> places()
{
    // Pairs of label and path. Home is always first and the root always last; the pictures folder
    // is added only when it exists and differs from home, and only valid, ready volumes under
    // /media/, /run/media/ or /mnt/ are listed, never the root itself.
    QList<QPair<QString, QString>> out;
    const QString home = QDir::homePath();
    out.append({QStringLiteral("홈 (") + home + QLatin1Char(')'), home});
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists() && pictures != home) out.append({QStringLiteral("사진 (") + pictures + QLatin1Char(')'), pictures});
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString path = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || path == QLatin1String("/")) continue;
        if (path.startsWith(QStringLiteral("/media/")) || path.startsWith(QStringLiteral("/run/media/")) || path.startsWith(QStringLiteral("/mnt/")))
            out.append({volume.displayName() + QStringLiteral(" (") + path + QLatin1Char(')'), path});
    }
    out.append({QStringLiteral("/ (전체)"), QStringLiteral("/")});
    return out;
}
} // namespace

TFmThumbSaJin::TFmThumbSaJin(ScreenContext context, const QString &client, QWidget *parent)
    : QDialog(parent)
    , m_ctx(std::move(context))
    , m_photos(m_ctx.dm, m_ctx.prompt, client)
{
    setObjectName(QStringLiteral("TFmThumbSaJin"));
    setWindowTitle(QStringLiteral("사진관리 - ") + client);
    setModal(true);
    // Runs before m_photos.load(); its messages go to the prompt.
    Schema::upgradeAtClientPhotos(m_ctx.dm.AdoConnR, messagesTo(m_ctx.prompt));
    m_loaded = m_photos.load();

    // Upper area: the stored photos, the large view, description and slots.
    m_stored = thumbnailList("LvStored", 100);
    m_stored->setMinimumWidth(260);
    // Both a click and a keyboard move select; a row of -1, sent when the list is cleared, is
    // ignored, and fillStored blocks these signals while refilling.
    connect(m_stored, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { selectStored(m_stored->row(item)); });
    connect(m_stored, &QListWidget::currentRowChanged, this, [this](int row) { if (row >= 0) selectStored(row); });
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("ImgLarge"));
    m_view->setAlignment(Qt::AlignCenter);
    m_viewArea = new QScrollArea;
    m_viewArea->setWidget(m_view);
    m_viewArea->setWidgetResizable(true);
    m_viewArea->setAlignment(Qt::AlignCenter);
    Ed_Bigo = new QLineEdit;
    Ed_Bigo->setObjectName(QStringLiteral("Ed_Bigo"));
    // Kept hidden; holds the same upper-case name as m_selected.
    m_selectedName = new QLineEdit;
    m_selectedName->setObjectName(QStringLiteral("EdFileName"));
    m_selectedName->setReadOnly(true);
    m_selectedName->hide();
    auto *saveText = makeButton(QStringLiteral("BtnSaveBigo"), QStringLiteral("설명 저장(&S)"));
    connect(saveText, &QPushButton::clicked, this, &TFmThumbSaJin::saveDescription);
    // Enter in the description saves it, as the button does.
    connect(Ed_Bigo, &QLineEdit::returnPressed, this, &TFmThumbSaJin::saveDescription);
    auto *del = makeButton(QStringLiteral("BtnDelete"), QStringLiteral("삭 제(&D)"));
    auto *printButton = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종 료(F12)"));
    connect(del, &QPushButton::clicked, this, &TFmThumbSaJin::deletePhoto);
    connect(printButton, &QPushButton::clicked, this, &TFmThumbSaJin::showPrintPanel);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *slotsBox = new QGridLayout;
    QList<QPushButton *> clearButtons;
    // Each slot gets its title, a framed 120×90 picture and a clear button in column s; the clear
    // buttons are gathered for the grade check further down.
    for (int s = 0; s < 4; ++s) {
        auto *title = new QLabel(QString::fromUtf8(kSlotTitles[s]));
        title->setAlignment(Qt::AlignCenter);
        auto *picture = new QLabel;
        picture->setObjectName(QStringLiteral("ImgSlot%1").arg(s));
        picture->setFixedSize(120, 90);
        picture->setFrameShape(QFrame::Box);
        picture->setAlignment(Qt::AlignCenter);
        m_slots << picture;
        auto *clear = makeButton(QStringLiteral("BtnClearSlot%1").arg(s), QStringLiteral("지우기"));
        // The slot is captured by value, so each button clears its own slot.
        connect(clear, &QPushButton::clicked, this, [this, s] { clearSlot(s); });
        clearButtons << clear;
        slotsBox->addWidget(title, 0, s);
        slotsBox->addWidget(picture, 1, s);
        slotsBox->addWidget(clear, 2, s);
    }
    auto *side = new QVBoxLayout;
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(makeLabel(QStringLiteral("사진 설명"), Ed_Bigo));
    textRow->addWidget(Ed_Bigo, 1);
    textRow->addWidget(saveText);
    side->addLayout(textRow);
    side->addLayout(slotsBox);
    side->addStretch();
    auto *sideButtons = new QHBoxLayout;
    sideButtons->addWidget(del);
    sideButtons->addWidget(printButton);
    sideButtons->addStretch();
    sideButtons->addWidget(close);
    side->addLayout(sideButtons);
    auto *storedBox = new QGroupBox(QStringLiteral("저장된 사진 목록"));
    auto *storedLayout = new QVBoxLayout(storedBox);
    storedLayout->addWidget(m_stored);
    auto *upper = new QHBoxLayout;
    upper->addWidget(storedBox);
    upper->addWidget(m_viewArea, 1);
    upper->addLayout(side);

    // Lower area: places, folders, the pictures of the chosen folder.
    m_places = new QComboBox;
    m_places->setObjectName(QStringLiteral("CbPlaces"));
    for (const auto &[label, path] : places()) m_places->addItem(label, path);
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path lets the model index folders from the top of the file system, so any
    // folder browsed to can be found in the tree.
    m_folders->setRootPath(QString());
    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("TvFolders"));
    m_tree->setModel(m_folders);
    // The folder model reads and sorts its folders in the background, and a
    // hidden tree cannot scroll: the tree is brought to the shown folder a
    // moment after each of those, until it is there.
    m_treeFollow = new QTimer(this);
    m_treeFollow->setSingleShot(true);
    m_treeFollow->setInterval(30);
    connect(m_treeFollow, &QTimer::timeout, this, &TFmThumbSaJin::showFolderInTree);
    // Each folder read or re-sort restarts the single-shot 30 ms timer, so a burst of them ends in
    // one showFolderInTree call 30 ms after the last.
    connect(m_folders, &QFileSystemModel::directoryLoaded, m_treeFollow, qOverload<>(&QTimer::start));
    connect(m_folders, &QAbstractItemModel::layoutChanged, m_treeFollow, qOverload<>(&QTimer::start));
    // Only the name column stays visible.
    for (int c = 1; c < m_folders->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_tree->setMinimumWidth(220);
    m_tree->setMaximumWidth(320);
    m_places->setMaximumWidth(320);
    // Connected after the places are added, so filling the box browses nothing; the constructor
    // browses the first place itself at its end.
    connect(m_places, &QComboBox::currentIndexChanged, this, [this](int i) { browse(m_places->itemData(i).toString()); });
    // showFolderInTree blocks the selection model while it sets the current folder, so following a
    // browse does not browse again.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { browse(m_folders->filePath(index)); });
    m_browse = thumbnailList("LvBrowse", 96);
    // Enter or a double click on a picture shows it in the viewer.
    connect(m_browse, &QListWidget::itemActivated, this, [this] { openPicked(); });
    auto *slotBox = new QGroupBox(QStringLiteral("추가시 구분"));
    auto *slotLayout = new QVBoxLayout(slotBox);
    m_addSlot = new QButtonGroup(this);
    for (int s = 0; s < 4; ++s) {
        auto *r = new QRadioButton(QString::fromUtf8(kSlotTitles[s]));
        r->setObjectName(QStringLiteral("RbAddSlot%1").arg(s));
        m_addSlot->addButton(r, s);
        slotLayout->addWidget(r);
    }
    // Slot 0 is the default; addPhoto also falls back to 0 when no radio is checked.
    m_addSlot->button(0)->setChecked(true);
    auto *add = makeButton(QStringLiteral("BtnAdd"), QStringLiteral("사진 추가"));
    auto *open = makeButton(QStringLiteral("BtnOpen"), QStringLiteral("사진 열기"));
    connect(add, &QPushButton::clicked, this, &TFmThumbSaJin::addPhoto);
    connect(open, &QPushButton::clicked, this, &TFmThumbSaJin::openPicked);
    auto *addColumn = new QVBoxLayout;
    addColumn->addWidget(slotBox);
    addColumn->addWidget(add);
    addColumn->addWidget(open);
    addColumn->addStretch();
    auto *treeColumn = new QVBoxLayout;
    treeColumn->addWidget(m_places);
    treeColumn->addWidget(m_tree, 1);
    auto *lower = new QHBoxLayout;
    lower->addLayout(treeColumn);
    lower->addWidget(m_browse, 1);
    lower->addLayout(addColumn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper, 2);
    layout->addLayout(lower, 1);

    // The print panel, over both areas while it is shown.
    m_printPanel = new QFrame(this);
    m_printPanel->setObjectName(QStringLiteral("PnPrint"));
    m_printPanel->setFrameShape(QFrame::Panel);
    m_printPanel->setFrameShadow(QFrame::Raised);
    m_printPanel->setLineWidth(2);
    m_printPanel->setAutoFillBackground(true);
    m_printSource = thumbnailList("LvPrintSource", 100);
    // A double click puts that stored photo on the print list.
    connect(m_printSource, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { addToPrint(m_printSource->row(item)); });
    m_printList = new QListWidget;
    m_printList->setObjectName(QStringLiteral("LbPrintList"));
    auto *removeOne = makeButton(QStringLiteral("BtnPrintDel"), QStringLiteral("삭제"));
    auto *addAll = makeButton(QStringLiteral("BtnPrintAddAll"), QStringLiteral("전  체  추  가 "));
    auto *removeAll = makeButton(QStringLiteral("BtnPrintDelAll"), QStringLiteral("전  체  삭  제"));
    auto *go = makeButton(QStringLiteral("BtnPrintGo"), QStringLiteral("출력"));
    auto *hide = makeButton(QStringLiteral("BtnPrintClose"), QStringLiteral("종 료"));
    connect(removeOne, &QPushButton::clicked, this, &TFmThumbSaJin::removeFromPrint);
    connect(addAll, &QPushButton::clicked, this, &TFmThumbSaJin::addAllToPrint);
    connect(removeAll, &QPushButton::clicked, this, &TFmThumbSaJin::clearPrintList);
    connect(go, &QPushButton::clicked, this, &TFmThumbSaJin::print);
    connect(hide, &QPushButton::clicked, m_printPanel, &QWidget::hide);
    m_perPage = new QButtonGroup(this);
    auto *perPageRow = new QHBoxLayout;
    perPageRow->addWidget(new QLabel(QStringLiteral("사진 출력수")));
    // Each radio's id is its count, so checkedId() is the number of photos per page.
    for (int n : {1, 3, 6}) {
        auto *r = new QRadioButton(QStringLiteral("%1개").arg(n));
        r->setObjectName(QStringLiteral("RbPerPage%1").arg(n));
        m_perPage->addButton(r, n);
        perPageRow->addWidget(r);
    }
    // button(1) is the radio with id 1, the one-per-page choice.
    m_perPage->button(1)->setChecked(true);
    perPageRow->addStretch();
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *b : {addAll, removeAll, removeOne}) listButtons->addWidget(b);
    listButtons->addStretch();
    auto *listBox = new QGroupBox(QStringLiteral("출력할 사진 목록"));
    auto *listLayout = new QHBoxLayout(listBox);
    listLayout->addWidget(m_printList, 1);
    listLayout->addLayout(listButtons);
    auto *panelLayout = new QVBoxLayout(m_printPanel);
    auto *head = new QLabel(QStringLiteral("인쇄할 사진을 선택하세요."));
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    panelLayout->addWidget(head);
    auto *panelRow = new QHBoxLayout;
    panelRow->addWidget(m_printSource, 3);
    panelRow->addWidget(listBox, 2);
    panelLayout->addLayout(panelRow, 1);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addLayout(perPageRow);
    panelButtons->addStretch();
    panelButtons->addWidget(go);
    panelButtons->addWidget(hide);
    panelLayout->addLayout(panelButtons);
    m_printPanel->hide();

    // Grades: B and C may not delete, nor clear a slot; C changes nothing.
    const bool gradeC = m_ctx.login.readOnlyC(), gradeB = m_ctx.login.readOnlyB();
    if (gradeB || gradeC) {
        // The clear buttons were gathered in the slot loop for this.
        for (QPushButton *b : {del, removeOne, removeAll}) b->setEnabled(false);
        for (QPushButton *b : std::as_const(clearButtons)) b->setEnabled(false);
    }
    if (gradeC)
        for (QPushButton *b : {saveText, add, open, addAll}) b->setEnabled(false);

    // The default viewer is a modal TFmImage over this dialog; tests swap openViewer out.
    openViewer = [this](const QString &file) {
        TFmImage viewer(file, this);
        viewer.exec();
    };
    // Sized to fit the screen first, then maximized.
    resizeWithinScreen(this, QSize(1340, 740));
    setWindowState(Qt::WindowMaximized);
    // Slots and stored photos come from m_photos; the browser starts at the first place, with home
    // only as a fallback for an empty box.
    showSlots();
    fillStored();
    const QString start = m_places->count() ? m_places->itemData(0).toString() : QDir::homePath();
    browse(start);
}

// Each item shows the thumbnail at the list's icon width and keeps the bare file name under
// Qt::UserRole, which fileNames, pickedFile and the selection read back.
void TFmThumbSaJin::fillThumbnails(QListWidget *list, const QString &folder, const QStringList &names)
{
    list->clear();
    const int size = list->iconSize().width();
    for (const QString &n : names) {
        auto *item = new QListWidgetItem(thumbnail(folder + QLatin1Char('/') + n, size), n);
        item->setData(Qt::UserRole, n);
        list->addItem(item);
    }
}

void TFmThumbSaJin::fillStored()
{
    const QString folder = m_photos.folder();
    // Blocked so clearing and refilling do not run selectStored through currentRowChanged.
    QSignalBlocker block(m_stored);
    fillThumbnails(m_stored, folder, ClientPhotos::pictures(folder));
}

namespace {
// The file names a thumbnail list shows.
QStringList fileNames(const QListWidget *list)
{
    QStringList out;
    // Read from Qt::UserRole, the bare name set by fillThumbnails.
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->data(Qt::UserRole).toString();
    return out;
}
} // namespace

QStringList TFmThumbSaJin::storedNames() const
{
    return fileNames(m_stored);
}

QStringList TFmThumbSaJin::browsedNames() const
{
    return fileNames(m_browse);
}

QStringList TFmThumbSaJin::printNames() const
{
    QStringList out;
    // Taken from the item text, which addToPrint has already upper-cased.
    for (int i = 0; i < m_printList->count(); ++i) out << m_printList->item(i)->text();
    return out;
}

void TFmThumbSaJin::showSlots()
{
    // Each picture is fitted into its label less 4 px for the frame, e.g. a 120×90 label leaves
    // 116×86; an empty file name or a failed load clears the label, so slotShown then reports
    // false.
    for (int s = 0; s < m_slots.size(); ++s) {
        const QString file = m_photos.slotFile(s);
        QPixmap pixmap;
        if (!file.isEmpty() && pixmap.load(file))
            m_slots[s]->setPixmap(pixmap.scaled(m_slots[s]->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            m_slots[s]->clear();
    }
}

bool TFmThumbSaJin::slotShown(int slot) const
{
    // A slot outside 0 to the slot count is never shown.
    return slot >= 0 && slot < m_slots.size() && !m_slots[slot]->pixmap().isNull();
}

void TFmThumbSaJin::setAddSlot(int slot)
{
    // An id with no button leaves the choice as it was.
    if (QAbstractButton *b = m_addSlot->button(slot)) b->setChecked(true);
}

void TFmThumbSaJin::setPerPage(int count)
{
    if (QAbstractButton *b = m_perPage->button(count)) b->setChecked(true);
}

void TFmThumbSaJin::selectStored(int index)
{
    // An empty list tells the user; an index outside the list is ignored silently.
    if (m_stored->count() == 0) {
        m_ctx.prompt.message(kNoList);
        return;
    }
    if (index < 0 || index >= m_stored->count()) return;
    // Blocked so setting the row does not come back here through currentRowChanged.
    if (m_stored->currentRow() != index) {
        QSignalBlocker block(m_stored);
        m_stored->setCurrentRow(index);
    }
    const QString name = m_stored->item(index)->data(Qt::UserRole).toString();
    // m_selected is kept upper-case; saveDescription and deletePhoto pass it to m_photos as it is.
    m_selected = name.toUpper();
    m_selectedName->setText(m_selected);
    QPixmap pixmap(m_photos.folder() + name);
    m_view->setPixmap(pixmap);
    // The description is looked up by the number ClientPhotos::numberOf takes from the file name.
    Ed_Bigo->setText(m_photos.description(ClientPhotos::numberOf(name)));
}

QString TFmThumbSaJin::pickedFile() const
{
    const int row = m_browse->currentRow();
    // Empty when no row is current, e.g. just after browsing a new folder.
    return row >= 0 ? m_browseFolder + QLatin1Char('/') + m_browse->item(row)->data(Qt::UserRole).toString() : QString();
}

void TFmThumbSaJin::addPhoto()
{
    const QString picked = pickedFile();
    // checkedId() is -1 when nothing is checked; max turns that into slot 0.
    const int slot = std::max(0, m_addSlot->checkedId());
    const QString added = m_photos.add(picked, slot);
    fillStored();
    // The stored list is refilled even when adding fails; an empty result stops before anything is
    // selected. The new photo is found by its exact name, otherwise the last row is selected.
    if (added.isEmpty()) return;
    const int index = storedNames().indexOf(added);
    selectStored(index >= 0 ? index : m_stored->count() - 1);
    showSlots();
}

void TFmThumbSaJin::saveDescription()
{
    // The trimmed text is checked against a 50-byte limit; when it fails, nothing is written.
    if (!checkBytes(m_ctx.prompt, Ed_Bigo, TrimText(Ed_Bigo->text()), QStringLiteral("사진 설명"), 50)) return;
    m_photos.describe(m_selected, TrimText(Ed_Bigo->text()));
}

void TFmThumbSaJin::deletePhoto()
{
    if (m_selected.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("삭제할 사진을 선택하세요"));
        return;
    }
    // The question defaults to No, so a stray Enter keeps the photo.
    if (!m_ctx.prompt.question(QStringLiteral("사진을 삭제 하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::No)) return;
    const bool removed = m_photos.remove(m_selected);
    fillStored();
    showSlots();
    // The list and slots are refilled whatever the outcome; the selection, view and description
    // are cleared only when the photo was removed.
    if (!removed) return;
    m_view->clear();
    m_selected.clear();
    m_selectedName->clear();
    Ed_Bigo->clear();
}

void TFmThumbSaJin::clearSlot(int slot)
{
    // The label is cleared only when m_photos reports the slot cleared.
    if (m_photos.clearSlot(slot)) m_slots[slot]->clear();
}

void TFmThumbSaJin::browse(const QString &folder)
{
    // An empty path, such as the file path of an invalid tree index, browses nothing.
    if (folder.isEmpty()) return;
    // Made absolute so that the lookup in showFolderInTree matches the model's own paths.
    m_browseFolder = QDir(folder).absolutePath();
    fillThumbnails(m_browse, m_browseFolder, ClientPhotos::pictures(m_browseFolder));
    // Tried at once and again 30 ms later, since the model may not have read the folder yet.
    showFolderInTree();
    m_treeFollow->start();
}

void TFmThumbSaJin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A hidden tree cannot scroll, so the tree is brought to the folder again once the dialog is
    // shown.
    m_treeFollow->start();
}

void TFmThumbSaJin::showFolderInTree()
{
    // The folder model reads its folders in the background: this runs again
    // as each one on the way arrives, until the shown folder is open and current.
    const QModelIndex index = m_folders->index(m_browseFolder);
    // Invalid while the model has not yet read down to the folder; the next directoryLoaded
    // restarts the timer and this runs again.
    if (!index.isValid()) return;
    // Every folder above is opened, from the nearest parent up to the top.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) m_tree->expand(up);
    m_tree->expand(index);
    if (m_tree->currentIndex() != index) {
        // Blocked so making the folder current does not browse it again through currentChanged.
        QSignalBlocker block(m_tree->selectionModel());
        m_tree->setCurrentIndex(index);
    }
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TFmThumbSaJin::selectBrowsed(int index)
{
    if (index >= 0 && index < m_browse->count()) m_browse->setCurrentRow(index);
}

void TFmThumbSaJin::openPicked()
{
    const QString picked = pickedFile();
    if (picked.isEmpty()) {
        m_ctx.prompt.message(kNoList);
        return;
    }
    if (openViewer) openViewer(picked);
}

void TFmThumbSaJin::placePrintPanel()
{
    // The panel is at most 1000×620 with 20 px kept on each side, and centred; e.g. a 1340×740
    // dialog gives 1000×620 at (170, 60).
    const QSize size(std::min(width() - 40, 1000), std::min(height() - 40, 620));
    m_printPanel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void TFmThumbSaJin::showPrintPanel()
{
    // Each opening refills the source from the stored photos and starts with an empty print list.
    fillThumbnails(m_printSource, m_photos.folder(), ClientPhotos::pictures(m_photos.folder()));
    m_printList->clear();
    placePrintPanel();
    m_printPanel->show();
    m_printPanel->raise();
    m_printSource->setFocus();
}

void TFmThumbSaJin::addToPrint(int index)
{
    if (index < 0 || index >= m_printSource->count()) return;
    // Names are upper-cased, and one already on the list is not added twice.
    const QString name = m_printSource->item(index)->data(Qt::UserRole).toString().toUpper();
    if (!printNames().contains(name)) m_printList->addItem(name);
}

void TFmThumbSaJin::addAllToPrint()
{
    // Cleared first, so the list ends up holding every source photo once, in source order.
    m_printList->clear();
    for (int i = 0; i < m_printSource->count(); ++i) addToPrint(i);
}

void TFmThumbSaJin::removeFromPrint()
{
    const int row = m_printList->currentRow();
    if (row < 0) {
        m_ctx.prompt.message(QStringLiteral("삭제할 사진 화일명을 선택하세요"));
        return;
    }
    // takeItem only unlinks the item; delete frees it.
    delete m_printList->takeItem(row);
}

void TFmThumbSaJin::clearPrintList()
{
    m_printList->clear();
}

void TFmThumbSaJin::print()
{
    if (m_printList->count() == 0) {
        m_ctx.prompt.message(QStringLiteral("인쇄할 사진 목록이 없습니다."));
        return;
    }
    m_printList->setCurrentRow(0);
    QList<PrintedPhoto> photos;
    for (const QString &name : printNames()) {
        // The names on the list were upper-cased, so the file is looked up in the photo folder
        // regardless of case.
        const QString file = findFileAnyCase(m_photos.folder(), name);
        photos.append({file, m_photos.description(ClientPhotos::numberOf(name))});
    }
    // A checkedId() of -1 falls back to one photo per page.
    const int perPage = std::max(1, m_perPage->checkedId());
    m_ctx.reports.preview(photoReport(perPage, m_photos.client(), photos));
}

void TFmThumbSaJin::keyPressEvent(QKeyEvent *event)
{
    // Escape hides the print panel only while it is visible; otherwise it goes on to QDialog, and
    // F12 always accepts.
    if (event->key() == Qt::Key_Escape && m_printPanel->isVisible()) {
        m_printPanel->hide();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFmThumbSaJin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the panel centred and sized as the dialog changes size.
    if (m_printPanel->isVisible()) placePrintPanel();
}

} // namespace dovra
