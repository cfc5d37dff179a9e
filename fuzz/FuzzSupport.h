#pragma once
// What the fuzz targets share: the regional settings the program runs under, and a check that
// stops the run (so that libFuzzer keeps the input) when a rule of the parser does not hold.

#include <QLocale>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : fuzz::Fail(#cond, __FILE__, __LINE__))
