#pragma once
// Shared pieces of the fuzz targets: a scratch file for readers that take a path, and a check
// that stops the run with a message when a property of the code under test fails.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The bytes written to a file with the given extension (".zip", ".mdb", ...) in a folder of
// this process; the same path every call, so nothing piles up.
QString WriteScratchFile(const uint8_t* data, size_t size, const char* extension);

// A failed property: prints what and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] void FuzzFailure(const char* what, const QString& detail = {});
#define FUZZ_CHECK(condition, detail) \
  do {                                \
    if (!(condition)) FuzzFailure(#condition, detail); \
  } while (0)
