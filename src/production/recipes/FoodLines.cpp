/*
 * Builds and edits the lines of a recipe invoice over two shared lists, the goods in baza_ and the
 * lines in body_. Adding a product inserts its own line, then splits each raw material of its norm
 * over the batches and lowers their stock; deleting gives that stock back. Re-expanding the
 * invoice and changing a quantity are built on these steps. The product's truncated code, kept in
 * tvUID, holds a group together, so sorting, deleting and summing depend on it.
 */
#include "production/recipes/FoodLines.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/acts/WorkNorms.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// In group 120 a line with code 120 is the product, while a line with code 45 is one of its raw
// materials.
bool IsFoodStr(const Prihod_2& tl) { return static_cast<int32_t>(std::trunc(tl.nn())) == tl.tvUID(); }

int CompareFoodLines(const TNkElem& a, const TNkElem& b) {
  if (a.tl.tvUID() != b.tl.tvUID()) return a.tl.tvUID() < b.tl.tvUID() ? -1 : 1;
  const bool fa = IsFoodStr(a.tl), fb = IsFoodStr(b.tl);
  if (fa != fb) return fa ? -1 : 1;
  // Batches of one material can share a name; they answer 1 rather than 0, so they do not count as
  // the same line.
  return QString::compare(a.tl.name(), b.tl.name()) < 0 ? -1 : 1;
}

namespace {

TNkElem lineFrom(const Baz& b, double kol, double czg, int32_t group) {
  TNkElem e = TNkElem::Create01(b, kol, czg, QString());
  e.tl.setTvUID(group);
  return e;
}

}  // namespace

bool TFoodLines::AddFood(double code, double cen, double kol) {
  for (int i = 0; i < body_.Count(); ++i)
    if (body_.As<TNkElem>(i)->tl.nn() == code) return false;
  const int32_t group = static_cast<int32_t>(std::trunc(code));
  const TBzElem* product = nullptr;
  for (int i = 0; i < baza_.Count() && !product; ++i)
    if (baza_.As<TBzElem>(i)->b.model() == code) product = baza_.As<TBzElem>(i);
  if (!product) return false;
  body_.Insert(std::make_unique<TNkElem>(lineFrom(product->b, kol, cen, group)));

  std::optional<TNormRead> norm;
  {
    // The read lock covers the norm lookup only and is released before the allotment and its
    // shortage message.
    FlatStoreLocker lock(FlatLockRead);
    norm = NewestSavedNorm(static_cast<int64_t>(code));
  }
  bool ok = true;
  if (norm) {
    for (const Prihod_2& l : norm->Lines) {
      // With a norm of 0.2 and kol 10 the need is 2. Batches holding 1.5 and 3 then give two
      // lines, 1.5 and 0.5, and the second batch keeps 2.5.
      double need = l.kol() * kol;
      for (int i = 0; i < baza_.Count() && need > 0; ++i) {
        TBzElem& e = *baza_.As<TBzElem>(i);
        if (e.b.model() != l.nn()) continue;
        const double take = std::min(std::max(e.b.kl(), 0.0), need);
        if (take <= 0) continue;
        body_.Insert(std::make_unique<TNkElem>(lineFrom(e.b, take, e.b.z_c(), group)));
        // KolSel adds up what this call took from the batch, even when the norm names a material
        // twice, so that a failure can be undone below.
        e.KolSel += take;
        e.b.setKl(e.b.kl() - take);
        need -= take;
      }
      if (need > 0) {
        // The quantity shown is the part still missing, not the whole need.
        ShowMessage({QStringLiteral("Ошибка ! Недостаточно сырья для изготовления продукции."),
                     QString::number(l.nn(), 'g', 15) + QStringLiteral("  ") + TrimStrMode(l.name(), 5) +
                         QStringLiteral("  ") + FmtKolType(4, 2, QStringLiteral("f"), need),
                     MsgIcon::Error});
        ok = false;
        break;
      }
    }
  }
  // Runs after success too: KolSel must be back at 0 before the next AddFood, or its rollback
  // would return too much.
  for (int i = 0; i < baza_.Count(); ++i) {
    TBzElem& e = *baza_.As<TBzElem>(i);
    if (!ok) e.b.setKl(e.b.kl() + e.KolSel);
    e.KolSel = 0;
  }
  if (!ok)
    for (int i = body_.Count() - 1; i >= 0; --i)
      if (body_.As<TNkElem>(i)->tl.tvUID() == group) body_.AtFree(i);
  return ok;
}

void TFoodLines::DeleteFood(int32_t nn) {
  for (int i = body_.Count() - 1; i >= 0; --i) {
    const TNkElem& l = *body_.As<TNkElem>(i);
    if (l.tl.tvUID() != nn) continue;
    if (!IsFoodStr(l.tl)) {
      // The line's stock goes back before AtFree, while the line still exists. A batch no longer
      // in the goods list gets nothing back.
      const GoodsIdentity li = l.Identity();
      for (int n = 0; n < baza_.Count(); ++n) {
        TBzElem& e = *baza_.As<TBzElem>(n);
        if (SameBzTl(e.Identity(), li)) e.b.setKl(e.b.kl() + l.tl.kol());
      }
    }
    body_.AtFree(i);
  }
}

void TFoodLines::RefBaza() {
  struct Sold {
    double nn, czg, kol;
  };
  // The products are copied out first because FreeAll destroys the lines. Stock is not given back
  // here, so the goods list must be freshly loaded beforehand.
  std::vector<Sold> sold;
  for (int i = 0; i < body_.Count(); ++i) {
    const Prihod_2& t = body_.As<TNkElem>(i)->tl;
    if (IsFoodStr(t)) sold.push_back({t.nn(), t.czg(), t.kol()});
  }
  body_.FreeAll();
  for (const Sold& s : sold) AddFood(s.nn, s.czg, s.kol);
}

void TFoodLines::SetFoodKol(int32_t nn, double kol) {
  double code = 0, czg = 0, old = 0;
  bool found = false;
  for (int i = 0; i < body_.Count() && !found; ++i) {
    const Prihod_2& t = body_.As<TNkElem>(i)->tl;
    if (t.tvUID() == nn && IsFoodStr(t)) {
      code = t.nn();
      czg = t.czg();
      old = t.kol();
      found = true;
    }
  }
  if (!found) return;
  // The old group has to go first: AddFood refuses a code already present, and the new quantity
  // may need the stock the old one held.
  DeleteFood(nn);
  if (kol > 0 && !AddFood(code, czg, kol)) AddFood(code, czg, old);
}

double TFoodLines::SumFood() const {
  double s = 0;
  for (int i = 0; i < body_.Count(); ++i) {
    const Prihod_2& t = body_.As<TNkElem>(i)->tl;
    if (IsFoodStr(t)) s += t.kol() * t.czg();
  }
  return s;
}

}  // namespace lmw
