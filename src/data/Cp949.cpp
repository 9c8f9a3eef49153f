#include "Cp949.h"

#include <iconv.h>
#include <mutex>

namespace dovra {
namespace {

// An iconv descriptor is not thread safe and costly to open: each thread
// opens one per direction on first use and keeps it; every conversion
// starts from the initial shift state.
class Iconv {
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() { if (valid()) iconv_close(m_cd); }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool valid() const { return m_cd != iconv_t(-1); }
    iconv_t get() const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }
private:
    iconv_t m_cd;
};

Iconv &toCp949Converter()
{
    thread_local Iconv cv("CP949", "UTF-8");
    return cv;
}

} // namespace

std::optional<QByteArray> toCp949(const QString &text)
{
    if (text.isEmpty()) return QByteArray();
    bool ascii = true;
    for (QChar c : text) {
        // A NUL would end the statement text early; a surrogate (a character
        // outside the code page, or half of one) would turn into '?'.
        if (c.unicode() == 0 || c.isSurrogate()) return std::nullopt;
        if (c.unicode() >= 0x80) ascii = false;
    }
    if (ascii) return text.toLatin1();

    Iconv &cv = toCp949Converter();
    if (!cv.valid()) return std::nullopt;
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 4, Qt::Uninitialized);
    char *inp = in.data();
    size_t inLeft = size_t(in.size());
    char *outp = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(cv.get(), &inp, &inLeft, &outp, &outLeft) == size_t(-1)) return std::nullopt;
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

namespace {

// Double-byte codes: lead 0x81-0xFE, trail 0x41-0xFE. Each lead byte's row
// of characters is read from iconv once, the first time a text needs it;
// afterwards a character is a table lookup (lists decode hundreds of
// thousands of texts). 0 in the table: no character for that pair.
constexpr int kFirstLead = 0x81, kLeads = 0xFE - 0x81 + 1, kFirstTrail = 0x41, kTrails = 0xFE - 0x41 + 1;

struct LeadRow {
    std::once_flag filled;
    char16_t chars[kTrails] = {};
};

LeadRow *leadRows()
{
    static LeadRow rows[kLeads];
    return rows;
}

const char16_t *charsOfLead(unsigned char lead)
{
    LeadRow &row = leadRows()[lead - kFirstLead];
    std::call_once(row.filled, [&row, lead] {
        Iconv cv("UTF-16LE", "CP949");
        if (!cv.valid()) return;
        for (int t = 0; t < kTrails; ++t) {
            char in[2] = {char(lead), char(kFirstTrail + t)};
            unsigned char out[8];
            char *inp = in, *outp = reinterpret_cast<char *>(out);
            size_t inLeft = 2, outLeft = sizeof out;
            // One character of two bytes, or nothing.
            if (iconv(cv.get(), &inp, &inLeft, &outp, &outLeft) != size_t(-1) && inLeft == 0 && sizeof out - outLeft == 2)
                row.chars[t] = char16_t(out[0] | (out[1] << 8));
        }
    });
    return row.chars;
}

} // namespace

QString fromCp949(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return QString();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) return QString::fromLatin1(bytes);

    QString out(n, Qt::Uninitialized); // never more characters than bytes
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = 0;
    for (qsizetype k = 0; k < i; ++k) o[w++] = p[k];
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            o[w++] = c;
            ++i;
            continue;
        }
        // A pair with no character, a lone lead byte at the end or a byte
        // that leads nothing: one replacement character for the byte, and on.
        char16_t ch = 0;
        if (c >= kFirstLead && c <= 0xFE && i + 1 < n && p[i + 1] >= kFirstTrail && p[i + 1] <= 0xFE)
            ch = charsOfLead(c)[p[i + 1] - kFirstTrail];
        if (ch) {
            o[w++] = ch;
            i += 2;
        } else {
            o[w++] = u'\uFFFD';
            ++i;
        }
    }
    out.truncate(w);
    return out;
}

qsizetype cp949Length(const QString &text)
{
    // ASCII is one byte and every Hangul syllable two (the code page holds
    // all 11 172); any other character is counted by converting the text.
    qsizetype n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u != 0 && u < 0x80) ++n;
        else if (isHangulSyllable(u)) n += 2;
        else {
            auto bytes = toCp949(text);
            return bytes ? bytes->size() : -1;
        }
    }
    return n;
}

} // namespace dovra
