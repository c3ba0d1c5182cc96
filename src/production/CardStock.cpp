#include "production/CardStock.h"

#include <optional>

#include "production/acts/WorkNorms.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

void ForEachCardStock(int32_t account, const std::function<void(const Baz&, double)>& f) {
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  for (qint64 i = 0; i < n; ++i) {
    const Baz b = baza.read(i);
    f(b, kcc.ReadKcc(account, b.uk()).kol());
  }
  baza.close();
  kcc.close();
}

void ForEachRecipeNormLine(double product, const std::function<void(const Prihod_2&)>& f) {
  // The norm the invoice by recipe applies: a product whose norm was
  // revised needs the raw materials of one norm, not of every version.
  const std::optional<TNormRead> norm = NewestSavedNorm(static_cast<int64_t>(product));
  if (!norm) return;
  for (const Prihod_2& l : norm->Lines) f(l);
}

}  // namespace lmw
