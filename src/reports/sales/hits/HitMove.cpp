// The structure of transfers: the sales structure over the transfer lines.
#include "reports/sales/hits/HitSale.h"

#include "model/RowHelpers.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "common/text/ChosenCodes.h"

namespace lmw::reports {

THitMove::THitMove() { ComponentName = QStringLiteral("FormHitMove"); }

THitMoveSource THitMove::source() {
  THitMoveSource s;
  s.datb = datb;
  s.date = date;
  s.KodProv = KodProv;
  s.KodPst = C.CBoxPst ? KodPst : -1;
  s.SelSek = SelSek;
  s.sh = sh;
  s.h_set = h_set;
  s.GrSet = GrSet;
  s.NotGrSet = NotGrSet;
  s.SelName = SelName;
  s.CBoxUseShP = CBoxUseShP;
  s.EdH2 = EdH2;
  s.SetData = [this](const Prihod_2& t, int kind) { SetData(t, ObExp, int8_t(kind)); };
  return s;
}

void THitMove::SetDk() {
  if (progress) progress(1, 0);
  source().SetDk();
}

void THitMove::SetDkSQL() {
  if (progress) progress(1, 10);
  source().SetDkSQL();
}

void THitMove::RunPostFilter() {
  if (C.StSelModel.isEmpty()) return;
  const ChosenCodes chosen(C.StSelModel);
  std::vector<std::unique_ptr<TRepObVed>> kept;
  for (auto& r : StGRep)
    if (chosen.has(TruncInt32(r->nn))) kept.push_back(std::move(r));
  StGRep = std::move(kept);
  index_.clear();
}

void THitMove::collectRows() {
  collectBy(
      [this] {
        SetDkSQL();
        RunPostFilter();
      },
      [this] { SetDk(); });
}

void THitMove::prepare() {
  THitSale::prepare();
  // The transfers' name filter compares the text as typed.
  SelName = C.CBoxName1 ? C.EdName : QString();
}

}  // namespace lmw::reports
