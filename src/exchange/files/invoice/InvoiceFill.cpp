#include "exchange/files/invoice/InvoiceFill.h"

#include <cmath>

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

enum class Key { Code, BarCode, SaleCode, BarCodeText, Article };
enum class Price { ByKind, Line, Purchase, Base };
enum class Policy { AskRepeat, AskGiveBack, Report, Force, FirstTakesAll };

struct Rule {
  Key key;
  Price price;
  Policy policy;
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

bool lineKept(Key k, const Prihod_2& t) { return k == Key::Code ? t.nn() > 0 : !lineKey(k, t).isEmpty(); }

QString qty(double v) { return FmtKolType(3, IsWholeNumber(v) ? 0 : 2, QStringLiteral("f"), v); }

}  // namespace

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
  for (const TNkElem& line : lines) {
    const Prihod_2& t = line.tl;
    if (!lineKept(r.key, t)) continue;
    const QString key = lineKey(r.key, t);
    const double nn = t.nn();
    std::function<bool(const TBzElem&)> match;
    switch (r.key) {
      case Key::Code: match = [nn](const TBzElem& e) { return e.b.model() == nn; }; break;
      case Key::BarCode: match = [&key](const TBzElem& e) { return e.b.name6() == key; }; break;
      case Key::SaleCode: match = [&key](const TBzElem& e) { return e.b.name62() == key; }; break;
      case Key::BarCodeText: match = [&key](const TBzElem& e) { return e.Name6() == key; }; break;
      case Key::Article: match = [&key](const TBzElem& e) { return e.b.name5() == key; }; break;
    }
    int32_t lastPst = 1001;
    const double czg = t.czg();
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
    if (r.policy == Policy::FirstTakesAll) {
      for (int i = 0; i < g.Count(); ++i) {
        TBzElem& e = *g.As<TBzElem>(i);
        if (!match(e)) continue;
        e.KolSel = need;
        e.CenSel = czg;
        e.SekSel = e.b.sek();
        e.KeySel = e.KolSel != 0;
        break;
      }
      continue;
    }
    double taken = DistributeLine(nk, need, match, price);
    const QString name = t.name();
    auto ask = [&] {
      if (r.key == Key::BarCode || r.key == Key::SaleCode) {
        if (fillAskKeyShortage()) return fillAskKeyShortage()(name, key, need, need - taken);
      }
      const auto& a = docFillHooks().askShortage;
      return a ? a(name, r.key == Key::Code ? nn : 0, need, need - taken) : -1.0;
    };
    switch (r.policy) {
      case Policy::AskRepeat:
        while (need - taken > 0) {
          const double answer = ask();
          if (answer < 0) break;
          WithdrawLine(nk, taken, match);
          taken = 0;
          if (answer == 0) break;
          need = answer;
          taken = DistributeLine(nk, need, match, price);
        }
        break;
      case Policy::AskGiveBack:
        if (need - taken > 0 && ask() == 0) {
          WithdrawLine(nk, taken, match);
          taken = 0;
        }
        break;
      case Policy::Report:
        if (need - taken > 0) nk.InfoText += ShortageReport(key, name, need, taken);
        break;
      case Policy::Force:
        if (need - taken > 0) {
          bool any = false;
          for (int i = 0; i < g.Count(); ++i) {
            TBzElem& e = *g.As<TBzElem>(i);
            if (!match(e)) continue;
            any = true;
            e.KolSel += need - taken;
            taken = need;
            e.CenSel = e.b.z_c();
            e.SekSel = e.b.sek();
            e.KeySel = e.KolSel != 0;
          }
          if (!any) nk.InfoText += ShortageReport(key, name, need, taken);
        }
        break;
      case Policy::FirstTakesAll: break;
    }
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
