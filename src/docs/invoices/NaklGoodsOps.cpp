// The sales invoice's operations on its goods list: selections, markups and
// discounts with their rounding, prices from a total sum, last purchase
// prices, the promotion list of the discount-card server and the bonus price.
// They change only the goods list; the lines follow when it is left.
#include <QXmlStreamReader>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/DocProcs.h"
#include "model/docs/NkElem.h"
#include "base/Identity.h"
#include "model/docs/ZagNkl.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "db/DataModCore.h"
#include "db/DataModSQLite.h"
#include "model/docs/TrustElem.h"
#include "platform/fb/Query.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "model/goods/BzElem.h"
#include "model/journals/OperList.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
// Rights are looked up only while FlagVideoS is on; with it off the answer is true for any right.
bool naklGoodsOpsDopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }
}  // namespace

int TNakl::SaleRoundDigits(int index, bool groupDialog) {
  if (groupDialog) return index >= 0 && index <= 5 ? index - 1 : 0;
  return index >= 0 && index <= 4 ? index - 2 : 0;
}

double TNakl::PlainBase(const TBzElem& e) const { return PriceByCodeCen(e); }

void TNakl::MenuDCClick(int32_t code) {
  const Globals& g = globals();
  // The variants' first two extra prices are not chosen while both currency
  // switches are on; the same prices from the price menu still are.
  if ((code == 1 || code == 2) && g.FlagUseVal && g.UseRub) return;
  SetCodeCen(code);
}

void TNakl::SetCodeCen(int32_t code) {
  CodeCen = code;
  if (code >= 1 && code <= 7)
    CodeCenText = QStringLiteral("ДЦ %1").arg(code);
  else if (code >= 101 && code <= 107)
    CodeCenText = QStringLiteral("ДЦ %1").arg(code - 93);
  else if (code >= 11 && code <= 14)
    CodeCenText = QStringLiteral("УЦ %1").arg(code - 10);
  else
    CodeCenText.clear();
  StGBaza().GridRefresh();
}

// True for codes outside the three ranges that SetCodeCen gives a caption; the ranges have to
// agree. For such codes the markup functions pass their percent through CaseSale.
bool TNakl::LimitedCode() const {
  return !((CodeCen >= 1 && CodeCen <= 7) || (CodeCen >= 11 && CodeCen <= 14) || (CodeCen >= 101 && CodeCen <= 107));
}

// Takes the whole stock of the batch at the price of the current price code, so that code must be
// chosen beforehand.
void TNakl::SelectItem(TBzElem& e) const {
  e.KeySel = true;
  e.KolSel = e.b.kl();
  e.CenSel = PlainBase(e);
  e.Box1Sel = e.Box1All;
  e.Box2Sel = e.Box2All;
  e.Box3Sel = e.Box3All;
}

void TNakl::MenuSelectAllClick() {
  if (!MesQuestion(QStringLiteral("Выбрать все товары ?"))) return;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    // A batch selected earlier is not skipped here: its quantity and price are replaced by the
    // full stock and the current price. MenuSelectStClick leaves such a batch alone.
    if (e.b.model() <= 1000 || e.b.kl() == 0) continue;
    SelectItem(e);
    if (!globals().UseSortN) e.b.setSn(100);
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

void TNakl::MenuSelectStClick(int row) {
  TBzElem* e = row >= 0 && row < StGBaza().Count() ? BazaItem(row) : nullptr;
  if (!e || e->KeySel) return;
  SelectItem(*e);
  const Globals& g = globals();
  // With both sorts off the batch gets the fixed number 100. With the real sort on it takes the
  // next number of the running counter unless it has one already. With UseSortN alone its number
  // is untouched.
  if (!g.UseSortN && !g.UseSortReal) e->b.setSn(100);
  if (g.UseSortReal && e->b.sn() == 0) e->b.setSn(static_cast<uint8_t>(CountRealSort++));
  StGBaza().GridRefresh();
  InfRefresh();
}

// Selects the reserve with its sign turned: a reserve of 5 gives a quantity of -5, and the boxes
// follow suit. The price is the batch's own p_c, not that of the chosen price code.
void TNakl::MenuDelRezClick(int row) {
  TBzElem* e = row >= 0 && row < StGBaza().Count() ? BazaItem(row) : nullptr;
  if (!e || e->KeySel) return;
  e->KeySel = true;
  e->KolSel = -e->KolRez;
  e->CenSel = e->b.p_c();
  e->Box1Sel = -e->Box1Rez;
  e->Box2Sel = -e->Box2Rez;
  e->Box3Sel = -e->Box3Rez;
  StGBaza().GridRefresh();
}

// Changes the prices of selected batches only. A negative SekOnly or SekNot and an empty Groups
// switch their filters off; the filters that are set must all let the batch through.
void TNakl::ApplySaleSelected(const TSaleDFValues& v) {
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  const int digits = SaleRoundDigits(v.Round, false);
  // The purchase price is a base only with the right to see it.
  if (v.Base == 0 && !naklGoodsOpsDopRight(32)) {
    InfRefresh();
    return;
  }
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!e.KeySel) continue;
    if (v.SekOnly >= 0 && e.b.sek() != v.SekOnly) continue;
    if (v.SekNot >= 0 && e.b.sek() == v.SekNot) continue;
    // With a group filter set, groups from 208 up are left out even if the set contains them.
    if (!v.Groups.empty() && (e.b.s() >= 208 || !v.Groups.count(e.b.s()))) continue;
    // Proc is an amount here, not a percent: 200 with Proc 10 becomes 210, where the percent
    // branch gives 220. Base 2 starts from the selected price, so applying it again adds again.
    if (v.Fixed) {
      const double base = v.Base == 0 ? e.b.z_c() : v.Base == 2 ? e.CenSel : (CodeCen == 15 ? e.b.p_c() : PlainBase(e));
      e.CenSel = RoundCen(digits, base + v.Proc);
      continue;
    }
    // The percent is taken afresh for each batch, so a value changed by CaseSale for one doesn't
    // carry over to the next.
    double p = v.Proc;
    if (v.Base == 1 && LimitedCode()) p = CaseSale(e, p);
    const double base = v.Base == 0 ? e.b.z_c() : v.Base == 2 ? e.CenSel : PlainBase(e);
    // A smart discount divides, so that the same markup leads back to the base: 100 at -20 becomes
    // 100 / 1.2 = 83.33, where the plain way gives 80. It applies to negative percents only, which
    // keeps the divisor above 1.
    const double price = v.Smart && p < 0 ? base / (1 - p / 100) : base * (1 + p / 100);
    e.CenSel = RoundCen(digits, price);
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

void TNakl::MenuSaleOnlyClick(int row, double p, int base, int round) {
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  TBzElem* e = row >= 0 && row < StGBaza().Count() ? BazaItem(row) : nullptr;
  // Base 0 without the right to see purchase prices leaves the price as it is, as does a batch
  // that isn't selected.
  if (e && e->KeySel && !(base == 0 && !naklGoodsOpsDopRight(32))) {
    if (base == 1 && LimitedCode()) p = CaseSale(*e, p);
    const double b = base == 0 ? e->b.z_c() : base == 2 ? e->CenSel : PlainBase(*e);
    e->CenSel = RoundCen(SaleRoundDigits(round, false), b * (1 + p / 100));
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

void TNakl::MenuSaleSumClick(double S) {
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  const double Z = SummaB_z_c();
  if (S == 0 || Z == 0) return;
  // The factor equals S / Z, hence the return on a zero Z above. With S 1200 and Z 1000 it is 1.2,
  // and a purchase price of 50 becomes 60. Starting from purchase prices means a second call with
  // another sum doesn't build on the first. As each price is rounded, the total can differ a
  // little from S.
  const double k = (S - Z) / Z + 1;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (e.KeySel) e.CenSel = RoundCen(globals().DigCen, e.b.z_c() * k);
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

// Brings the document to a whole sum with whole prices. Entered 1000.4 means 1000; if the rounded
// prices are 100 for 3 pieces and 350 and 348 for single ones, the total is 998, and the two
// single pieces go up by 1 each.
void TNakl::MenuSaleSumNotKopClick(double entered) {
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  const double S = RoundDig(0, entered);
  // Only where the quantity is 1 does a price step of 1 move the total by exactly 1. Without such
  // a row the method returns before any price is rounded.
  bool anyOne = false;
  for (int i = 0; i < StGBaza().Count(); ++i) anyOne = anyOne || BazaItem(i)->KolSel == 1;
  if (!anyOne) return;
  double T = 0;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!e.KeySel) continue;
    e.CenSel = RoundDig(0, e.CenSel);
    T += e.CenSel * e.KolSel;
  }
  const int step = S > T ? 1 : -1;
  const long long need = std::llround(std::abs(S - T));
  long long done = 0;
  while (done < need) {
    // The test above looks at the quantity alone, this loop also wants the batch selected. If a
    // full pass finds no such batch, the loop ends here instead of running forever.
    bool changed = false;
    for (int i = 0; i < StGBaza().Count() && done < need; ++i) {
      TBzElem& e = *BazaItem(i);
      if (!e.KeySel || e.KolSel != 1) continue;
      e.CenSel += step;
      ++done;
      changed = true;
    }
    if (!changed) break;
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

void TNakl::MenuSetLastCenClick() {
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  if (!MesQuestion(QStringLiteral("Проставить в документ цены последней покупки ?"))) return;
  // The loop below reads InfoCen, so the history is switched on first if it was off. A batch whose
  // first history price is 0 keeps its present price.
  if (!FHistory) {
    FHistory = true;
    ChHistory();
  }
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (e.KeySel && e.More().InfoCen[0] != 0) e.CenSel = e.More().InfoCen[0];
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Promotions and bonus prices ----

namespace {
// Reads the first ten characters, so a time after the date is ignored: "2024-03-05 10:00" is 5
// March. An empty or unreadable date becomes today.
QDate saDate(const QString& text) {
  const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d : sys::clock().today();
}
// Takes spaces as thousands marks and a comma as the point: "1 250,5" is 1250.5. Text that isn't a
// number counts as 0.
double saNumber(QString text) {
  text.remove(QLatin1Char(' '));
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? v : 0;
}
}  // namespace

// Gathers each row element into a fresh record and appends it when the row closes. A row cut off
// by broken XML is not added, while the rows before it stay. Nothing is cleared here, so the
// caller empties ListSA first.
void TNakl::ParseListSA(const QByteArray& xml) {
  QXmlStreamReader r(xml);
  TRecSA rec;
  bool inRow = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      const QString n = r.name().toString();
      if (n == QStringLiteral("row")) {
        rec = TRecSA();
        inRow = true;
        continue;
      }
      // Elements outside a row are passed over. Inside one, readElementText also consumes the
      // closing tag and reports an error on a nested element, which ends the loop through atEnd.
      if (!inRow) continue;
      // Entities are resolved by the reader.
      const QString v = r.readElementText().trimmed();
      if (n == QStringLiteral("id")) rec.ID = v.toInt();
      else if (n == QStringLiteral("dat_start")) rec.DatBegin = saDate(v);
      else if (n == QStringLiteral("dat_stop")) rec.DatEnd = saDate(v);
      else if (n == QStringLiteral("flag_start")) rec.FlagStart = v.toInt();
      else if (n == QStringLiteral("flag_stop")) rec.FlagStop = v.toInt();
      else if (n == QStringLiteral("flag_not_sale")) rec.FlagNotSale = v.toInt();
      else if (n == QStringLiteral("name")) rec.Name = v;
      else if (n == QStringLiteral("proc")) rec.Proc = saNumber(v);
      else if (n == QStringLiteral("oper_code")) rec.OperCode = v.toInt();
    } else if (r.isEndElement() && r.name() == QStringLiteral("row") && inRow) {
      ListSA.push_back(rec);
      inRow = false;
    }
  }
}

void TNakl::LoadFromServerListSA() {
  // Cleared before anything can fail, so without a server, or after a bad status or an empty
  // answer, no old promotions remain.
  ListSA.clear();
  try {
    const QString server = GetDiscountServer();
    if (server.trimmed().isEmpty()) return;
    net::HttpClient http;
    net::Form form;
    form.add("action", "select_activ");
    // A bare host is asked over plain http; an "https://" address keeps its
    // certificate checks.
    const net::Response resp = http.post(net::serverUrl(server, QStringLiteral("/save-sa.php")), form);
    if (resp.status != 200 || QString::fromUtf8(resp.body).trimmed().isEmpty()) return;
    ParseListSA(resp.body);
  } catch (const std::exception&) {
    // The list stays as far as it was filled.
  }
}

double TNakl::TestSAProc(const TBzElem& e) const {
  if (globals().DiscountShopCode.trimmed().isEmpty() || e.b.opt2() != 0) return 0;
  const QString name = e.b.name();
  double found = 0;
  bool have = false;
  // The first match sets the percent, but the search goes on, because a later match with
  // FlagNotSale 1 forbids the discount altogether. Matches with 10 and then 15 give 10; a third
  // one with the flag gives 0. Names match as a case-sensitive part of the goods name.
  for (const TRecSA& s : ListSA) {
    if (s.Name.isEmpty() || !name.contains(s.Name)) continue;
    if (s.FlagNotSale == 1) return 0;
    if (!have) {
      found = s.Proc;
      have = true;
    }
  }
  return found;
}

// The table is keyed by the whole part of the code, so 1234.5 is looked up as "1234". A bonus of
// 15 turns a price of 200 into 170. Goods not in the table keep their price, unrounded.
double TNakl::GetCenWithBonus(double price, double code) const {
  auto it = ListBonusProc.find(QString::number(static_cast<qint64>(std::trunc(code))));
  if (it == ListBonusProc.end()) return price;
  return RoundDig(globals().DigCen, (100 - it->second) * price / 100);
}

}  // namespace lmw

namespace lmw {

// ---- Discount percent and rate of the header ----

namespace {
double todayRate() {
  const QDate d = sys::clock().today();
  const auto& of = kursRates().ofDate;
  const double r = of ? of(static_cast<uint8_t>(d.day()), static_cast<uint8_t>(d.month()),
                           static_cast<uint8_t>(d.year() % 100))
                      : 0;
  // Without a rate source, or with a rate not above 0, the rate is 1, so the header's rate doesn't
  // fall to zero through it.
  return r > 0 ? r : 1;
}
}  // namespace

bool TNakl::EditProcExit(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char('.'), DefaultFormatSettings().DecimalSeparator);
  t.replace(QLatin1Char(','), DefaultFormatSettings().DecimalSeparator);
  double p = 0;
  // Text that isn't a number leaves the header unchanged.
  if (!TryStrToFloat(t, DefaultFormatSettings(), p)) return false;
  zn.setProc(p);
  if (globals().SaleVK) {
    // CurKurs 1 stands for today's rate; any other value is used itself. A rate of 90 at 5 percent
    // gives 85.5.
    const double rate = globals().CurKurs == 1 ? todayRate() : globals().CurKurs;
    zn.setKurs(RoundDig(2, rate * (1 - p / 100)));
  }
  ZagRefresh();
  return true;
}

// Previews the rate that EditProcExit would store, without touching the header, so the two
// formulas must stay the same. Empty when SaleVK is off or the text isn't a number.
QString TNakl::EditProcChangeText(const QString& text) const {
  if (!globals().SaleVK) return QString();
  QString t = text.trimmed();
  t.replace(QLatin1Char('.'), DefaultFormatSettings().DecimalSeparator);
  t.replace(QLatin1Char(','), DefaultFormatSettings().DecimalSeparator);
  double p = 0;
  if (!TryStrToFloat(t, DefaultFormatSettings(), p)) return QString();
  const double rate = globals().CurKurs == 1 ? todayRate() : globals().CurKurs;
  return FormatFixed(5, 2, RoundDig(2, rate * (1 - p / 100)), DefaultFormatSettings(), true);
}

// Takes today's rate whatever CurKurs holds, and sets the rate without storing the percent in the
// header.
void TNakl::ButProcClick(double p) {
  zn.setKurs(RoundDig(2, todayRate() * (1 - p / 100)));
  ZagRefresh();
}

// ---- Line marks after posting ----

void TNakl::SelectLastPos() { invoiceStorage().SelectLastPos(*this); }

}  // namespace lmw

namespace lmw {

// ---- The car of a document ----

void TNakl::SetDocCarID() { invoiceStorage().SetDocCarID(*this); }

void TNakl::GetRecCarDrive() {
  // Reset first, so nothing of the car read before remains if the storage fills in nothing.
  RecCarDrive = TRecCarDrive();
  invoiceStorage().GetRecCarDrive(*this);
}

}  // namespace lmw

namespace lmw {

// ---- Source documents of a return ----

bool TNakl::LoadPrimeDoc() {
  ZagNklPrimeList.clear();
  BodyDocPrime.clear();
  const int32_t src = zn.dop_na();
  if (src < 1) return false;
  // Each call adds one source document: all headers are kept in the list, ZagNklPrime holds the
  // last one, and the lines of all documents go into a single list.
  auto take = [this](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
    ZagNklPrime = z;
    ZagNklPrimeList.push_back(TZagNkl::CreateNew(z));
    for (const Prihod_2& l : lines) BodyDocPrime.push_back(std::make_unique<TNkElem>(TNkElem::Create02(l)));
  };
  invoiceStorage().ReadPrimeDocs(*this, src, take);
  if (GetDiscountServer().trimmed().isEmpty())
    for (auto& l : BodyDocPrime) l->tl.setPrim(QString::number(src));
  if (StGBody().Count() == 0) return false;
  bool all = true;
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    l.CodeDoc = 1;
    // The link is a bare pointer to an element owned by BodyDocPrime, so it is good only until
    // that list is cleared.
    l.RecPrime = nullptr;
    for (const auto& p : BodyDocPrime)
      if (SameTlGoods(l.Identity(), p->Identity())) {
        l.RecPrime = p.get();
        break;
      }
    // A line without a source makes the result false but doesn't stop the loop, so the other lines
    // still get their links. The first matching source line wins, and several lines may share it.
    all = all && l.RecPrime;
  }
  return all;
}

}  // namespace lmw
