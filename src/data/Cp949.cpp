#include "Cp949.h"

#include <cerrno>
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

Iconv &fromCp949Converter()
{
    thread_local Iconv cv("UTF-8", "CP949");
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

QString fromCp949(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return QString();
    bool ascii = true;
    for (char c : bytes) if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii) return QString::fromLatin1(bytes);

    Iconv &cv = fromCp949Converter();
    if (!cv.valid()) return QString::fromLatin1(bytes);
    const iconv_t cd = cv.get();
    QByteArray out;
    QByteArray chunk(bytes.size() * 3 + 4, Qt::Uninitialized);
    QByteArray in = bytes;
    char *inp = in.data();
    size_t inLeft = size_t(in.size());
    while (inLeft > 0) {
        char *outp = chunk.data();
        size_t outLeft = size_t(chunk.size());
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(chunk.constData(), chunk.size() - qsizetype(outLeft));
        if (r == size_t(-1)) {
            if (errno == E2BIG) continue;
            // An invalid or truncated sequence: replace one byte and go on.
            out.append("\xEF\xBF\xBD");
            ++inp;
            --inLeft;
        }
    }
    return QString::fromUtf8(out);
}

qsizetype cp949Length(const QString &text)
{
    auto bytes = toCp949(text);
    return bytes ? bytes->size() : -1;
}

} // namespace dovra
