// The list loaders: one procedure, a match and a price rule per member.
#include <QHash>
#include <QSet>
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

// What a line and a batch are matched by, as one text: empty for a line or
// batch that matches nothing.
QString batchKey(ListKind kind, const Baz& b) {
  switch (kind) {
    case ListKind::BarCode: return b.name6();
    case ListKind::Name8: return b.name8();
    case ListKind::Code:
    case ListKind::Ozon: {
      int64_t model = 0;
      return codeOf(b.model(), model) ? QString::number(model) : QString();
    }
    case ListKind::Logistic:
      return b.name5().isEmpty() ? QString()
                                 : b.name5() + QChar(0x1F) + QString::number(b.dat_r()) + QChar(0x1F) +
                                       QString::number(b.dt_pr());
  }
  return {};
}

QString lineKey(ListKind kind, const Prihod_2& t) {
  switch (kind) {
    case ListKind::BarCode: return t.name6();
    case ListKind::Name8: return t.name8();
    case ListKind::Code:
    case ListKind::Ozon: {
      // An order line (the portal's, a marketplace's) names the goods by the
      // store's own code, and a store numbers its goods from 1001: any code
      // the goods list holds.
      int64_t code = 0;
      return codeOf(t.nn(), code) ? QString::number(code) : QString();
    }
    case ListKind::Logistic:
      return t.name5().isEmpty() ? QString()
                                 : t.name5() + QChar(0x1F) + QString::number(t.dt_r()) + QChar(0x1F) +
                                       QString::number(t.dt_pr());
  }
  return {};
}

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
  // The goods list's batches by key, once per list: each line's batches in
  // list order without walking the whole list for every line. Only the keys
  // the lines ask for are kept: the list is far longer than an order.
  QSet<QString> wanted;
  wanted.reserve(qsizetype(lines.size()));
  for (const TNkElem& l : lines)
    if (QString k = lineKey(kind, l.tl); !k.isEmpty()) wanted.insert(std::move(k));
  QHash<QString, std::vector<int>> byKey;
  byKey.reserve(wanted.size());
  for (int i = 0; i < g.Count(); ++i) {
    const QString k = batchKey(kind, g.As<TBzElem>(i)->b);
    if (!k.isEmpty() && wanted.contains(k)) byKey[k].push_back(i);
  }
  const std::vector<int> none;
  auto matches = [&](const QString& key) -> const std::vector<int>& {
    if (key.isEmpty()) return none;
    const auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? none : *it;
  };
  for (TNkElem& l : lines) {
    Prihod_2& t = l.tl;
    r.sum += t.czg() * t.kol();
    const std::vector<int>& at = matches(lineKey(kind, t));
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
    double taken = DistributeLineAt(d, need, at, price);
    if (need - taken <= 0) continue;
    const bool withdraws = kind == ListKind::BarCode || kind == ListKind::Code || kind == ListKind::Name8;
    if (withdraws && MinProc > 0 && need != 0 && taken * 100 / need <= MinProc) {
      WithdrawLineAt(d, taken, at);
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
