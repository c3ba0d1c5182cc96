#pragma once
// The columns of the document tables and the record fields they carry: each
// header and the line have one table of columns, from which the parameter
// mappers, the record readers and the insert statements are made.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "db/DocColumn.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace fb {
class Query;
}

const std::vector<DocColumn<Prihod_1>>& prhColumns();  // PZ, AZ, PZ_ARH: prefix "PZ_"
const std::vector<DocColumn<Naklad_1>>& nklColumns();  // NZ, NZ_ARH: prefix "NZ_"
const std::vector<DocColumn<Vdok_1>>& vnkColumns();    // VZ, VZ_ARH: prefix "VZ_"
const std::vector<DocColumn<Prihod_2>>& tlColumns();   // line tables: no prefix
// The line columns that one walk over many documents reads. Its lines
// statement selects the document's ID and these columns alone, and
// TDmDocs::FieldsToRecTl(Q, set) fills a line from them, every other field
// as a fresh line has it; a column of the set that the statement lacks
// raises. A set is a constant beside the code that reads the fields; a name
// outside the line table throws when the set is made. Keep a set static:
// the thread's reading plan for it is kept by its address.
class TlColumnSet {
 public:
  TlColumnSet(std::initializer_list<const char*> names);
  const QStringList& names() const { return names_; }
  // "a.ID, a.NN, ...": the select list of a lines statement over alias a.
  QString selectList(const QString& alias) const;

 private:
  QStringList names_;
};

// A value as DECIMAL(18,6) text: six decimals, rounded half away from zero.
QString decimalText(double v);

// The rewrite of a header found by its number: every column but those an
// update keeps, each from the parameter of its name.
template <class Rec>
QString headerUpdateText(const QString& table, const QString& prefix, const std::vector<DocColumn<Rec>>& cols) {
  QStringList sets;
  for (const auto& c : cols)
    if (!c.keptOnUpdate) sets << QStringLiteral("  %1%2 = :_%2").arg(prefix, QLatin1String(c.name));
  return QStringLiteral("UPDATE %1 SET \n").arg(table) + sets.join(QStringLiteral(" , \n")) +
         QStringLiteral("\nWHERE (%1N = :_N) ;").arg(prefix);
}

// A header table: its column prefix, id generator and archive.
struct DocTable {
  const char* table;
  const char* prefix;
  const char* generator;
  const char* archive;  // empty when the kind has none
};

// Document totals at the four prices.
struct TRecItogSum {
  double Itog_cen = 0, Itog_sum = 0, Itog_cz = 0, Itog_czg = 0;
};

}  // namespace lmw
