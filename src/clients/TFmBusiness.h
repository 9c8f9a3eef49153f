#pragma once

#include "services/Refreshable.h"
#include "ui/EditWatch.h"
#include "ui/LoadedRow.h"

#include "services/RegisterField.h"
#include "services/ScreenContext.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;

namespace dovra {

class DataGrid;
class ListFiller;
class KeyNav;
class RowsModel;

// The client register: the card, the list, memo, photo previews and export.
class TFmBusiness : public QWidget, public Refreshable, public LiveList {
    Q_OBJECT
public:
    explicit TFmBusiness(ScreenContext context, QWidget *parent = nullptr);

    static QStringList slotColumns();   // FRONTIMG, BACKIMG, LEFTSIDEIMG, RIGHTSIDEIMG
    // "today" for the client numbers; replaceable in tests.
    std::function<QString()> today;
    // Opens the photo screen for a client; empty until that screen exists.
    std::function<void(const QString &client)> openPhotoScreen;

    bool reload();
    void refreshSearch() override { reload(); }
    // Saves on other PCs of clients: read again on the same client, or with
    // inputs typed in, the notice (F5 reads again).
    void tablesChanged(const QStringList &tables) override;
    bool noticeShown() const;
    // Every client read in; false (the user told) when the list broke off.
    [[nodiscard]] bool wholeList();
    void loadClient(int row);
    void search();
    void save(bool modify);
    void deleteClient();
    void clearCard();
    QString exportSheet();
    // The register's fields in list order (the exported sheet's columns).
    void openMemo();
    void openPhotos();
    void showSlot(int slot);
    // The preview file of a slot for the loaded client, empty when none.
    QString slotFile(int slot) const;
    bool slotShown(int slot) const;
    int currentRow() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field {
        QLineEdit *edit;
        QString column;
        QString label;
        int length;
    };
    bool noClientLoaded() const;
    QString photoFolderName(int row) const;
    void moveToCustNo(const QString &custNo);

    ScreenContext m_ctx;
    QList<Field> m_fields;
    QLineEdit *KeraeEdit;
    QLineEdit *CodeEdit;
    QLineEdit *EdSearUpChe;
    RowsModel *m_model;
    LoadedRow m_loadedClient; // the client in the card, as loaded
    QStringList stampColumns() const;
    DataGrid *GridUpChe;
    QList<QLabel *> m_previews;
    QStringList m_previewFiles;
    KeyNav *m_nav;
    bool m_listOpen = false;
    QString m_loadedName; // the client whose data the card holds (what a modify writes)
    ListFiller *m_filler = nullptr;
    EditWatch *m_edits = nullptr;
    std::unique_ptr<ChangedNotice> m_notice;
};

} // namespace dovra
