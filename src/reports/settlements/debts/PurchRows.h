#pragma once
// The rows of the buyers' settlements and debts (TPurchRep) as their
// collection keeps them: ordered by the buyer's name, then by date; looked
// up by document number and buyer, the first row of the pair in that order.
// The lookup compares the buyer too: a payment or return settles a document
// of its own client only. QtCore.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

#include "model/reports/BuyerRows.h"
#include "reports/framework/FlatIndex.h"

#include <QStringList>

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class PurchRows {
 public:
  PurchRows() : index_(64) {}
  std::vector<TPurchRep> rows;
  void clear();
  void add(const TPurchRep& r);
  TPurchRep* find(int32_t nom, int32_t kod);
  // Into the collection's order: by name (byte order), then by date; rows
  // that compare equal keep the order they came in.
  void sortByName();

 private:
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;
};

// Σ kol·czg of a document's lines, at the store's precision.
double LinesCzg(const std::vector<Prihod_2>& lines);

// The document-type codes checked in a type list (codes above 207 ignored).
using DocTypeSet = std::set<int32_t>;
inline bool InTypeSet(const DocTypeSet& s, int32_t dt) { return s.empty() || s.count(dt) > 0; }
// " только выбранный тип документов  " and one line per chosen type 1..200
// named in the document-type list.
void TypeSetToMemo(const DocTypeSet& s, QStringList& memo);
// The opening of a buyers' print: the operator stamp, an empty line and the
// caption with the chosen client ("name/code/") and the period.
void BuyersTitle(const QString& caption, QStringList& memo);

}  // namespace lmw::reports
