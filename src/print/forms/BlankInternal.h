#pragma once
// What the parts of the print-form interpreter share: the argument records
// of a call, the evaluators of the built-in names and the run's state that
// they read.
#include <QByteArray>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace lmw::blank {

struct TBlankArg {
  double num = 0;
  QByteArray str;  // Windows-1251, at most 255 bytes
};
using TBlankArgs = std::array<TBlankArg, 6>;

enum FuncKind : uint8_t { kNum = 1, kStr = 2 };

struct FuncName {
  const char* name;  // UTF-8
  int code;
  FuncKind kind;
};
// Every built-in name, several names to a code.
const FuncName* funcNames(int& count);

// The values of the names that read no document, and of the document names
// through the document values. An unknown code gives 0 / leaves the result.
double BlankNumFunc(int code, const TBlankArgs& a);
void BlankStrFunc(int code, const TBlankArgs& a, QByteArray& result);

// The document values; false when the code is not a document name.
bool BlankDocNum(int code, const TBlankArgs& a, double& v);
bool BlankDocStr(int code, const TBlankArgs& a, QString& s);
// A document text that is a stored field as it is, in its bytes; false
// where BlankDocStr is to be asked.
bool BlankDocBytes(int code, const TBlankArgs& a, QByteArray& out);
// A line value that is one stored figure or text of an invoice line,
// found once by its name's code when a call of it is kept: where it lies in
// the line's record, so that each line reads it from the bytes there (the
// run's interpreter does, as BlankDocNum and BlankDocStr would give it).
struct LinePlace {
  uint16_t at = 0;  // its byte in the record; 0: the name is none of them
  uint8_t max = 0;  // a text's most bytes
  bool right = false;  // a figure read as 0 without the right to see purchase prices
  bool complect = false;  // the name, which the complect switch lists with its attributes
  uint32_t kinds = 0;  // a figure read as 0 where the document's kind is not among these (0: any)
  explicit operator bool() const { return at != 0; }
};
LinePlace BlankLineFigurePlace(int code);
LinePlace BlankLineTextPlace(int code);

// The shared-data names and the document's line commands.
bool BlankSharedNum(int code, const TBlankArgs& a, double& v);
bool BlankSharedStr(int code, const TBlankArgs& a, QString& s);
void BlankDocCommand(int code);
// The analysis, price-list and tare names.
bool BlankAnalitNum(int code, const TBlankArgs& a, double& v);
bool BlankAnalitStr(int code, const TBlankArgs& a, QString& s);
// The spreadsheet, file and print commands.
void BlankFileCommand(int code, const TBlankArgs& a);

// A line outside the document: the run ends with a reported error.
struct LineIndexError : std::runtime_error {
  LineIndexError() : std::runtime_error("line index") {}
};

// A whole number of an argument: truncated toward zero, within 32 bits
// (every value asks it of its index, so it is inline).
inline int32_t whole(double x) {
  if (!std::isfinite(x)) return 0;
  // Cut toward zero, as the conversion cuts a value in range.
  if (x >= 2147483648.0) return INT32_MAX;
  if (x <= -2147483649.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}
// The value as the 6-byte reals of the records hold it: within the format's
// range and no more than its 39 mantissa bits (whole prices and counts
// mostly) it is held as it is; every step of a form's figures asks it, so
// that test is inline.
double store48Rounded(double x);
[[gnu::always_inline]] inline double store48(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const uint64_t e = (bits >> 52) & 0x7FF;
  if ((bits & 0x1FFF) == 0 && e > 1023 - 129 && e <= 1023 + 126) return x;
  return store48Rounded(x);
}

// The run's state the evaluators read and write.
struct RunShared {
  int32_t status = 0;
  int32_t maxKlient = -1;
  bool argError = false;  // a call had an argument it cannot take
};
RunShared& runShared();
// Reports an error of the form at the current position (the run goes on).
void reportError(int code);

QString str(const TBlankArg& a);
QByteArray bytes(const QString& s);  // Windows-1251, cut to 255

}  // namespace lmw::blank
