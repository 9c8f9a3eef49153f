/*
 * Measures, wraps and cuts text by its CP949 byte size rather than its character count. charBytes
 * sizes one character, and fitting counts how many characters from a position fit a byte budget;
 * printLines, boxLines and fitBox all cut with fitting, and appendPicked flattens a box and hands
 * the joined text to fitBox.
 */
#include "ByteText.h"

#include "Cp949.h"

namespace dovra {

int charBytes(QChar c)
{
    if (c.unicode() < 0x80) return 1;
    if (isHangulSyllable(c.unicode())) return 2;
    const qsizetype n = cp949Length(QString(c));
    // cp949Length gives -1 for a character the code page lacks; that, like 0, is counted as two
    // bytes.
    return n > 0 ? int(n) : 2;
}

int textBytes(const QString &text)
{
    int n = 0;
    for (QChar c : text) n += charBytes(c);
    return n;
}

namespace {
// The longest start of text (from index from) that fits in n bytes.
int fitting(const QString &text, int from, int n)
{
    int bytes = 0, i = from;
    while (i < text.size() && bytes + charBytes(text.at(i)) <= n) bytes += charBytes(text.at(i++));
    return i - from;
}
} // namespace

QStringList printLines(const QString &text, int n)
{
    // A short text prints as it is, on the lines it was typed on.
    if (textBytes(text) <= n) {
        QString t = text;
        t.remove(QLatin1Char('\r'));
        return t.split(QLatin1Char('\n')).mid(0, 3);
    }
    // With n = 10, six Hangul syllables (12 bytes) print as five on the first line and one on the
    // second.
    QString flat = text;
    flat.remove(QLatin1Char('\r'));
    flat.remove(QLatin1Char('\n'));
    QStringList lines;
    int at = 0;
    for (int line = 0; line < 3 && at < flat.size(); ++line) {
        const int take = fitting(flat, at, n);
        // A single character wider than n, such as a Hangul syllable when n is 1, ends the
        // wrapping instead of looping.
        if (take == 0) break;
        lines << flat.mid(at, take);
        at += take;
    }
    return lines;
}

QStringList boxLines(const QString &text, int bytesPerLine)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    QStringList out;
    for (const QString &typed : t.split(QLatin1Char('\n'))) {
        if (typed.isEmpty()) {
            out << QString();
            continue;
        }
        for (int at = 0; at < typed.size();) {
            // At least one character is taken, so a character wider than a line gets a line of its
            // own instead of stalling the loop.
            const int take = std::max(1, fitting(typed, at, bytesPerLine));
            out << typed.mid(at, take);
            at += take;
        }
    }
    return out;
}

QString fitBox(const QString &text, int bytesPerLine, int maxLines, int maxBytes)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    // Walk the typed lines piece by piece, keeping what the first maxLines box lines show.
    QString out;
    int lines = 0, bytes = 0;
    const QStringList typed = t.split(QLatin1Char('\n'));
    for (int k = 0; k < typed.size() && lines < maxLines; ++k) {
        if (k > 0) {
            // A break counts two bytes; when it no longer fits, the typed lines after it are
            // dropped.
            if (bytes + 2 > maxBytes) break;
            out += QLatin1Char('\n');
            bytes += 2;
        }
        const QString &line = typed[k];
        int at = 0;
        do {
            // take is what one box line shows, room what of it fits the bytes left: with
            // bytesPerLine 10 and maxBytes 12, seven Hangul syllables keep five on the first line,
            // then one of the two the second line shows, and the text ends there.
            const int take = std::max(line.isEmpty() ? 0 : 1, fitting(line, at, bytesPerLine));
            const int room = fitting(line, at, std::min(bytesPerLine, maxBytes - bytes));
            const int kept = std::min(take, room);
            out += line.mid(at, kept);
            bytes += textBytes(line.mid(at, kept));
            at += take;
            ++lines;
            if (kept < take) return out;
        } while (at < line.size() && lines < maxLines);
    }
    return out;
}

QString appendPicked(const QString &box, const QString &picked, int bytesPerLine, int maxLines, int maxBytes)
{
    if (box.trimmed().isEmpty()) return fitBox(picked, bytesPerLine, maxLines, maxBytes);
    QString flat = box;
    flat.remove(QLatin1Char('\r'));
    // Without its own breaks the box is rewrapped from its start together with the picked text.
    flat.remove(QLatin1Char('\n'));
    return fitBox(flat + QLatin1Char(',') + picked, bytesPerLine, maxLines, maxBytes);
}

} // namespace dovra
