#pragma once

#include "ClientPhotos.h"
#include "services/ScreenContext.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTimer;
class QScrollArea;
class QTreeView;

namespace dovra {

// The photos of one client: the stored photos with a large view and their
// descriptions, the four slots of the client card, a folder browser to add
// pictures from, and the print panel.
class TFmThumbSaJin : public QDialog {
    Q_OBJECT
public:
    TFmThumbSaJin(ScreenContext context, const QString &client, QWidget *parent = nullptr);

    // The actions of the buttons, for the keyboard, the mouse and tests.
    void selectStored(int index);
    void addPhoto();
    void saveDescription();
    void deletePhoto();
    void clearSlot(int slot);
    void openPicked();
    void browse(const QString &folder);
    void selectBrowsed(int index);
    void showPrintPanel();
    void addToPrint(int index);
    void addAllToPrint();
    void removeFromPrint();
    void clearPrintList();
    void print();

    // What the screen holds.
    const ClientPhotos &photos() const { return m_photos; }
    QStringList storedNames() const;
    QStringList browsedNames() const;
    QStringList printNames() const;
    QString selectedFile() const { return m_selected; }
    bool slotShown(int slot) const;
    // Chooses the slot a new photo goes to (0–3) and the photos per page (1, 3, 6).
    void setAddSlot(int slot);
    void setPerPage(int count);
    // Opens a picture in the viewer; replaced in tests.
    std::function<void(const QString &file)> openViewer;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The folder tree opened down to the shown folder, that folder current.
    void showFolderInTree();
    QTimer *m_treeFollow = nullptr;
    // The picture chosen in the browse list, with its folder; empty when none.
    QString pickedFile() const;
    void fillStored();
    void showSlots();
    void fillThumbnails(QListWidget *list, const QString &folder, const QStringList &names);
    void placePrintPanel();

    ScreenContext m_ctx;
    ClientPhotos m_photos;
    bool m_loaded = false;
    QString m_selected;        // upper-case name of the selected stored photo
    QString m_browseFolder;

    QListWidget *m_stored;
    QLabel *m_view;
    QScrollArea *m_viewArea;
    QLineEdit *Ed_Bigo;
    QLineEdit *m_selectedName; // hidden: the selected file name
    QList<QLabel *> m_slots;
    QComboBox *m_places;
    QFileSystemModel *m_folders;
    QTreeView *m_tree;
    QListWidget *m_browse;
    QButtonGroup *m_addSlot;

    QFrame *m_printPanel;
    QListWidget *m_printSource;
    QListWidget *m_printList;
    QButtonGroup *m_perPage;
};

} // namespace dovra
