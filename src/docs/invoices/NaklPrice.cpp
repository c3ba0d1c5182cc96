// The price rules a sales invoice passes when it is saved: client discount
// and markup, system discount, promotion and goods discounts, in that order.
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/StGCollect.h"
#include "clients/KlientDir.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw {

// One instance serves the whole program. Its hooks may be unset, so the rules below test each hook
// before calling it.
TSaleLookups& saleLookups() {
  static TSaleLookups l;
  return l;
}

namespace {

// An unset hook counts as 0 percent, which the callers take as no rule for this client.
double lookup(const std::function<double(int32_t)>& f, int32_t kod) { return f ? f(kod) : 0; }

// The three-answer box of the rules.
MsgResult askRule(const QString& sentence, const QString& question) {
  return ShowMessage({QStringLiteral("Вопрос"), sentence + QStringLiteral("\r\n") + question, MsgIcon::Question,
                      MsgButtons::YesNoCancel, MsgResult::Yes});
}
QString pct(double p) { return FmtNumN(4, 2, p).trimmed(); }
double roundPrice(double v) { return RoundCen(globals().DigCen, v); }

}  // namespace

// CodeCen picks the price column that discounts start from; a code outside the listed ranges falls
// back to the accounting price.
double TNakl::BasePrice(const TNkElem& e) const {
  const Prihod_2& t = e.tl;
  switch (CodeCen) {
    case 11: return t.opt();
    case 12: return t.opt2();
    case 13: return t.opt3();
    case 14: return t.opt4();
    case 15: return e.DopCen(15);
    default:
      if ((CodeCen >= 1 && CodeCen <= 7) || (CodeCen >= 101 && CodeCen <= 107)) return e.DopCen(CodeCen);
      return t.cen();
  }
}

// Limits percent p for one line. Under SaleMP a quantity below kmp gets nothing. Under
// FlagUseFastOpt a snac(2) near zero means no limit, a positive one caps p and a negative one
// forbids the discount: p = 10 gives 7 with a limit of 7, and 0 with -1. Under FlagUseMaxSale the
// smallest of p, snac(2) and the global maximum wins, so there a zero snac(2) does stop the
// discount.
double TNakl::CaseSale(const Prihod_2& t, double p) const {
  const Globals& g = globals();
  if (g.SaleMP && t.kol() < t.kmp()) return 0;
  if (g.FlagUseFastOpt) {
    const double mx = t.snac(2);
    if (std::abs(mx) < 1e-4) return p;
    return mx > 0 ? std::min(p, mx) : 0;
  }
  if (g.FlagUseMaxSale) return std::min(std::min(p, t.snac(2)), g.GlobalMaxSaleProc);
  return p;
}

double TNakl::CaseSale(const TBzElem& e, double p) const {
  const Globals& g = globals();
  if (g.SaleMP && e.KolSel < e.b.mip()) return 0;
  if (g.FlagUseFastOpt) {
    const double mx = e.b.snac(2);
    if (std::abs(mx) < 1e-4) return p;
    return mx > 0 ? std::min(p, mx) : 0;
  }
  // In this branch a discount is a negative p, so the limits are negated and the larger value
  // wins: p = -15 with snac(2) = 10 and a global maximum of 20 gives -10. Right 93 lifts the cap,
  // but it is asked only when FlagVideoS is set.
  if (g.FlagUseMaxSale && p < 0 && !(g.FlagVideoS ? operList().IsDopRight(93, false) : false))
    return std::max(std::max(p, -e.b.snac(2)), -g.GlobalMaxSaleProc);
  return p;
}

namespace {
// The common answers: No resets every line to its accounting price, Cancel
// keeps the lines; both clear the document percent.
void otherAnswer(TNakl& nk, MsgResult r) {
  nk.zn.setProc(0);
  if (r != MsgResult::No) return;
  for (int i = 0; i < nk.StGBody().Count(); ++i) nk.BodyItem(i)->tl.setCzg(nk.BodyItem(i)->tl.cen());
  nk.StGBody().GridRefresh();
}
}  // namespace

// Discounts by percent p over the price columns; the columns that carry
// their own price levels apply the percent whole, the accounting price and
// column 15 keep the goods' maximum.
static void applyColumnDiscount(TNakl& nk, double p) {
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    TNkElem& e = *nk.BodyItem(i);
    const int c = nk.CodeCen;
    const bool listed = (c >= 1 && c <= 7) || (c >= 11 && c <= 14) || (c >= 101 && c <= 107);
    // The base is a stored price, not the current czg, so running a rule twice does not compound
    // the discount. With p = 10, a listed column at 200 gives 180; column 15 at 200 with the goods
    // limited to 5 percent gives 190.
    const double base = c == 15 ? e.DopCen(15) : (listed ? nk.BasePrice(e) : e.tl.cen());
    const double q = listed ? p : nk.CaseSale(e.tl, p);
    e.tl.setCzg(roundPrice(base * (1 - q / 100)));
  }
  nk.StGBody().GridRefresh();
}

// A negative percent is a markup and goes through the same formula: p = -5 multiplies the price by
// 1.05. Only the wording of the question differs.
void TNakl::RunKlSale() {
  const double p = lookup(saleLookups().GetSaleKl, zn.kod());
  if (std::abs(p) < 1e-5) return;
  const MsgResult r =
      p > 0 ? askRule(QStringLiteral("Клиенту положена персональная скидка %1 процентов.").arg(pct(p)),
                      QStringLiteral("Сделать скидку ?"))
            : askRule(QStringLiteral("Клиенту положена персональная наценка %1 процентов.").arg(pct(-p)),
                      QStringLiteral("Сделать наценку ?"));
  if (r != MsgResult::Yes) return otherAnswer(*this, r);
  zn.setProc(p);
  if (!globals().OptNkl) return applyColumnDiscount(*this, p);
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    // Goods for which TestTovSale answers true keep the sale price they already have.
    if (saleLookups().TestTovSale && saleLookups().TestTovSale(t.nn())) continue;
    t.setCzg(roundPrice(t.cen() * (1 - CaseSale(t, p) / 100)));
  }
  StGBody().GridRefresh();
}

// Asks nothing and applies no goods limit: the directory's percent goes straight onto the
// accounting price, so 5 percent turns 200 into 190.
void TNakl::RunKlSaleNotQ() {
  const double p = KlientDir().PSaleKl(zn.kod());
  if (std::abs(p) < 1e-5) return;
  zn.setProc(p);
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    t.setCzg(roundPrice((100 - p) * t.cen() / 100));
  }
  StGBody().GridRefresh();
}

// The markup is counted from the purchase price cz, so it replaces any sale price an earlier rule
// has set. An answer other than Yes leaves the prices alone and only clears the document percent.
void TNakl::RunKlNac() {
  const double p = lookup(saleLookups().GetNacKl, zn.kod());
  if (p <= 0) return;
  const MsgResult r =
      askRule(QStringLiteral("Клиенту положена персональная наценка на закупочные цены %1 процентов.").arg(pct(p)),
              QStringLiteral("Сделать наценку ?"));
  if (r != MsgResult::Yes) {
    zn.setProc(0);
    return;
  }
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    t.setCzg(roundPrice(t.cz() * (1 + p / 100)));
  }
  StGBody().GridRefresh();
}

void TNakl::RunSysSale() {
  const Globals& g = globals();
  double p = 0;
  bool anyGroup = false;
  // SetSaleGr is a bit set of client groups, eight to a byte: group 10 is bit 2 of byte 1. When no
  // bit is set, the discount is open to every client. Otherwise a client whose group is unknown
  // (-1) or above 255 gets none.
  for (uint8_t b : g.SetSaleGr) anyGroup = anyGroup || b != 0;
  const int32_t gr = saleLookups().GrupKl ? saleLookups().GrupKl(zn.kod()) : -1;
  const bool inSet = gr >= 0 && gr <= 255 && ((g.SetSaleGr[static_cast<size_t>(gr / 8)] >> (gr % 8)) & 1);
  if (!anyGroup || inSet) {
    if (g.UseSysSaleBank)
      p = saleLookups().GetAccumSaleKl ? saleLookups().GetAccumSaleKl(zn.kod(), zn.h(), Summa_cen()) : 0;
    else
      p = saleLookups().GetSysSaleProc ? saleLookups().GetSysSaleProc(Summa_cen()) : 0;
  }
  if (std::abs(p) < 1e-9) return;
  const MsgResult r =
      askRule(QStringLiteral("Клиенту положена скидка %1 процентов.").arg(pct(p)), QStringLiteral("Сделать скидку ?"));
  if (r != MsgResult::Yes) return otherAnswer(*this, r);
  zn.setProc(p);
  applyColumnDiscount(*this, p);
}

void TNakl::RunActionSale() {
  // Read anew on every save: another workstation may change the promotion.
  ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("action.ini")));
  QString grSet = ini.readString(QStringLiteral("1"), QStringLiteral("GrSet"), QString());
  double sale = ini.readFloat(QStringLiteral("1"), QStringLiteral("Sale"), 0);
  const double minSum = ini.readFloat(QStringLiteral("1"), QStringLiteral("MinSum"), 0);
  if (sale != 0 && !grSet.trimmed().isEmpty()) {
    // Wrapping both the list and the code in semicolons makes whole codes match, so 1 is not found
    // inside 11. A single line outside the list cancels the promotion for the whole invoice.
    const QString set = QStringLiteral(";") + grSet + QStringLiteral(";");
    for (int i = 0; i < StGBody().Count(); ++i)
      if (!set.contains(QStringLiteral(";%1;").arg(BodyItem(i)->tl.s()))) {
        sale = 0;
        grSet.clear();
        break;
      }
  }
  if (sale == 0 || grSet.trimmed().isEmpty() || minSum <= 0 || Summa_cen() < minSum) return;
  const MsgResult r = askRule(QStringLiteral("Клиенту положена скидка по акции %1 процентов.").arg(pct(sale)),
                              QStringLiteral("Сделать скидку ?"));
  if (r != MsgResult::Yes) return otherAnswer(*this, r);
  zn.setProc(0);
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& e = *BodyItem(i);
    e.tl.setCzg(roundPrice(BasePrice(e) * (1 - sale / 100)));
  }
  StGBody().GridRefresh();
}

// Each discounted line gets its own question: Yes lowers its price from the accounting price, No
// puts the accounting price back, and Cancel leaves the current price. The document percent is
// cleared at the end whatever the answers were.
void TNakl::RunTovSale() {
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    const double p = saleLookups().GetTovSale ? saleLookups().GetTovSale(t.nn(), t.kol() * t.cen()) : 0;
    if (p <= 0) continue;
    const MsgResult r = askRule(QStringLiteral("На товар ") + t.name().trimmed() +
                                    QStringLiteral(" положена скидка %1 процентов.").arg(pct(p)),
                                QStringLiteral("Сделать скидку ?"));
    if (r == MsgResult::Yes) t.setCzg(roundPrice(t.cen() * (1 - p / 100)));
    if (r == MsgResult::No) t.setCzg(t.cen());
  }
  zn.setProc(0);
  StGBody().GridRefresh();
}

// The order matters, because most rules compute czg from a stored price and so override the step
// before. A client rule that applies shuts out the system discount and the promotion, even if the
// user declines it.
void TNakl::RunPriceChain() {
  const Globals& g = globals();
  bool client = false;
  if (g.UseKlSale && lookup(saleLookups().GetSaleKl, zn.kod()) != 0) {
    RunKlSale();
    client = true;
  }
  if (g.UseKlNac && lookup(saleLookups().GetNacKl, zn.kod()) > 0) {
    RunKlNac();
    client = true;
  }
  if (!client) {
    if (g.UseSysSale || g.UseSysSaleBank) RunSysSale();
    // Runs after the system discount and starts again from BasePrice, so accepting the promotion
    // replaces that discount and does not add to it.
    RunActionSale();
  }
  // Goods discounts are offered only while no document percent stands. An accepted promotion
  // clears the percent, so they can still follow it and override single lines.
  if (g.FlagUseFastOpt && zn.proc() == 0) RunTovSale();
  if (g.UseBonus) RunBonusSale();
  if (g.ConfigCode == QStringLiteral("Tarin")) {
    RunDiscount();
    RunDelivery();
  }
  if (g.ControlDopSh && g.DopControlSh >= 0 && g.DopControlSh <= g.KSMax) SetFlagDopCount();
}

}  // namespace lmw
