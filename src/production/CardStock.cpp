#include "production/CardStock.h"

#include "production/acts/WorkStorage.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"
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

void ForEachSavedNormLine(double product, const std::function<void(const Prihod_2&)>& f) {
  NormStorage& norms = normStorage();
  norms.ForEachHeader(
      [&](int32_t, const Work_1& z) {
        if (z.n() >= 1 && z.f2() && z.tl().nn() == product)
          for (const Prihod_2& l : norms.LinesOf(z)) f(l);
        return true;
      },
      true);
}

}  // namespace lmw
