// The list loaders: one procedure, a match and a price rule per member.
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/DocStandart.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"

namespace lmw {

namespace {

enum class ListKind { BarCode, Code, Ozon, Name8, Logistic };

// The goods number as the integer the code lists compare; nothing beyond 32
// bits, so such a line is reported as a shortage instead of stopping the job.
bool codeOf(double v, int64_t& out) {
  const double t = std::trunc(v);
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int64_t>(t);
  return true;
}

struct ListResult {
  double sum = 0;
  bool full = true;
};

ListResult setOfList(TDocStandart& d, ListKind kind, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc,
                     int32_t CodeKl, int32_t CodeSh, bool KeepPrices) {
  ListResult r;
  TStGCollect& g = d.StGBaza();
  if (lines.empty()) {
    g.SelRefresh();
    d.InfRefresh();
    return r;
  }
  auto append = [&InfoSt](const QString& s) { InfoSt = (InfoSt + s).left(255); };
  append(QStringLiteral(" [") + QString::number(lines.size()) + QLatin1Char('/') + QString::number(g.Count()) +
         QLatin1Char(']'));
  int selected = 0;
  for (TNkElem& l : lines) {
    Prihod_2& t = l.tl;
    r.sum += t.czg() * t.kol();
    int64_t code = 0;
    const bool codeOk = codeOf(t.nn(), code) && code > 10000;
    const QString name6 = t.name6(), name8 = t.name8(), name5 = t.name5();
    const int32_t dtR = t.dt_r(), dtPr = t.dt_pr();
    const std::function<bool(const TBzElem&)> match = [&](const TBzElem& e) {
      switch (kind) {
        case ListKind::BarCode: return !name6.isEmpty() && name6 == e.b.name6();
        case ListKind::Code:
        case ListKind::Ozon: {
          int64_t model = 0;
          return codeOk && codeOf(e.b.model(), model) && model == code;
        }
        case ListKind::Name8: return !name8.isEmpty() && name8 == e.b.name8();
        case ListKind::Logistic:
          return !name5.isEmpty() && name5 == e.b.name5() && dtR == e.b.dat_r() && dtPr == e.b.dt_pr();
      }
      return false;
    };
    const double czg = t.czg();
    auto price = [&](TBzElem& e) {
      switch (kind) {
        case ListKind::BarCode:
        case ListKind::Name8: e.CenSel = czg; break;
        case ListKind::Code:
          e.CenSel = d.CodeCen == 107 ? e.b.snac2(7) : e.b.p_c();
          if (czg > 0 && !KeepPrices) e.CenSel = czg;
          break;
        case ListKind::Ozon: e.CenSel = czg > 0 ? czg : e.b.p_c(); break;
        case ListKind::Logistic: e.CenSel = 0; break;
      }
      if (e.KolSel != 0) ++selected;
      t.setCz(e.b.z_c());
      if (kind == ListKind::BarCode || kind == ListKind::Name8) t.setNn(e.b.model());
    };
    const double need = t.kol();
    double taken = DistributeLine(d, need, match, price);
    if (need - taken <= 0) continue;
    const bool withdraws = kind == ListKind::BarCode || kind == ListKind::Code || kind == ListKind::Name8;
    if (withdraws && MinProc > 0 && need != 0 && taken * 100 / need <= MinProc) {
      WithdrawLine(d, taken, match);
      taken = 0;
    }
    if (kind == ListKind::Ozon) r.full = false;
    const double shortage = need - taken;
    append(QLatin1Char(' ') + TrimStrMode(t.name(), 3) + QLatin1Char('(') + ShortageText(shortage) + QLatin1Char(')'));
    try {
      if (kind == ListKind::Logistic)
        d.AddProt(1, t.name(), 0, shortage, t.cz(), t.czg(), CodeKl, CodeSh);
      else
        d.AddProt(t.s(), t.name(), t.nn(), shortage, t.cz(), t.czg(), CodeKl, CodeSh);
    } catch (...) {
      // The difference log never stops an order job.
    }
  }
  append(QStringLiteral(" [") + QString::number(selected) + QLatin1Char(']'));
  g.SelRefresh();
  d.InfRefresh();
  return r;
}

}  // namespace

double SetOfListBarCode(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                        int32_t CodeSh) {
  return setOfList(d, ListKind::BarCode, lines, InfoSt, MinProc, CodeKl, CodeSh, false).sum;
}

double SetOfListCode(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                     int32_t CodeSh, bool KeepPrices) {
  return setOfList(d, ListKind::Code, lines, InfoSt, MinProc, CodeKl, CodeSh, KeepPrices).sum;
}

bool SetOfListCodeFromOzon(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t CodeKl,
                           int32_t CodeSh) {
  return setOfList(d, ListKind::Ozon, lines, InfoSt, 0, CodeKl, CodeSh, false).full;
}

double SetOfListName8(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                      int32_t CodeSh) {
  return setOfList(d, ListKind::Name8, lines, InfoSt, MinProc, CodeKl, CodeSh, false).sum;
}

double SetOfListLogistic(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t, int32_t CodeKl,
                         int32_t CodeSh) {
  return setOfList(d, ListKind::Logistic, lines, InfoSt, 0, CodeKl, CodeSh, false).sum;
}

}  // namespace lmw
