#pragma once

#include <QString>
#include <QStringList>

namespace dovra {

class Prompt;
class TDM;

// The photos of a client: numbered JPEG files (001.JPG, 002.JPG, …) in the
// client's folder under the installation's photo root, a description per
// photo in BIZSAJIN, and four slots on the client row naming the photos the
// client card shows.
class ClientPhotos {
public:
    // The slot columns of BUSINESS: contract, ID card, other 1, other 2.
    static QStringList slotColumns();
    // The photo root: the installation folder's data folder + "PIC/", found
    // whatever the case of those names. Photos stay on each PC.
    static QString root(const TDM &dm);
    // True for a picture file of this platform: .jpg / .jpeg in any case.
    static bool isPicture(const QString &fileName);
    // The number of a numbered photo ("007.JPG" → 7, any case of the
    // extension); -1 for any other file name.
    static int numberOf(const QString &fileName);
    static QString fileNameOf(int number); // 7 → "007.JPG"
    // The pictures of a folder, by name.
    static QStringList pictures(const QString &folder);
    // Where a photo waits while its deletion is written to the database.
    static QString asideName(const QString &fileName) { return QStringLiteral(".deleting-") + fileName; }

    // Loads the client's row: its folder and slots. False when the client is
    // not there (the user has been told).
    ClientPhotos(TDM &dm, Prompt &prompt, QString client);
    bool load();

    const QString &client() const { return m_client; }
    QString folder() const;              // the client's photo folder, with a trailing "/"
    const QString &folderName() const { return m_folderName; }
    QString slotValue(int slot) const { return m_slots.value(slot); }
    // The file a slot shows, as it is on the disk; empty when none.
    QString slotFile(int slot) const;
    QString description(int number) const;

    // Copies a picked picture in as the next numbered photo and puts it into
    // a slot. The new file name, or empty after telling the user.
    QString add(const QString &picked, int slot);
    bool describe(const QString &fileName, const QString &text);
    // Deletes a stored photo: its file, its description and the slots showing it.
    bool remove(const QString &fileName);
    bool clearSlot(int slot);

private:
    QString existingFile(const QString &fileName) const;
    TDM &m_dm;
    Prompt &m_prompt;
    QString m_client;
    QString m_folderName;
    QStringList m_slots;
};

} // namespace dovra
