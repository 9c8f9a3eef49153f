/*
 * Runs the client register screen: a card of inputs built from the register, a grid of BUSINESS
 * rows in name order, four previews of the loaded client's slot photos, and buttons that add,
 * modify, delete, export, or open the memo or photo screens. Double-clicking a row loads it into
 * the card, which records the client's stored name, its CUSTNO in a hidden masked edit, and a
 * RowStamp. Saving and deleting go through writeInTransaction with such a stamp, then reload the
 * list. Anything that scans the whole list first waits for the filler through wholeList().
 */
#include "TFmBusiness.h"
#include "data/RowStamp.h"
#include "ClientRegister.h"

#include "ClientPhotos.h"
#include "TFmThumbSaJin.h"
#include "ui/Widgets.h"

#include "TFmImage.h"
#include "TfmBizMemo.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/Serials.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/SheetExport.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/ListFiller.h"
#include "ui/InputLimits.h"
#include "ui/KeyNav.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "services/LoginState.h"

#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dovra {

QStringList TFmBusiness::slotColumns()
{
    // Indexed by slot 0–3, in the same order as kSlotTitles; each column holds a photo's name
    // without its extension.
    return {QStringLiteral("FRONTIMG"), QStringLiteral("BACKIMG"), QStringLiteral("LEFTSIDEIMG"), QStringLiteral("RIGHTSIDEIMG")};
}

namespace {

// The group box titles of the four previews, by slot.
const char *const kSlotTitles[] = {"계약서", "신분증", "기타사진1", "기타사진2"};


// The client list's columns, from the register.
QList<RowsModel::Column> clientColumns()
{
    QList<RowsModel::Column> out;
    // List columns follow the register's order, not the card's tab order.
    for (const RegisterField &f : clientRegister()) out.append({f.column, f.title, {}});
    return out;
}

} // namespace

TFmBusiness::TFmBusiness(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , today([] { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); })
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBusiness"));
    setWindowTitle(QStringLiteral("거래처 등록"));
    // The returned flag gates the read-only lock on the write buttons further down.
    const bool upgraded = Schema::upgradeAtClientScreen(m_ctx.dm.AdoConnR, messagesTo(m_ctx.prompt));

    auto *card = new QGridLayout;
    card->setHorizontalSpacing(6);
    QList<QWidget *> chain;
    int i = 0;
    // m_fields and chain follow clientCardOrder(), so m_fields.first() is CARNO and
    // m_fields.last() is COMMENT; later code relies on both ends.
    for (const QString &column : clientCardOrder()) {
        // Dereferenced without a check, so every card column must be in the register.
        const RegisterField &f = *registerField(clientRegister(), column);
        auto *e = new QLineEdit;
        e->setObjectName(f.input);
        // The input holds whatever the column holds (the save checks the bytes).
        e->setMaxLength(f.bytes);
        QLabel *label = makeLabel(f.label, e);
        // Narrow inputs go two to a row, so i = 5 lands on row 2, column 2. The wide ones, at i =
        // 10 and 11, span three columns on rows 6 and 7, leaving row 5 empty.
        const int row = f.wide ? 6 + (i - 10) : i / 2, col = f.wide ? 0 : (i % 2) * 2;
        card->addWidget(label, row, col);
        card->addWidget(e, row, col + 1, 1, f.wide ? 3 : 1);
        m_fields.append({e, f.column, f.label, f.bytes});
        chain.append(e);
        ++i;
    }
    // KeraeEdit is the CARNO input.
    KeraeEdit = m_fields.first().edit;
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    // CUSTNO is set here without its dashes and the mask puts them back. The edit stays hidden and
    // serves only as the marker that noClientLoaded() reads.
    CodeEdit->setInputMask(QStringLiteral("9999-99-99-99999;_"));
    CodeEdit->setReadOnly(true);
    CodeEdit->hide();

    auto *add = makeButton(QStringLiteral("AddBtn"), QStringLiteral("추가저장(&S)"));
    auto *modify = makeButton(QStringLiteral("SaveBtn"), QStringLiteral("수정저장(&A)"));
    auto *del = makeButton(QStringLiteral("DelBtn"), QStringLiteral("삭제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    auto *excel = makeButton(QStringLiteral("Btn_Excel"), QStringLiteral("엑셀변환"));
    auto *memo = makeButton(QStringLiteral("BitBtn1"), QStringLiteral("기타사항 등록"));
    auto *photo = makeButton(QStringLiteral("BtnPicture"), QStringLiteral("사진 등록"));
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(add, &QPushButton::clicked, this, [this] { save(false); });
    connect(modify, &QPushButton::clicked, this, [this] { save(true); });
    connect(del, &QPushButton::clicked, this, &TFmBusiness::deleteClient);
    connect(clear, &QPushButton::clicked, this, &TFmBusiness::clearCard);
    connect(excel, &QPushButton::clicked, this, &TFmBusiness::exportSheet);
    connect(memo, &QPushButton::clicked, this, &TFmBusiness::openMemo);
    connect(photo, &QPushButton::clicked, this, &TFmBusiness::openPhotos);
    connect(closeButton, &QPushButton::clicked, this, [this] { closeScreen(this); });
    // Happens only when the upgrade call returned true and the login is read-only; export, memo,
    // photos and close stay enabled.
    if (upgraded && m_ctx.login.readOnlyB())
        for (QPushButton *b : {add, modify, clear, del}) b->setEnabled(false);

    // The four slot previews.
    auto *previews = new QHBoxLayout;
    for (int s = 0; s < 4; ++s) {
        auto *box = new QGroupBox(QString::fromUtf8(kSlotTitles[s]));
        auto *l = new QLabel;
        l->setObjectName(QStringLiteral("ImgSlot%1").arg(s + 1));
        l->setFixedSize(120, 120);
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
        // The screen filters each preview's events so that a double-click opens that slot's photo.
        l->installEventFilter(this);
        auto *bl = new QVBoxLayout(box);
        bl->addWidget(l);
        previews->addWidget(box);
        m_previews.append(l);
        // m_previewFiles runs parallel to m_previews, with one entry per slot.
        m_previewFiles.append(QString());
    }

    EdSearUpChe = new QLineEdit;
    EdSearUpChe->setObjectName(QStringLiteral("EdSearUpChe"));
    EdSearUpChe->setMaxLength(30);
    connect(EdSearUpChe, &QLineEdit::returnPressed, this, &TFmBusiness::search);
    auto *searchBox = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("거래처 찾기"));
    searchLabel->setBuddy(EdSearUpChe);
    searchBox->addWidget(searchLabel);
    searchBox->addWidget(EdSearUpChe, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, modify, del, clear, excel, memo, photo}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    m_model = new RowsModel(this);
    m_model->setColumns(clientColumns());
    // The filler fills m_model in parts; reload() starts it and wholeList() waits for it.
    m_filler = new ListFiller(m_model, m_ctx.prompt, this);
    GridUpChe = new DataGrid;
    GridUpChe->setObjectName(QStringLiteral("GridUpChe"));
    GridUpChe->setModel(m_model);
    GridUpChe->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // rowChosen loads the chosen row into the card.
    connect(GridUpChe, &DataGrid::rowChosen, this, &TFmBusiness::loadClient);
    GridUpChe->setArrowsScroll(true);

    auto *top = new QHBoxLayout;
    top->addLayout(card, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(searchBox);
    right->addLayout(previews);
    right->addStretch();
    top->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("선택: 더블클릭,엔터키")));
    layout->addWidget(GridUpChe, 1);
    resize(1180, 640);

    m_nav = new KeyNav(this);
    m_nav->setChain(chain);
    // From the remarks, Enter and Down go to the add button.
    m_nav->onEnter(m_fields.last().edit, [add] { add->setFocus(); return true; });
    // eventFilter catches Down from the last input.
    m_fields.last().edit->installEventFilter(this);
    m_edits = new EditWatch(this);
    m_notice = std::make_unique<ChangedNotice>(this);
    reload();
    KeraeEdit->setFocus();
}

bool TFmBusiness::noticeShown() const
{
    // Also false while m_notice has not been made.
    return m_notice && m_notice->shown();
}

void TFmBusiness::tablesChanged(const QStringList &tables)
{
    // Changes are ignored while no list is open or when BUSINESS is not among the changed tables.
    if (!m_listOpen || !tables.contains(QStringLiteral("BUSINESS"))) return;
    // mayReadAgain decides, from the card's edits and the notice, whether to re-read now; when it
    // says no, nothing is reloaded.
    if (!mayReadAgain(m_edits->edited(), *m_notice)) return;
    const int row = GridUpChe->currentRowIndex();
    // The current row's CUSTNO is kept so the same client can be found again once the list is
    // replaced.
    const QString custNo = row >= 0 && row < m_model->rowCount() ? m_model->text(row, QStringLiteral("CUSTNO")) : QString();
    if (!reload() || custNo.isEmpty()) return;
    // The re-read list is completed before it is searched for the kept CUSTNO.
    if (!wholeList()) return;
    const int again = m_model->find(QStringLiteral("CUSTNO"), custNo);
    if (again >= 0) loadClient(again);
}

bool TFmBusiness::reload()
{
    // The first clients show at once, the rest arrive while the window goes on;
    // whatever looks through the whole list reads the rest first (wholeList).
    try {
        // If start throws a DbError, m_listOpen is left false, which makes tablesChanged ignore
        // changes and exportSheet refuse.
        m_filler->start(m_ctx.dm.AdoConnR, QStringLiteral("select * from Business Order by  CarNo"));
        m_listOpen = true;
        if (m_notice) m_notice->hide(); // the list is as the database has it now
        // The grid is put on the first row after each fill.
        GridUpChe->setCurrentRowIndex(0);
        return true;
    } catch (const DbError &) {
        m_listOpen = false;
        return false;
    }
}

bool TFmBusiness::wholeList()
{
    // When this is false, callers return without acting on part of the list.
    return m_filler->whole();
}

int TFmBusiness::currentRow() const
{
    const int r = GridUpChe->currentRowIndex();
    // With no current grid row the first row stands in; the result is -1 only when the list is
    // empty.
    return r >= 0 ? r : (m_model->rowCount() > 0 ? 0 : -1);
}

bool TFmBusiness::noClientLoaded() const
{
    QString code = CodeEdit->displayText();
    // The mask shows blanks as '_', so an empty edit reads "    -  -  -     " after this replace,
    // which trims to "-  -  -".
    code.replace(QLatin1Char('_'), QLatin1Char(' '));
    return code.trimmed() == QLatin1String("-  -  -") || code.trimmed().isEmpty();
}

QString TFmBusiness::photoFolderName(int row) const
{
    const QString dir = m_model->text(row, QStringLiteral("SAJINDIR")).trimmed();
    // SAJINDIR, trimmed, names the photo folder; when it is empty the stored client name is used,
    // untrimmed.
    return dir.isEmpty() ? m_model->text(row, QStringLiteral("CARNO")) : dir;
}

void TFmBusiness::loadClient(int row)
{
    // Rows out of range, including rows that have not arrived yet, are ignored.
    if (row < 0 || row >= m_model->rowCount()) return;
    if (m_edits) m_edits->reset();
    GridUpChe->setCurrentRowIndex(row);
    QString code = m_model->text(row, QStringLiteral("CUSTNO"));
    // The dashes are dropped and the input mask puts them back.
    CodeEdit->setText(code.remove(QLatin1Char('-')));
    m_loadedName = m_model->text(row, QStringLiteral("CARNO"));
    for (const Field &f : std::as_const(m_fields)) f.edit->setText(m_model->text(row, f.column));
    // The stamp records the row as listed, keyed by CARNO over stampColumns(); a later modify
    // writes against it.
    m_loadedClient.loaded(this, RowStamp(QStringLiteral("BUSINESS"), {QStringLiteral("CARNO")}, m_model->rows(), row, stampColumns()));
    // The photos live under the installation's own data folder, on every PC
    // (the database path may be the server's).
    const QString folder = ClientPhotos::root(m_ctx.dm) + photoFolderName(row);
    for (int s = 0; s < 4; ++s) {
        // The slot value plus ".JPG" names the file, matched in any case. An empty slot, or a file
        // that fails to load, clears both the preview and its path, so showSlot then opens
        // nothing.
        const QString number = m_model->text(row, slotColumns()[s]).trimmed();
        const QString file = number.isEmpty() ? QString() : findFileAnyCase(folder, number + QStringLiteral(".JPG"));
        QPixmap pixmap;
        if (!file.isEmpty() && pixmap.load(file)) {
            // Scaled to fit 116×116 inside the 120×120 label, keeping the aspect ratio.
            m_previews[s]->setPixmap(pixmap.scaled(m_previews[s]->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            m_previewFiles[s] = file;
        } else {
            m_previews[s]->clear();
            m_previewFiles[s].clear();
        }
    }
}

QString TFmBusiness::slotFile(int slot) const
{
    // The path of the picture the slot last showed; empty when it shows none or the slot is out of
    // range.
    return m_previewFiles.value(slot);
}

bool TFmBusiness::slotShown(int slot) const
{
    // True only for an index in range whose preview holds a picture.
    return slot >= 0 && slot < m_previews.size() && !m_previews[slot]->pixmap().isNull();
}

void TFmBusiness::search()
{
    const QString wanted = EdSearUpChe->text().trimmed();
    // An empty search term does nothing.
    if (wanted.isEmpty()) return;
    if (!wholeList()) return;
    // Repaints are held off during the scan and turned back on both before loading a match and
    // after a miss.
    GridUpChe->setUpdatesEnabled(false);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString name = m_model->text(r, QStringLiteral("CARNO"));
        // The first row in list order whose name contains the term, ignoring case, wins; a miss
        // leaves the card and the grid as they were.
        if (name == wanted || name.contains(wanted, Qt::CaseInsensitive)) {
            GridUpChe->setUpdatesEnabled(true);
            loadClient(r);
            return;
        }
    }
    GridUpChe->setUpdatesEnabled(true);
}

void TFmBusiness::moveToCustNo(const QString &custNo)
{
    if (!wholeList()) return;
    const int r = m_model->find(QStringLiteral("CUSTNO"), custNo);
    // Only sets the grid's current row; an unknown CUSTNO leaves the grid where it is.
    if (r >= 0) GridUpChe->setCurrentRowIndex(r);
}

void TFmBusiness::clearCard()
{
    for (const Field &f : std::as_const(m_fields)) f.edit->clear();
    CodeEdit->clear();
    m_loadedName.clear();
    // With the loaded name and the stamp cleared, modify asks for a row to be chosen first.
    m_loadedClient.clear();
    if (m_edits) m_edits->reset();
    KeraeEdit->setFocus();
}

QStringList TFmBusiness::stampColumns() const
{
    // CUSTNO plus every card column: the columns each RowStamp of this screen is taken over.
    QStringList columns{QStringLiteral("CUSTNO")};
    for (const Field &f : std::as_const(m_fields)) columns << f.column;
    return columns;
}

void TFmBusiness::save(bool modify)
{
    // The name is trimmed before the empty check, so blanks alone count as missing.
    const QString name = TrimText(KeraeEdit->text());
    if (name.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("거래처명이 누락이 되어 있습니다."));
        KeraeEdit->setFocus();
        return;
    }
    for (const Field &f : std::as_const(m_fields))
        if (!checkRegisterInput(m_ctx.prompt, f.edit, *registerField(clientRegister(), f.column))) return;
    DbConnection &db = m_ctx.dm.AdoConnR;
    QString custNo, duplicate;
    int modifiedRow = -1;
    std::function<void()> write;
    RowStamp next;
    QStringList insertedColumns;
    QVariantList insertedValues;
    if (modify) {
        // Modify needs a client loaded into the card, not just a row selected in the grid.
        if (noClientLoaded() || m_loadedName.isEmpty()) {
            m_ctx.prompt.message(chooseRowFirstMessage());
            return;
        }
        // The client loaded into the card is written, whatever row the list is on.
        const QString old = m_loadedName;
        // The loaded client came from a row that has arrived.
        int row = -1;
        // The loaded client's row is found by its exact stored name among the rows that have
        // arrived.
        for (int r = 0; r < m_model->rowCount() && row < 0; ++r)
            if (m_model->text(r, QStringLiteral("CARNO")) == old) row = r;
        // A changed name asks for confirmation first, with No as the default button.
        if (name != old.trimmed()
            && !m_ctx.prompt.question(QStringLiteral("거래처명이 수정됩니다. 거래처명외 다른 항목 수정은\n\n"
                                                     "해당자료를 더블클릭한후에 이용하세요.\n\n수정하시겠습니까?"),
                                      QStringLiteral("질문"), Prompt::Button::No))
            return;
        custNo = m_model->text(row, QStringLiteral("CUSTNO"));
        // Unrenamed, the client keeps its place in the list: its row is changed where it stands.
        if (name == old.trimmed()) modifiedRow = row;
        QStringList assigned;
        // Every card input is written, the name included, each value passed through QuotedText and
        // each column name through ColumnSql.
        for (const Field &f : std::as_const(m_fields)) assigned << ColumnSql(f.column) + QLatin1Char('=') + QuotedText(f.edit->text());
        write = [this, &db, &next, assigned, old, name] {
            // The update is matched by the old name and carries the stamp taken at load; the
            // RowChanged and RowGone results handled below are reported against that stamp.
            executeOnRow(db, m_loadedClient.stamp(),
                         QStringLiteral("UPDATE BUSINESS SET %1 WHERE CARNO=%2").arg(assigned.join(QStringLiteral(", ")), QuotedText(old)));
            // The stamp is read again under the new name, so the next save goes against what was
            // just written.
            next = m_loadedClient.stamp().reread(db, {name});
        };
    } else {
        // Captures by reference: custNo, duplicate, next and the inserted lists are set here and
        // read after writeInTransaction returns.
        write = [&] {
            takeSaveTurn(db); // the check and the day's serial, one seat at a time
            const DbRows same = db.query(QStringLiteral("Select CarNo From Business Where CarNo=%1 ").arg(QuotedText(name)));
            if (!same.isEmpty()) {
                duplicate = same.text(0, QStringLiteral("CARNO")); // nothing is written
                return;
            }
            const QString day = today();
            const DbRows largest = db.query(largestSerialSql(QStringLiteral("Business"), QStringLiteral("CustNo"), QStringLiteral("CustID"), day));
            // The new CUSTNO is the day's next serial after the largest CustID found for that day.
            custNo = nextDailySerial(day, largest.text(0, QStringLiteral("CUSTID")));
            QStringList columns{QStringLiteral("CUSTNO")}, values{QuotedText(custNo)};
            insertedColumns = columns;
            // insertedColumns and insertedValues record what the insert wrote, with the texts
            // trimmed, for wasWritten to look for.
            insertedValues = {custNo};
            for (const Field &f : std::as_const(m_fields)) {
                columns << ColumnSql(f.column);
                values << QuotedText(f.edit->text());
                insertedColumns << ColumnSql(f.column);
                insertedValues << TrimText(f.edit->text());
            }
            db.execute(QStringLiteral("INSERT INTO BUSINESS (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            // The new row is read back by name to become the card's stamp.
            next = RowStamp(QStringLiteral("BUSINESS"), {QStringLiteral("CARNO")},
                            db.query(QStringLiteral("select * from Business where CarNo=?"), {name}), 0, stampColumns());
        };
    }
    // A new client whose commit answer was lost is there when a row holds
    // its serial and every value the insert wrote.
    const auto wasWritten = [&] {
        // Applies only to an insert that got as far as choosing its serial.
        return !modify && !custNo.isEmpty() && storedAsWritten(db, QStringLiteral("BUSINESS"), insertedColumns, insertedValues);
    };
    const WriteResult written = writeInTransaction(db, write, nullptr, wasWritten);
    // Only a plain success gets past these checks.
    if (written == WriteResult::Uncertain) {
        m_ctx.prompt.message(saveUncertainMessage());
        return;
    }
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오."));
        return;
    }
    if (written == WriteResult::Failed) {
        m_ctx.prompt.message(QStringLiteral("중복된 거래처명이 존재하거나 자료저장 중 오류가 발생하였습니다."));
        return;
    }
    if (written == WriteResult::RowGone) {
        m_ctx.prompt.message(rowChangedElsewhereMessage());
        // The row is gone, so the list is re-read and the card emptied.
        reload();
        clearCard();
        return;
    }
    if (written == WriteResult::RowChanged) {
        // The name is copied here because the reload callback finds the client again by it.
        const QString loaded = m_loadedName;
        // showChanged gets a callback that reloads the list and then loads the client again by
        // name, or clears the card if the client has gone. When showChanged returns true, the
        // card's edits are marked as still pending.
        if (m_loadedClient.showChanged(this, m_ctx.prompt, [&] {
                reload();
                int r = -1;
                for (int i = 0; i < m_model->rowCount() && r < 0; ++i)
                    if (m_model->text(i, QStringLiteral("CARNO")) == loaded) r = i;
                if (r >= 0) loadClient(r);
                else clearCard();
            })
            && m_edits)
            m_edits->markEdited();
        return;
    }
    // A duplicate name writes nothing and the transaction still succeeds, so the duplicate can
    // only be caught here, after the result checks.
    if (!duplicate.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("동일한 거래처명이 이미 등록되어 있습니다.\n\n거래처명:") + duplicate);
        return;
    }
    QString shown = custNo;
    // For modify, custNo came from the list row; for a new client it is the serial just assigned.
    CodeEdit->setText(shown.remove(QLatin1Char('-')));
    m_loadedName = name;
    // The stamp read inside the write becomes the one the next modify goes against.
    m_loadedClient.saved(this, next);
    // An unrenamed client keeps its place, so its row is refreshed where it stands. Anything else,
    // or a failed re-read, falls through to a full reload.
    if (modifiedRow >= 0 && !custNo.isEmpty()) {
        try {
            const DbRows fresh = db.query(QStringLiteral("select * from Business where CustNo=?"), {custNo});
            // Exactly one row is required; zero or several fall back to a reload.
            if (fresh.size() == 1) {
                m_model->updateRow(modifiedRow, fresh);
                GridUpChe->setCurrentRowIndex(modifiedRow);
                return;
            }
        } catch (const DbError &) {
        }
    }
    reload();
    // After the reload the grid moves to the saved client, once the whole list has arrived.
    moveToCustNo(custNo);
}

void TFmBusiness::deleteClient()
{
    // The confirmation comes before the empty-list check, with Yes as the default button.
    if (!m_ctx.prompt.question(QStringLiteral("지금 선택한 거래처를 삭제하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::Yes)) return;
    if (m_model->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The grid's current row is the one deleted, which need not be the client shown in the card.
    const int row = currentRow();
    const QString name = m_model->text(row, QStringLiteral("CARNO"));
    // This picks the client to show afterwards: the next row's CUSTNO, else the previous row's,
    // else none. Deleting row 4 of 5 picks row 3.
    const QString next = row + 1 < m_model->rowCount() ? m_model->text(row + 1, QStringLiteral("CUSTNO"))
                                                       : (row > 0 ? m_model->text(row - 1, QStringLiteral("CUSTNO")) : QString());
    DbConnection &db = m_ctx.dm.AdoConnR;
    // The stamp is taken over the row as it is listed now.
    const RowStamp listed(QStringLiteral("BUSINESS"), {QStringLiteral("CARNO")}, m_model->rows(), row, stampColumns());
    const WriteResult written = writeInTransaction(db, [&] {
        // Deletes by name, checked against that stamp.
        executeOnRow(db, listed, QStringLiteral("DELETE FROM BUSINESS WHERE CARNO=%1").arg(QuotedText(name)));
    });
    if (written == WriteResult::RowChanged) {
        // Nothing deleted: the card shows the client as it is stored now.
        m_ctx.prompt.message(rowChangedReloadedMessage());
        reload();
        if (!wholeList()) return;
        // The client is found again by name, since its row may have moved.
        const int r = m_model->find(QStringLiteral("CARNO"), name);
        if (r >= 0) loadClient(r);
        return;
    }
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        return;
    }
    // Both mean the row could not be deleted as listed, so the list is re-read and the card left
    // as it is.
    if (written == WriteResult::Failed || written == WriteResult::RowGone) {
        m_ctx.prompt.message(QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 없습니다.\n\n"
                                            "화면을 최근 자료로 갱신 하겠습니다."));
        reload();
        return;
    }
    reload();
    if (!wholeList()) return;
    // The neighbour chosen before the delete is loaded; without one the card is cleared.
    const int r = m_model->find(QStringLiteral("CUSTNO"), next);
    if (r >= 0) loadClient(r);
    else clearCard();
}

// Exports the whole list as one sheet and returns the path; returns empty when no list is open,
// the list is empty, or the list could not be completed.
QString TFmBusiness::exportSheet()
{
    // m_listOpen is false when the last reload failed.
    if (!m_listOpen) {
        m_ctx.prompt.message(QStringLiteral("자료를 먼저 호출하세요."));
        return QString();
    }
    if (m_model->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
        return QString();
    }
    SheetSection s;
    s.title = QStringLiteral("거래처리스트");
    s.titleColumn = 4;
    s.cutTitles = true;
    QStringList fields;
    // Sheet columns follow the register's list order and titles.
    for (const RegisterField &f : clientRegister()) {
        s.columns.append({f.title, false, {}});
        fields << f.column;
    }
    if (!wholeList()) return QString(); // never a part of the list as if it were all of it
    const DbRows &rows = m_model->rows();
    s.rowCount = rows.size();
    // The cell reader holds the model's rows by reference, so they must stay unchanged until run
    // returns.
    s.cell = [&rows, fields](int r, int c) { return rows.value(r, fields[c]); };
    // The grid's current row is saved here and put back once the exporter returns.
    const int remembered = GridUpChe->currentRowIndex();
    SheetExporter exporter(m_ctx.prompt, this);
    // An openFile hook in the context replaces the exporter's own.
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    const QString path = exporter.run({QStringLiteral("거래처"), {s}}, QStringLiteral("거래처"));
    GridUpChe->setCurrentRowIndex(remembered);
    return path;
}

void TFmBusiness::openMemo()
{
    // Works from the name typed in the card and checks it against the database, not the list, so a
    // name that was never saved is refused.
    const QString name = TrimText(KeraeEdit->text());
    if (name.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("거래처명을 불러오세요."));
        return;
    }
    try {
        if (m_ctx.dm.AdoConnR.query(QStringLiteral("Select CarNo from Business where CarNo=%1").arg(QuotedText(name))).isEmpty()) {
            m_ctx.prompt.message(QStringLiteral("등록되지 않은 거래처입니다. 거래처등록에서 등록하여 사용하세요"));
            return;
        }
    } catch (const DbError &e) {
        m_ctx.prompt.message(e.message());
        return;
    }
    // The memo dialog runs modally for the trimmed name.
    TfmBizMemo memo(m_ctx.dm, m_ctx.prompt, name, this);
    memo.exec();
}

void TFmBusiness::openPhotos()
{
    if (m_model->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("거래처를 먼저 등록한후 사진을 추가하세요."));
        KeraeEdit->setFocus();
        return;
    }
    if (noClientLoaded()) {
        m_ctx.prompt.message(QStringLiteral("사진을 추가할 자료를 더블클릭하여 선택해 주십시오"));
        return;
    }
    const QString name = TrimText(KeraeEdit->text());
    if (name.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("하단의 자료를 더블클릭하여 거래처를 불러온후 사진을 추가하세요"));
        return;
    }
    const int row = currentRow();
    // The card must show the grid's current client; a card whose name was edited, or a grid moved
    // to another row, is refused.
    if (name != m_model->text(row, QStringLiteral("CARNO")).trimmed()) {
        m_ctx.prompt.message(QStringLiteral("해당자료를 더블클릭한후에 이용하세요."));
        return;
    }
    const QString custNo = m_model->text(row, QStringLiteral("CUSTNO"));
    // The stored name, untrimmed, is what the photo screen receives.
    const QString client = m_model->text(row, QStringLiteral("CARNO"));
    // openPhotoScreen, when set, takes the place of the modal dialog.
    if (openPhotoScreen) {
        openPhotoScreen(client);
    } else {
        TFmThumbSaJin photos(m_ctx, client, this);
        photos.exec();
    }
    // After the photo screen closes, the list is re-read and the client loaded again by CUSTNO, so
    // slot changes reach the previews.
    reload();
    if (!wholeList()) return;
    const int again = m_model->find(QStringLiteral("CUSTNO"), custNo);
    if (again >= 0) loadClient(again);
}

void TFmBusiness::showSlot(int slot)
{
    if (m_model->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("거래처를 먼저 등록하세요."));
        return;
    }
    if (noClientLoaded()) {
        m_ctx.prompt.message(QStringLiteral("하단의 자료를 더블클릭하여 선택해 주십시오"));
        return;
    }
    const QString name = TrimText(KeraeEdit->text());
    if (name.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("하단의 자료를 더블클릭하여 거래처를 불러오세요."));
        return;
    }
    // Same rule as openPhotos: the card must show the grid's current client.
    if (name != m_model->text(currentRow(), QStringLiteral("CARNO")).trimmed()) {
        m_ctx.prompt.message(QStringLiteral("아래 목록에서 해당자료를 더블클릭한후에 이용하세요."));
        return;
    }
    const QString file = slotFile(slot);
    // A slot without a picture, or whose file has since gone, silently opens nothing.
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    TFmImage viewer(file, this);
    viewer.exec();
}

bool TFmBusiness::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // qobject_cast gives null for anything but a label, and null matches no preview.
        const int slot = m_previews.indexOf(qobject_cast<QLabel *>(watched));
        if (slot >= 0) {
            showSlot(slot);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // From the remarks, Down also goes to the add button.
        if (watched == m_fields.last().edit && key->key() == Qt::Key_Down) {
            // The add button is found again by its object name, because the constructor keeps no
            // pointer to it.
            findChild<QPushButton *>(QStringLiteral("AddBtn"))->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFmBusiness::keyPressEvent(QKeyEvent *event)
{
    // Keys that screenKey does not take go to QWidget's default handling.
    if (!screenKey(this, event)) QWidget::keyPressEvent(event);
}

} // namespace dovra
