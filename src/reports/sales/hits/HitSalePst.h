#pragma once
// The sales structure by suppliers: one row per supplier of the goods sold
// (the supplier code each invoice line carries) with its sale and markup
// sums, quantity and weight and, on request, the number of different goods
// items; a fixed-width text, a grid and a chart. QtCore.
#include <QString>
#include <unordered_map>

#include "common/text/TextKeyMap.h"
#include "reports/sales/hits/HitSaleGr.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class THitSalePst : public THitSaleGr {
 public:
  THitSalePst();
  bool CBoxTPosCount = false;  // "Количество товарных позиций"

  void RunWorkFile() override;
  void RunWorkSQL() override;
  void Print() override;
  void VideoGrid();
  bool SupplierDocPasses(int32_t h, int32_t kod) const;

  // The goods items seen in a run: "code+supplier" keys.
  TextKeyMap<char> LPos{KeyCase::Sensitive, KeyDuplicates::Ignore};

 protected:
  QString title() const override { return QStringLiteral(" Структура продаж по поставщикам "); }

 private:
  // The keys are freed when a collection starts and however it ends.
  struct KeysFreed {
    THitSalePst& s;
    explicit KeysFreed(THitSalePst& x) : s(x) { s.freeKeys(); }
    ~KeysFreed() { s.freeKeys(); }
  };
  void freeKeys() {
    LPos.clear();
    itemsOf_.clear();
  }
  // The goods item of a line: counted once per supplier.
  void recordItem(const Prihod_2& t);
  void addToRow(int32_t pst, long double q, long double w, long double r, long double n);
  void countItems();
  std::unordered_map<int32_t, int32_t> itemsOf_;
};

}  // namespace lmw::reports
