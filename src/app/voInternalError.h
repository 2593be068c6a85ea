#pragma once
// An internal consistency check that failed: the operation stops and the text names the
// module that found it, e.g. "voStack:  the form stack is full".
#include <QString>
#include <stdexcept>

class TInternalError : public std::runtime_error {
public:
  TInternalError(const char* module, const char* text)
      : std::runtime_error(std::string(module) + ":  " + text) {}
  QString Text() const { return QString::fromUtf8(what()); }
};
