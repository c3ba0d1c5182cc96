#pragma once
// The extra information of goods items: five free lines per item in the table
// "tab_dop_tov_info" of the local SQLite file "DopInfKl.db" (common folder),
// one row per goods number, replaced as a whole. The goods card ST02 writes
// it; the stock list reads it.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/lite/Lite.h"

namespace lmw::goods {

using DopInfoLines = std::array<QString, 5>;

class TDopTovInfo {
 public:
  // The file of the common folder; path, when given, instead (tests).
  explicit TDopTovInfo(const QString& path = QString());

  // Opens the file and makes the table when it is missing; false on any error.
  bool OpenDopTovInfo();
  // The lines of one item; they stay empty when there is no row or on errors.
  DopInfoLines LoadDopTovInfo(int32_t codeTov);
  // Writes the row of one item, the texts bound as values (never part of
  // the statement); false on errors.
  bool SaveDopTovInfo(int32_t codeTov, const DopInfoLines& lines);
  // The stored form of a line: every double quote becomes a blank, as the
  // rows always held it.
  static QString QuoteDopInfo(const QString& text);

  const QString& lastError() const { return lastError_; }

 private:
  QString path_;
  lite::Db MyDB;
  QString lastError_;
};

}  // namespace lmw::goods
