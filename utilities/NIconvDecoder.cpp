#include "NIconvDecoder.h"

#include <QSysInfo>

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace
{
/// QString's code units.
constexpr const char *HOST_UTF16 =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr size_t FAILED = static_cast<size_t>(-1);
/// Room for the characters that a few tables give for one byte or pair.
constexpr qsizetype EXTRA_UNITS = 16;

using Converter = std::unique_ptr<void, int (*)(iconv_t)>;

Converter openConverter(const char *encoding)
{
    const iconv_t opened = iconv_open(HOST_UTF16, encoding);
    if (opened == reinterpret_cast<iconv_t>(FAILED))
        return {nullptr, iconv_close};
    return {opened, iconv_close};
}
} // namespace

namespace NIconvDecoder
{
bool knows(const char *encoding)
{
    return openConverter(encoding) != nullptr;
}

sDecoded decode(const char *encoding, QByteArrayView bytes)
{
    sDecoded decoded;
    const Converter converter = openConverter(encoding);
    if (converter == nullptr)
        return decoded;
    decoded.known = true;
    QString &text = decoded.text;
    text.resize(bytes.size() + EXTRA_UNITS);
    char *in = const_cast<char *>(bytes.data());        // iconv only reads it
    size_t inLeft = size_t(bytes.size());
    qsizetype written = 0;
    bool flushing = false;              // a table that joins letters and marks holds the last
    for (;;) {
        char *out = reinterpret_cast<char *>(text.data() + written);
        size_t outLeft = size_t(text.size() - written) * sizeof(char16_t);
        const size_t result = flushing ? iconv(converter.get(), nullptr, nullptr, &out, &outLeft)
                                       : iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        const int error = errno;
        written = text.size() - qsizetype(outLeft / sizeof(char16_t));
        if (result == FAILED && error == E2BIG) {
            text.resize(text.size() * 2);
            continue;
        }
        if (result == FAILED) {         // EILSEQ, or EINVAL: a sequence cut off by the end
            decoded.badAt = bytes.size() - qsizetype(inLeft);
            break;
        }
        if (flushing)
            break;
        flushing = true;
    }
    text.truncate(written);
    return decoded;
}
} // namespace NIconvDecoder
