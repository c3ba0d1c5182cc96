#pragma once
// One column of a record table: the field it carries and how the field goes
// into the column and back. The document tables and the goods batches list
// theirs; db/ColumnConv.h moves the values.
#include <QString>

namespace lmw {

// How a field goes into its column and back.
enum class DocConv {
  Int,        // 32-bit integer
  Byte,       // integer into a byte (range-checked when read)
  Short,      // integer into a 16-bit field (range-checked when read)
  Flag,       // logical stored as 1 or 0, true only for 1
  Real,       // 6-byte real in a DECIMAL(18,6) column
  Stamp,      // date-time in a TIMESTAMP column
  Date,       // date-time in a DATE column
  Text,       // text cut to the field's capacity when read
  Dmy,        // the day, month, two-digit year bytes as a DATE
  Packed,     // packed date as a DATE
  GoodsCode,  // goods code held in a 6-byte real, stored as an integer
};

template <class Rec>
struct DocColumn {
  const char* name;  // without the table prefix for headers
  DocConv conv;
  int len;  // text capacity
  double (*num)(const Rec&);
  void (*setNum)(Rec&, double);
  QString (*text)(const Rec&);
  void (*setText)(Rec&, const QString&);
  bool keptOnUpdate = false;  // not written by updates
};

}  // namespace lmw
