#pragma once
// What the fuzz targets share: the regional settings the program runs under, a check that stops the
// run (so that libFuzzer keeps the input) when a rule of the code under test does not hold, and for
// the writers' targets the records of their input and a strict XML check.

#include <QLocale>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline void UseBrazilianSettings()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: rule broken: %s\n", file, line, what);
    std::abort();
}

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input of the writers' targets as records: a tag byte, a length byte, then that many bytes of
// text: UTF-8 when the tag's high bit is set, otherwise UTF-16 code units (little-endian), any of
// them, halves of surrogate pairs, U+FFFE and U+FFFF included. The last record takes what is left.
struct Record {
    quint8 tag = 0;
    QString text;
};

inline std::vector<Record> Records(const uint8_t* data, size_t size)
{
    std::vector<Record> out;
    for (size_t i = 0; i + 2 <= size;) {
        Record r;
        r.tag = data[i];
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        const uint8_t* text = data + i + 2;
        if (r.tag & 0x80)
            r.text = Text(text, length);
        else
            for (size_t k = 0; k + 1 < length; k += 2)
                r.text += QChar(char16_t(text[k] | text[k + 1] << 8));
        out.push_back(std::move(r));
        i += 2 + length;
    }
    return out;
}

// Whether `xml` reads through a strict XML reader (encoding, characters, structure).
inline bool WellFormed(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : fuzz::Fail(#cond, __FILE__, __LINE__))
