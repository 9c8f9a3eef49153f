/*
 * Builds and drives the window for the company's own record, which is the first CARUSER row, with
 * a seal picture beside the inputs. The constructor lays out the inputs and the seal box, shows
 * the picture whose path PALVO.INI holds, disables the editing buttons for a read-only login, then
 * calls load. load fills the inputs from QyUser and keeps a RowStamp of that row in m_loaded. save
 * checks the inputs, then in one transaction verifies that stamp before inserting or updating, and
 * takes a fresh stamp once the write succeeds. openCompanyList opens TFmUserList with this window
 * as its parent, and that list can copy a record back through setValues.
 */
#include "TFmUser.h"
#include "data/RowStamp.h"
#include "ui/Widgets.h"

#include "CompanyFields.h"
#include "TFmUserList.h"
#include "data/DbError.h"
#include "data/IniFile.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dovra {

TFmUser::TFmUser(TDM &dm, Prompt &prompt, const LoginState &login, QWidget *parent)
    : F12Dialog(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_login(login)
{
    setObjectName(QStringLiteral("TFmUser"));
    setWindowTitle(QStringLiteral("사용자 기초 자료"));

    auto *page = new QWidget;
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // save pairs m_inputs[i] with companyFields()[i], and load fills the inputs in that same field
    // order, so this list has to follow companyFields order.
    m_inputs = buildCompanyInputs(form);

    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("ImgSeal"));
    // Pictures are scaled to the frame size less 4 pixels each way, keeping their aspect ratio: a
    // 400x200 image becomes 136x68 inside the 140x140 frame.
    m_picture->setFixedSize(140, 140);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    auto *open = makeButton(QStringLiteral("BtnOpen"), QStringLiteral("열기"));
    auto *del = makeButton(QStringLiteral("BtnPicDelete"), QStringLiteral("삭제"));
    connect(open, &QPushButton::clicked, this, &TFmUser::openPicture);
    connect(del, &QPushButton::clicked, this, &TFmUser::deletePicture);
    auto *sealBox = new QGroupBox(QStringLiteral("직  인"));
    auto *sealLayout = new QVBoxLayout(sealBox);
    sealLayout->addWidget(m_picture, 0, Qt::AlignCenter);
    auto *sealButtons = new QHBoxLayout;
    sealButtons->addWidget(open);
    sealButtons->addWidget(del);
    sealLayout->addLayout(sealButtons);
    sealLayout->addStretch();

    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addLayout(form, 1);
    pageLayout->addWidget(sealBox);
    auto *tabs = new QTabWidget;
    tabs->addTab(page, QStringLiteral("사용자 내역"));

    auto *saveButton = makeButton(QStringLiteral("BtnSave"), QStringLiteral("저 장(&S)"));
    auto *listButton = makeButton(QStringLiteral("BtnList"), QStringLiteral("상호추가"));
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(saveButton, &QPushButton::clicked, this, &TFmUser::save);
    connect(listButton, &QPushButton::clicked, this, &TFmUser::openCompanyList);
    // Closing only accepts the dialog; typed changes that were not saved are not written.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *hint = new QLabel(QStringLiteral("다음 단계 :  Enter키. 하향 화살표키(↓),  이전단계 : 상 화살표키(↑)"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(listButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(760, 470);

    // The chain covers only the company inputs, in form order, and the hint label tells the user
    // that Enter and the arrow keys step through it.
    m_nav = new KeyNav(this);
    QList<QWidget *> chain;
    for (QLineEdit *e : std::as_const(m_inputs)) chain.append(e);
    m_nav->setChain(chain);

    // The seal picture named in PALVO.INI, when it can be loaded.
    const QString seal = IniFile(m_dm.PalvoIniPath()).readString(QStringLiteral("Picture"), QStringLiteral("FileName"));
    QPixmap pixmap;
    // An empty name or a file that will not load leaves the frame empty, so hasPicture reports
    // false.
    if (!seal.isEmpty() && pixmap.load(seal))
        m_picture->setPixmap(pixmap.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // A read-only login can still open the company list, whose own buttons are disabled for the
    // same login.
    if (m_login.readOnlyB()) {
        saveButton->setEnabled(false);
        open->setEnabled(false);
        del->setEnabled(false);
    }
    load();
    m_inputs.first()->setFocus();
}

void TFmUser::load()
{
    try {
        m_dm.QyUser.open();
        m_dm.QyUser.first();
        // The stamp is cleared before reading, so an empty CARUSER leaves m_loaded unset, which
        // save takes to mean that no record was stored.
        m_loaded.clear();
        if (!m_dm.QyUser.eof()) {
            QStringList values, columns;
            // The values follow the companyFields order to match m_inputs, and the same column
            // names go into the stamp that save later verifies.
            for (const CompanyField &f : companyFields()) {
                values << m_dm.QyUser.fieldText(f.column);
                columns << f.column;
            }
            setValues(values);
            m_loaded.loaded(this, RowStamp(QStringLiteral("CARUSER"), {}, m_dm.QyUser.rows(), 0, columns));
        }
    } catch (const DbError &) {
    }
    // QyUser is closed whether or not the read threw, and a DbError leaves the inputs as they
    // were.
    m_dm.QyUser.close();
}

void TFmUser::setValues(const QStringList &values)
{
    // Copying stops at the shorter of the two lists, so extra values are ignored and extra inputs
    // keep their text.
    for (int i = 0; i < m_inputs.size() && i < values.size(); ++i) m_inputs[i]->setText(values[i]);
}

QStringList TFmUser::values() const
{
    QStringList out;
    for (QLineEdit *e : m_inputs) out << companyInputText(e);
    return out;
}

void TFmUser::save()
{
    // Invalid input returns before any transaction is started.
    if (!checkCompanyInputs(m_prompt, m_inputs)) return;
    const QList<CompanyField> &fields = companyFields();
    // Values are stored as typed; QuotedText would trim them.
    const WriteResult written = writeInTransaction(m_dm.AdoConnR, [&] {
        // The table is read inside the transaction, and that read decides between INSERT and
        // UPDATE.
        const DbRows existing = m_dm.AdoConnR.query(QStringLiteral("Select * From CarUser"));
        QStringList columns, assigned, vals;
        for (int i = 0; i < fields.size(); ++i) {
            columns << fields[i].column;
            vals << QuotedTextAsTyped(companyInputText(m_inputs[i]));
            assigned << fields[i].column + QLatin1Char('=') + vals.last();
        }
        // The record as loaded: another seat's save since then stops this one
        // (one stored meanwhile where none was loaded, too).
        if (m_loaded.isSet()) m_loaded.stamp().verify(m_dm.AdoConnR);
        else if (!existing.isEmpty()) throw RowChangedError();
        if (existing.isEmpty()) {
            m_dm.AdoConnR.execute(QStringLiteral("INSERT INTO CARUSER (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), vals.join(QLatin1Char(','))));
        } else {
            // The first row is the company: edit that one only.
            m_dm.AdoConnR.execute(QStringLiteral("UPDATE CARUSER SET %1 WHERE RDB$DB_KEY = (SELECT FIRST 1 RDB$DB_KEY FROM CARUSER)")
                                      .arg(assigned.join(QLatin1Char(','))));
        }
    });
    // On a conflict m_loaded reports it and is given load as the way to refresh the inputs;
    // nothing else is written or shown.
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        m_loaded.showChanged(this, m_prompt, [this] { load(); });
        return;
    }
    // Taking a new stamp from what was just written lets a second save compare against this one.
    // If that read fails, only the refresh is skipped and the previous stamp stays.
    if (written == WriteResult::Written) {
        try {
            QStringList columns;
            for (const CompanyField &f : fields) columns << f.column;
            m_loaded.saved(this, RowStamp(QStringLiteral("CARUSER"), {}, m_dm.AdoConnR.query(QStringLiteral("Select First 1 * From CarUser")), 0, columns));
        } catch (const DbError &) {
        }
    }
    // Every result other than Written, including a conflict that was not caught above, gets the
    // generic error message.
    m_prompt.message(written == WriteResult::Written
                         ? QStringLiteral("자료를 저장 하였습니다.")
                         : QStringLiteral("자료를 저장하는중 오류가 발생하여 저장할 수 없습니다. 다시 시도 해 보십시요"));
}

bool TFmUser::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}

void TFmUser::openPicture()
{
    IniFile palvo(m_dm.PalvoIniPath());
    const QString stored = palvo.readString(QStringLiteral("Picture"), QStringLiteral("FileName"));
    // The dialog starts at the stored picture path, or at the program folder when none is stored.
    const QString file = m_prompt.openFileName(QStringLiteral("열기"), stored.isEmpty() ? m_dm.ExeFolder() : stored,
                                               QStringLiteral("그림 파일 (*.png *.jpg *.jpeg *.bmp *.PNG *.JPG *.JPEG *.BMP);;"
                                                              "BMP 화일 (*.BMP *.bmp)"));
    if (file.isEmpty()) return;
    QPixmap pixmap;
    // When the file will not load, both the shown picture and the INI entry stay unchanged.
    if (!pixmap.load(file)) {
        m_prompt.message(QStringLiteral("선택하신 파일 ") + QFileInfo(file).fileName() + QStringLiteral("은 올바른 이미지 파일이 아닙니다.\n"));
        return;
    }
    m_picture->setPixmap(pixmap.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Only the path is stored, so the picture is loaded from that path on the next open and
    // disappears if the file has moved.
    palvo.writeString(QStringLiteral("Picture"), QStringLiteral("FileName"), file);
}

void TFmUser::deletePicture()
{
    m_picture->clear();
    // An empty FileName makes the constructor skip loading any picture.
    IniFile(m_dm.PalvoIniPath()).writeString(QStringLiteral("Picture"), QStringLiteral("FileName"), QString());
}

void TFmUser::openCompanyList()
{
    try {
        // The probe's result is discarded. It only checks that the connection works before the
        // list window opens.
        m_dm.AdoConnR.query(QStringLiteral("select comname from comuser"));
    } catch (const DbError &) {
        m_prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요."));
        return;
    }
    // The list runs modally with this window as its company, so a chosen record lands in these
    // inputs unsaved until Save is pressed.
    TFmUserList list(m_dm, m_prompt, m_login, this);
    list.exec();
}

} // namespace dovra
