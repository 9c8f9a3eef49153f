/*
 * Reads and rewrites a settings file one line at a time. Every read and write goes through
 * readLines, which loads the whole file again on each call, drops a UTF-8 byte-order mark, and
 * falls back to CP949 when the bytes are not valid UTF-8. It reports which decoding it used so
 * that writeString saves the file in the same encoding. isSectionLine and splitKey parse lines for
 * both reading and writing, so both agree on what a header or a key line is.
 */
#include "IniFile.h"

#include "Cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace dovra {
namespace {

bool isSectionLine(const QString &trimmed, QString *name)
{
    if (!trimmed.startsWith(QLatin1Char('['))) return false;
    // The name is the text up to the first ']', and anything after it is ignored. A '[' line
    // without ']' is not a header, so readers go on to treat it as a possible key line.
    int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0) return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool splitKey(const QString &line, QString *key, QString *value)
{
    // The first '=' splits the key from the value, so a value may itself contain '='. For example,
    // 'a = b=c' gives key 'a' and value 'b=c'.
    int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    // One matching pair of quotes around the value is stripped, so '"x y"' gives 'x y'. A lone
    // quote of size 1 is kept as it is.
    if (value->size() >= 2 && ((value->startsWith(QLatin1Char('"')) && value->endsWith(QLatin1Char('"')))
                               || (value->startsWith(QLatin1Char('\'')) && value->endsWith(QLatin1Char('\''))))) {
        *value = value->mid(1, value->size() - 2);
    }
    return true;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList IniFile::readLines(bool *cp949) const
{
    *cp949 = false;
    QFile f(m_path);
    // A missing or unreadable file reads as no lines, so every lookup returns its default.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Files written by the Windows program are in the Korean code page.
        text = fromCp949(bytes);
        *cp949 = true;
    }
    // A file that ends in a line break yields a final empty element here, which writeString trims
    // before editing.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool cp949 = false;
    const QStringList lines = readLines(&cp949);
    bool inSection = false;
    for (const QString &line : lines) {
        QString trimmed = line.trimmed();
        QString name;
        if (isSectionLine(trimmed, &name)) {
            // Each header decides whether the lines after it belong to the wanted section. Lines
            // before any header are never searched, and a section that appears twice is searched
            // in both places.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || trimmed.startsWith(QLatin1Char(';'))) continue;
        QString k, v;
        // The first matching key wins, even across a repeated section.
        if (splitKey(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) return v;
    }
    return defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // An absent key reads as an empty string, which fails toInt and gives the default. Text such
    // as '12abc' does the same.
    int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break would make the value a second line (and another key).
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || key.contains(QLatin1Char('\n'))
        || key.contains(QLatin1Char('\r')))
        return false;
    bool cp949 = false;
    // A file that is there but cannot be read is not replaced by one key.
    if (exists() && !QFile(m_path).open(QIODevice::ReadOnly)) return false;
    QStringList lines = exists() ? readLines(&cp949) : QStringList();
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    // Only the first section with this name is edited, and it runs to the next header or to the
    // end of the file.
    int sectionStart = -1, sectionEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines[i].trimmed(), &name)) {
            if (sectionStart >= 0) { sectionEnd = i; break; }
            if (name.compare(section, Qt::CaseInsensitive) == 0) sectionStart = i;
        }
    }
    const QString newLine = key + QLatin1Char('=') + value;
    if (sectionStart < 0) {
        // A blank line separates the new section from the existing text, unless the file had no
        // lines.
        if (!lines.isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(newLine);
    } else {
        int found = -1, lastKey = sectionStart;
        for (int i = sectionStart + 1; i < sectionEnd; ++i) {
            QString k, v;
            if (lines[i].trimmed().startsWith(QLatin1Char(';'))) continue;
            if (splitKey(lines[i], &k, &v)) {
                lastKey = i;
                if (k.compare(key, Qt::CaseInsensitive) == 0) { found = i; break; }
            }
        }
        // A replaced line takes the caller's key spelling and the bare value, dropping the old
        // spacing or quotes. A new key goes after the section's last key line, or right after the
        // header when there is none, so closing blank or comment lines stay after it.
        if (found >= 0) lines[found] = newLine;
        else lines.insert(lastKey + 1, newLine);
    }

    // Lines are always written back with CRLF endings and a final line break, whatever endings the
    // file had.
    QString text = lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    QByteArray bytes;
    if (cp949) {
        auto encoded = toCp949(text);
        // A file read as CP949 is saved as CP949. When the text cannot be encoded that way, it is
        // saved as UTF-8 instead.
        bytes = encoded ? *encoded : text.toUtf8();
    } else {
        bytes = text.toUtf8();
    }
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(bytes);
    // The target file is replaced only when commit succeeds, and commit's result is returned.
    return out.commit();
}

int IniFile::removeStaleSaveFiles(const QString &path, const QDateTime &before)
{
    const QFileInfo ini(path);
    // QSaveFile writes "<name>.XXXXXX" beside the file and renames it at the end.
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(ini.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}$"),
                                 QRegularExpression::CaseInsensitiveOption);
    int removed = 0;
    const QFileInfoList entries = QDir(ini.path()).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : entries)
        if (own.match(f.fileName()).hasMatch() && f.lastModified() < before && QFile::remove(f.filePath())) ++removed;
    return removed;
}

} // namespace dovra
