#pragma once
// Tables of goods in the local file "DopInfKl.db" of COMMON: the names of
// goods for the delivery services ("tab_name_prf", "tab_name_line") and the
// chains' assortment lists ("tab_price_net", goods code × client code).
// Values are always bound; a double quote of a name is stored as a blank,
// as the file has always held.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/lite/Lite.h"

namespace lmw::goods {

QString DopInfKlPath();

class TAltNameTable {
 public:
  // table: "tab_name_prf" or "tab_name_line"; path empty: DopInfKlPath().
  explicit TAltNameTable(QString table, QString path = QString());
  // Opens the file and makes the table when missing; false on failure.
  bool Open();
  void Close() { db_.close(); }
  // The stored name, empty when none or on any error.
  QString Read(int32_t code);
  // REPLACE INTO the table; false on failure.
  bool Write(int32_t code, const QString& name);
  const QString& LastError() const { return error_; }

 private:
  lite::Db db_;
  QString table_, path_, error_;
};

// The lookups of the print forms and exports: the stored name cut to 255
// characters, empty when the file, the table or the row is missing.
QString ReadNamePRF(int32_t code);
QString ReadNameLine(int32_t code);

class TPriceNetTable {
 public:
  explicit TPriceNetTable(QString path = QString());
  bool Open();
  void Close() { db_.close(); }
  bool Has(int32_t goods, int32_t client);
  // Deletes the pair when stored, stores it otherwise; the new state.
  bool Toggle(int32_t goods, int32_t client);
  // The goods codes of a client's assortment list; none on an error.
  std::vector<int32_t> GoodsOf(int32_t client);

 private:
  lite::Db db_;
  QString path_;
};

}  // namespace lmw::goods
