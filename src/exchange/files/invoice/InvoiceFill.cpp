/*
 * Puts imported order lines onto the goods list by marking batches with a quantity and a price.
 * The variant is first turned into a rule: which key finds the batches, where the price comes from
 * and what to do about a shortage. SetOfLines then takes the lines one after another, looks up
 * their batches in an index built once per run, distributes the quantity and applies the shortage
 * policy. Shortages can end in a question, in the invoice's InfoText or in its protocol. The
 * selection and the totals are refreshed once, after the last line.
 */
#include "exchange/files/invoice/InvoiceFill.h"

#include <QHash>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"

namespace lmw {

std::function<double(const QString&, const QString&, double, double)>& fillAskKeyShortage() {
  static std::function<double(const QString&, const QString&, double, double)> f;
  return f;
}

namespace {

// BarCode and BarCodeText take the same text from the line, name6(), but look it up in different
// batch texts: the record's e.b.name6() and the batch's own e.Name6().
enum class Key { Code, BarCode, SaleCode, BarCodeText, Article };
enum class Price { ByKind, Line, Purchase, Base };
enum class Policy { AskRepeat, AskGiveBack, Report, Force, FirstTakesAll };

struct Rule {
  Key key;
  Price price;
  Policy policy;
  // protocol sends what stays short to AddProt; sortMark lets the closing walk set the sort number
  // of the selected batches.
  bool protocol, sortMark;
};

Rule ruleOf(TFillVariant v) {
  switch (v) {
    case TFillVariant::ExcelCode: return {Key::Code, Price::ByKind, Policy::AskRepeat, true, true};
    case TFillVariant::ExcelCodeCen: return {Key::Code, Price::Line, Policy::AskRepeat, true, true};
    case TFillVariant::ExcelBarCode: return {Key::BarCode, Price::ByKind, Policy::AskRepeat, false, true};
    case TFillVariant::ExcelBarCodeCen: return {Key::BarCode, Price::Line, Policy::AskRepeat, false, true};
    case TFillVariant::ExcelSaleCode: return {Key::SaleCode, Price::ByKind, Policy::AskRepeat, false, true};
    case TFillVariant::ExcelSaleCodeCen: return {Key::SaleCode, Price::Line, Policy::AskRepeat, false, true};
    case TFillVariant::BarCodeFile: return {Key::BarCodeText, Price::Line, Policy::Report, false, false};
    case TFillVariant::Ventris: return {Key::Article, Price::Purchase, Policy::Report, false, false};
    case TFillVariant::VentrisNotControl: return {Key::Article, Price::Purchase, Policy::Force, false, false};
    case TFillVariant::Handheld: return {Key::Code, Price::Line, Policy::AskGiveBack, false, false};
    case TFillVariant::HandheldNotControl: return {Key::Code, Price::Line, Policy::FirstTakesAll, false, false};
    case TFillVariant::MiniOrder: return {Key::Code, Price::Base, Policy::AskGiveBack, false, false};
  }
  return {Key::Code, Price::ByKind, Policy::AskRepeat, false, false};
}

// The price of the selection by the invoice's price kind.
double priceByKind(int code, const TBzElem& e) {
  // Codes 1 to 7, 15 and 101 to 107 are looked up by DopCen and 11 to 14 have their own fields.
  // Any other code, 0 or 8 for example, falls back to the base price p_c().
  if ((code >= 1 && code <= 7) || code == 15 || (code >= 101 && code <= 107)) return e.DopCen(code);
  switch (code) {
    case 11: return e.b.opt();
    case 12: return e.b.opt2();
    case 13: return e.b.opt3();
    case 14: return e.b.opt4();
    default: return e.b.p_c();
  }
}

QString lineKey(Key k, const Prihod_2& t) {
  switch (k) {
    case Key::Code: return QString();
    case Key::BarCode:
    case Key::BarCodeText: return t.name6();
    case Key::SaleCode: return t.name62();
    case Key::Article: return t.name5();
  }
  return QString();
}

// A line without a usable key is skipped without a question or a report: the goods code must be
// above 0, a text key must not be empty.
bool lineKept(Key k, const Prihod_2& t) { return k == Key::Code ? t.nn() > 0 : !lineKey(k, t).isEmpty(); }

QString qty(double v) { return FmtKolType(3, IsWholeNumber(v) ? 0 : 2, QStringLiteral("f"), v); }

// Only a running count that orders no other data, so relaxed access is enough.
std::atomic<int64_t> g_batchesLooked{0};

// The list positions of the batches by the variant's key, ascending, made in
// one walk of the goods list: a line finds its batches here instead of
// walking the whole list (lines times batches on a shop's catalogue). The
// fill changes only the batches' marks, never the list or its keys.
class BatchesByKey {
 public:
  BatchesByKey(TStGCollect& g, Key k) {
    const int n = g.Count();
    for (int i = 0; i < n; ++i) {
      const TBzElem& e = *g.As<TBzElem>(i);
      if (k == Key::Code) {
        // The code is a double used as a hash key, so a line finds a batch only when both numbers
        // are exactly equal.
        byCode_[e.b.model()].push_back(i);
        continue;
      }
      QString s;
      switch (k) {
        case Key::Code: break;
        case Key::BarCode: s = e.b.name6(); break;
        case Key::SaleCode: s = e.b.name62(); break;
        case Key::BarCodeText: s = e.Name6(); break;
        case Key::Article: s = e.b.name5(); break;
      }
      if (!s.isEmpty()) byText_[s].push_back(i);  // a kept line's key is never empty
    }
    g_batchesLooked.fetch_add(n, std::memory_order_relaxed);
  }
  // Both lookups hand out references into the index, or to none_ when the key is unknown. They
  // hold only while the index lives.
  const std::vector<int>& of(double nn) const {
    const auto it = byCode_.find(nn);
    return it == byCode_.end() ? none_ : it->second;
  }
  const std::vector<int>& of(const QString& key) const {
    const auto it = byText_.constFind(key);
    return it == byText_.constEnd() ? none_ : *it;
  }

 private:
  std::unordered_map<double, std::vector<int>> byCode_;
  QHash<QString, std::vector<int>> byText_;
  const std::vector<int> none_;
};

}  // namespace

int64_t SetOfLinesBatchesLookedAt() { return g_batchesLooked.load(std::memory_order_relaxed); }

// The key and name, the three quantities, and an empty line that parts this report from the next.
// With 10 needed and 4 taken the shortage shown is 6.
QStringList ShortageReport(const QString& key, const QString& name, double need, double taken) {
  return {key + QLatin1Char(' ') + name,
          QStringLiteral("Требуется/в наличии/недостаток  ") + qty(need) + QStringLiteral(" / ") + qty(taken) +
              QStringLiteral(" / ") + qty(need - taken),
          QString()};
}

void SetOfLines(TNakl& nk, const std::vector<TNkElem>& lines, TFillVariant v) {
  const Rule r = ruleOf(v);
  TStGCollect& g = nk.StGBaza();
  const int codeCen = nk.CodeCen;
  // When no line is kept, the goods list is not walked and the counter stays as it was.
  std::optional<BatchesByKey> index;  // made at the first kept line
  for (const TNkElem& line : lines) {
    const Prihod_2& t = line.tl;
    if (!lineKept(r.key, t)) continue;
    const QString key = lineKey(r.key, t);
    const double nn = t.nn();
    if (!index) index.emplace(g, r.key);
    const std::vector<int>& at = r.key == Key::Code ? index->of(nn) : index->of(key);
    // Replaced by ps() of each batch that gets priced, so the protocol receives the last one. 1001
    // goes there when no batch was priced.
    int32_t lastPst = 1001;
    const double czg = t.czg();
    // Handed to DistributeLineAt, which may call it for the batches it uses. It captures by
    // reference because lastPst must survive until the protocol call.
    auto price = [&](TBzElem& e) {
      switch (r.price) {
        case Price::ByKind: e.CenSel = priceByKind(codeCen, e); break;
        case Price::Line: e.CenSel = czg; break;
        case Price::Purchase: e.CenSel = e.b.z_c(); break;
        case Price::Base: e.CenSel = e.b.p_c(); break;
      }
      lastPst = e.b.ps();
    };
    double need = t.kol();
    // The first batch gets the full quantity with no look at the stock, and nothing is asked or
    // reported. The quantity is assigned, not added: lines of 3 and then 5 with one code leave 5.
    if (r.policy == Policy::FirstTakesAll) {
      if (!at.empty()) {
        TBzElem& e = *g.As<TBzElem>(at.front());
        e.KolSel = need;
        e.CenSel = czg;
        e.SekSel = e.b.sek();
        e.KeySel = e.KolSel != 0;
      }
      continue;
    }
    double taken = DistributeLineAt(nk, need, at, price);
    const QString name = t.name();
    // Reads need and taken at the time of the call, so a repeated question shows the current
    // figures. With no question installed the answer is -1, which keeps what was taken.
    auto ask = [&] {
      if (r.key == Key::BarCode || r.key == Key::SaleCode) {
        if (fillAskKeyShortage()) return fillAskKeyShortage()(name, key, need, need - taken);
      }
      const auto& a = docFillHooks().askShortage;
      return a ? a(name, r.key == Key::Code ? nn : 0, need, need - taken) : -1.0;
    };
    switch (r.policy) {
      case Policy::AskRepeat:
        // With 10 needed and 4 taken, -1 keeps the 4. An answer of 3 first withdraws the 4, then
        // distributes 3 and ends the loop. An answer of 8 gets 4 again and asks again with 4
        // short. The withdrawal must come before the new distribution, or the line would be
        // counted twice.
        while (need - taken > 0) {
          const double answer = ask();
          if (answer < 0) break;
          WithdrawLineAt(nk, taken, at);
          taken = 0;
          if (answer == 0) break;
          need = answer;
          taken = DistributeLineAt(nk, need, at, price);
        }
        break;
      case Policy::AskGiveBack:
        // Only the answer 0 has an effect here; any other leaves the part already taken.
        if (need - taken > 0 && ask() == 0) {
          WithdrawLineAt(nk, taken, at);
          taken = 0;
        }
        break;
      case Policy::Report:
        if (need - taken > 0) nk.InfoText += ShortageReport(key, name, need, taken);
        break;
      case Policy::Force:
        if (need - taken > 0) {
          const bool any = !at.empty();
          for (const int i : at) {
            TBzElem& e = *g.As<TBzElem>(i);
            // The first batch takes the whole shortage. With 10 needed and 4 taken it gets 6 more,
            // then taken equals need and the later batches add 0, though their price and section
            // are still set.
            e.KolSel += need - taken;
            taken = need;
            e.CenSel = e.b.z_c();
            e.SekSel = e.b.sek();
            e.KeySel = e.KolSel != 0;
          }
          // Without a single batch there is nothing to force the quantity onto, so the line is
          // reported instead.
          if (!any) nk.InfoText += ShortageReport(key, name, need, taken);
        }
        break;
      // Already handled before the distribution, so this case is not reached.
      case Policy::FirstTakesAll: break;
    }
    // need is the quantity last agreed. If 10 was cut to 3 and 3 were found, nothing is recorded;
    // if the answer was 0, the full 10 count as short.
    if (r.protocol && taken < need) {
      // Either protocol failing must not stop the fill.
      try {
        nk.AddProt(name, lastPst, nn, need - taken);
      } catch (...) {
      }
      try {
        nk.AddProt(t.s(), name, nn, need - taken, t.cz(), czg, nk.zn.kod(), int32_t(nk.zn.h()));
      } catch (...) {
      }
    }
  }
  // Runs after all lines because several lines may add to one batch. A selection of 5 from a batch
  // with kl() 5 sets 100, a selection of 3 sets 0.
  if (r.sortMark && !globals().UseSortN) {
    for (int i = 0; i < g.Count(); ++i) {
      TBzElem& e = *g.As<TBzElem>(i);
      if (e.KeySel) e.b.setSn(e.KolSel >= e.b.kl() ? 100 : 0);
    }
  }
  g.SelRefresh();
  nk.InfRefresh();
}

}  // namespace lmw
