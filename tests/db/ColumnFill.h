#pragma once
// Records filled through their column tables, for the SQL round trips.
#include <QByteArray>
#include <QDate>
#include <string>
#include <vector>

#include "base/Dates.h"
#include "db/docs/DocMappers.h"

namespace lmw::test {

// Every stored field of a record gets a value of its own, valid for its
// column; the fields no table stores keep a marker that must not matter.
template <class Rec>
Rec filled(const std::vector<DocColumn<Rec>>& cols) {
  Rec r;
  int i = 0;
  for (const auto& c : cols) {
    ++i;
    switch (c.conv) {
      case DocConv::Int: c.setNum(r, 100000 + i); break;
      case DocConv::Byte: c.setNum(r, (i * 7) % 250 + 1); break;
      case DocConv::Short: c.setNum(r, 30000 - i); break;
      case DocConv::Flag: c.setNum(r, i % 2); break;
      case DocConv::Real: c.setNum(r, i * 1.25 + 0.000125 * i); break;
      case DocConv::Stamp: c.setNum(r, 45356 + i / 24.0); break;
      case DocConv::Date: c.setNum(r, 45000 + i); break;
      case DocConv::Dmy: c.setNum(r, fromQDate(QDate(2024, 3, 5))); break;
      case DocConv::Packed: c.setNum(r, DMYToPackDate(i % 28 + 1, 3, 24)); break;
      case DocConv::GoodsCode: c.setNum(r, 12345 + i); break;
      case DocConv::Text: c.setText(r, QString("Д'Артаньян №%1 ").arg(i).repeated(10).left(c.len)); break;
    }
  }
  return r;
}

template <class Rec>
std::string hex(const Rec& r) {
  return QByteArray(reinterpret_cast<const char*>(r.data()), Rec::kSize).toHex().toStdString();
}

}  // namespace lmw::test
