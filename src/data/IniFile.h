#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dovra {

// A settings file read and written the way Windows' private-profile functions
// do: section and key names are matched without regard to case, values are
// taken raw (a backslash is just a backslash, surrounding blanks are dropped),
// a missing file, section or key yields the default, and writing one key
// keeps every other line of the file as it was.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Returns false when the file could not be written.
    bool writeString(const QString &section, const QString &key, const QString &value);

    // Removes what an interrupted write left beside the file: the saver's
    // temporary files ("LOMBA.INI.a1B2c3"), only those last changed before
    // `before` (the start of this program). Returns how many went.
    static int removeStaleSaveFiles(const QString &path, const QDateTime &before);

private:
    QStringList readLines(bool *cp949) const;

    QString m_path;
};

} // namespace dovra
