// The last price rules of saving: bonus-card and bonus-point discounts and,
// for one customer configuration, the delivery charge. What they record (the
// delivery log, the delivery bill, the bonus spending) waits until the
// invoice is written and goes in under its final number.
#include <cmath>
#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/DocProcs.h"
#include "common/StGCollect.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Trade.h"
#include "db/showcase/DataModVitr.h"
#include "model/reports/sales/RecDashB.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
// Whole percentages print without decimals and others with one: 5 and 7.5. sumText does the same
// with two decimals for money.
QString pctText(double v) { return IsWholeNumber(v) ? FmtKolType(1, 0, QStringLiteral("f"), v) : FmtKolType(1, 1, QStringLiteral("f"), v); }
QString sumText(double v) { return IsWholeNumber(v) ? FmtKolType(1, 0, QStringLiteral("f"), v) : FmtKolType(1, 2, QStringLiteral("f"), v); }
bool yesNo(const QString& text) {
  return ShowMessage({QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) ==
         MsgResult::Yes;
}
ini::IniFile naklDeliveryGlobalIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini"))); }
}  // namespace

// Works in two stages, first a card discount and then bonus points, which are applied to the
// prices the first stage left. An invoice with a zero or negative total, such as a return, gets
// neither.
void TNakl::RunBonusSale() {
  const double total = Summa_czg();
  if (total <= 0) return;
  TDmOptions& dm = DataModOptions();
  const int32_t kod = zn.kod();
  // Reprices one line from its accounting price, replacing the sale price it had, and returns the
  // money given away. At a price of 200, 10% and 3 pieces, the sale price becomes 180 and the
  // result is 60.
  auto discountLine = [](Prihod_2& t, double p) {
    const double x = RoundDig(globals().DigCen, t.cen() * p / 100);
    t.setCzg(RoundDig(globals().DigCen, t.cen() * (100 - p) / 100));
    return t.kol() * x;
  };
  Pk client;
  AttrKS(kod, client);
  if (!client.barcode().trimmed().isEmpty()) {
    const double d = dm.SelectInfoValFloat(2023, QStringLiteral("ProcSale"));
    // The designer discount needs both a positive percentage in the options and a client in the
    // configured group. A designer who declines it is not offered the card discount, since that
    // offer belongs to the other branch.
    const bool designer = d > 0 && saleLookups().GrupKl && saleLookups().GrupKl(kod) == dm.SelectInfoValInt(2023, QStringLiteral("Code"));
    double t = 0;
    if (designer) {
      if (yesNo(QStringLiteral("Дизайнеру положена скидка ") + pctText(d) + QStringLiteral("%.\r\nСделать скидку ?")))
        for (int i = 0; i < StGBody().Count(); ++i) t += discountLine(BodyItem(i)->tl, d);
    } else if (yesNo(QStringLiteral("У клиента имеется бонусная карта.\r\nСделать скидку ?"))) {
      // A percentage based on the invoice total takes precedence and covers every line. Only if
      // there is none do the percentages per goods item apply, and lines without one keep their
      // price.
      const double p = saleLookups().GetSysSaleProc ? saleLookups().GetSysSaleProc(total) : 0;
      if (p > 0) {
        for (int i = 0; i < StGBody().Count(); ++i) t += discountLine(BodyItem(i)->tl, p);
      } else {
        const std::map<QString, double> procs = DataModJournals().SelectBonusProc();
        for (int i = 0; i < StGBody().Count(); ++i) {
          Prihod_2& l = BodyItem(i)->tl;
          // The map is keyed by the goods number as text, so the number is cut to its whole part
          // before the search.
          auto it = procs.find(QString::number(static_cast<qint64>(std::trunc(l.nn()))));
          if (it != procs.end() && it->second > 0) t += discountLine(l, it->second);
        }
      }
    }
    StGBody().GridRefresh();
    MesInfo(QStringLiteral("Клиенту сделана скидка ") + sumText(t) + QStringLiteral(" руб."));
  }
  const double b = DataModTrade().SelectBonusSumItog(kod);
  // Summed again because the card discount may have lowered the prices.
  const double sum = Summa_czg();
  const double u = std::min(sum, b);
  // Also protects the division below: a positive u means that sum is positive too.
  if (u <= 0) return;
  // Points never cover more than the invoice. With a total of 1000 and 250 points, every price is
  // multiplied by 0.75.
  const double k = (sum - u) / sum;
  if (yesNo(QStringLiteral("У клиента имеется %1 бонусов.\r\nИспользовать %2 бонусов для скидки ?")
                .arg(FmtNumN(1, 0, b).trimmed(), FmtNumN(1, 0, u).trimmed()))) {
    for (int i = 0; i < StGBody().Count(); ++i) {
      Prihod_2& l = BodyItem(i)->tl;
      l.setCzg(RoundDig(globals().DigCen, l.czg() * k));
    }
    StGBody().GridRefresh();
    // The points are only noted here and get booked by WritePendingAfterSave. The noted amount is
    // u itself, even if rounding each price makes the real reduction differ slightly.
    pending_.bonusSpent = u;
  } else {
    zn.setProc(0);
  }
}

// Offers a client's individual price for one goods item, looked up by the date of the invoice. A
// CodeT below 1 means no offer. If the item stands on several lines, the question comes up for
// each.
void TNakl::RunDiscount() {
  if (!naklDeliveryGlobalIni().readBool(QStringLiteral("SMS"), QStringLiteral("IsWork"), true)) return;
  const TRecLogDiscount offer = DataModVitr().SelectLogDiscountOne(zn.kod(), EncodeDateSafe(zn.d(), zn.m(), zn.g()));
  if (offer.CodeT < 1) return;
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& l = BodyItem(i)->tl;
    if (static_cast<int64_t>(std::trunc(l.nn())) != offer.CodeT) continue;
    if (MesQuestion(QStringLiteral("Клиенту установлена индивидуальная цена %1 руб.").arg(FmtNumN(4, 2, offer.Cen).trimmed()) +
                    QStringLiteral("\r\nна ") + offer.NameT + QStringLiteral("\r\nПрименить цену ?"))) {
      l.setCzg(offer.Cen);
      StGBody().GridRefresh();
    }
  }
}

// Prices delivery by the terms set for the client. Returns false only if no known kind of terms is
// set; document types outside the two configured ones pass untouched.
bool TNakl::RunDelivery() {
  ini::IniFile ini = naklDeliveryGlobalIni();
  const QString sec = QStringLiteral("Delivery");
  const int t1 = ini.readInteger(sec, QStringLiteral("DocType"), -1);
  const int t3 = ini.readInteger(sec, QStringLiteral("DocType3"), -1);
  if (zn.prov() != t1 && zn.prov() != t3) return true;
  TDmTrade& dm = DataModTrade();
  const double s = Summa_cen();
  double dsum = 0, dproc = 0;
  const int32_t kind = dm.SelectDeliveryInfo(zn.kod(), dsum, dproc);
  // Noted before the terms are applied, for every kind. The log itself is written after the save,
  // when the invoice has its number.
  pending_.log = true;
  pending_.logSum = s;
  pending_.logKind = kind;
  pending_.logDSum = dsum;
  pending_.logProc = dproc;
  // Takes a function giving the percentage for a line, so that one flat rate and rates by group
  // share the same loop. Prices are built from the accounting price, so a repeated run does not
  // compound, but earlier discounts in the sale price are replaced.
  auto markup = [&](std::function<double(const Prihod_2&)> percent) {
    for (int i = 0; i < StGBody().Count(); ++i) {
      Prihod_2& l = BodyItem(i)->tl;
      double m = percent(l);
      // A discount never exceeds the goods' own maximum.
      if (m < 0 && -l.snac(2) > m) m = -l.snac(2);
      // If the rate is -15 and the line's maximum discount is 10, m is now -10 and a price of 200
      // becomes 180.
      l.setCzg(RoundCen(2, l.cen() * (1 + m / 100)));
    }
    StGBody().GridRefresh();
  };
  // Loads the client's rates by goods group first and then reprices. A group without its own rate
  // gets the general dproc, and so does every line if there is no query.
  auto byGroup = [&] {
    std::map<int, double> groups;
    if (fb::Query* q = dm.SelectDeliveryInfoGr(zn.kod())) {
      for (q->open(); !q->eof(); q->next())
        groups[q->asInt(QStringLiteral("CODE_GR"))] = q->asDouble(QStringLiteral("PROC"));
      q->close(true);
    }
    markup([&](const Prihod_2& l) {
      auto it = groups.find(l.s());
      return it == groups.end() ? dproc : it->second;
    });
  };
  // Prepares the delivery bill without storing it. A refusal or a service code of 1000 or less
  // leaves no bill, and the invoice can still be saved.
  auto bill = [&] {
    if (!MesQuestion(QStringLiteral("Выставить счет на доставку ?"))) return;
    const int32_t service = ini.readInteger(sec, zn.prov() == 2 ? QStringLiteral("CodeDeliveryKl")
                                                                 : QStringLiteral("CodeDeliveryKl3"), -1);
    if (service <= 1000) return;
    TAccountRec r;
    ClearAccDivA(r);
    r.setD(zn.d());
    r.setM(zn.m());
    r.setG(zn.g());
    r.setKodI(service);
    r.setKodP(zn.kod());
    r.setNameI(NameKl(service, false).left(30));
    r.setNameP(NameKl(zn.kod(), false).left(30));
    r.setComent2(QString());
    r.setSum(dsum);
    // Limited before the narrowing to one byte: 300 becomes 255 instead of wrapping round to 44.
    r.setCodeB(static_cast<uint8_t>(std::clamp(ini.readInteger(sec, QStringLiteral("DocTypeB"), 1), 0, 255)));
    r.setOrg_code(static_cast<uint8_t>(zn.org_code()));
    r.setOper(static_cast<uint8_t>(globals().CurOperCode));
    r.setS_time(fromQDateTime(sys::clock().now()));
    // The bill still lacks its comment, because that names the invoice number, which is final only
    // after the save.
    pending_.bill = r;
    pending_.hasBill = true;
  };
  switch (kind) {
    case 1:
      MesInfo(QStringLiteral("В накладной будет сделана наценка ") + pctText(dproc) + QStringLiteral("% !"));
      markup([&](const Prihod_2&) { return dproc; });
      return true;
    case 2:
      MesInfo(QStringLiteral("В накладной будет сделана наценка на сумму ") + sumText(dsum) + QStringLiteral(" руб. !"));
      if (s > 0) {
        // Spreads a fixed sum over the lines as a percentage: 100 on goods worth 2000 is 5%, so a
        // price of 200 becomes 210. The test for a positive s keeps a zero total out of the
        // division.
        const double m = ((s + dsum) / s - 1) * 100;
        for (int i = 0; i < StGBody().Count(); ++i) {
          Prihod_2& l = BodyItem(i)->tl;
          l.setCzg(RoundCen(2, l.cen() * (1 + m / 100)));
        }
        StGBody().GridRefresh();
      }
      return true;
    case 3:
      MesInfo(QStringLiteral("Покупателю будет выставлен счет на доставку на ") + sumText(dsum) + QStringLiteral(" руб. !"));
      bill();
      return true;
    case 4:
      MesInfo(QStringLiteral("В накладной будет сделана наценка ") + pctText(dproc) +
              QStringLiteral("% с учетом товарных групп !"));
      byGroup();
      return true;
    case 5:
      MesInfo(QStringLiteral("Покупателю будет выставлен счет на доставку на ") + sumText(dsum) +
              QStringLiteral(" руб. и будет сделана наценка ") + pctText(dproc) +
              QStringLiteral("% с учетом товарных групп !"));
      // The bill and the group markup are independent, so declining the bill does not stop the
      // repricing.
      bill();
      byGroup();
      return true;
    default:
      MesInfo(QStringLiteral("Требуется задать условия доставки в карточке клиента !"));
      return false;
  }
}

// Books what the price rules left in pending_, and must run after the save because it relies on
// zn.n().
void TNakl::WritePendingAfterSave() {
  const TPending p = pending_;
  // Emptied before anything is written, so a second call finds nothing to book twice and an
  // unsaved invoice leaves nothing for the next one.
  pending_ = TPending();
  if (!zn.f2()) return;  // nothing written: nothing recorded
  TDmTrade& dm = DataModTrade();
  const TDateTime date = EncodeDateSafe(zn.d(), zn.m(), zn.g());
  if (p.log) dm.UpdateDeliveryLog(zn.kod(), zn.n(), date, p.logSum, p.logKind, p.logDSum, p.logProc);
  // Spending is booked with both the invoice number and the amount negated: 250 points on invoice
  // 1234 go in as -1234 and -250. It is dated today, while the delivery log takes the date of the
  // invoice.
  if (p.bonusSpent > 0)
    dm.UpdateBonusInfo(-zn.n(), zn.kod(), datePart(fromQDateTime(sys::clock().now())), true, -p.bonusSpent, 0, 0);
  // A bill for a zero sum is dropped even if the user agreed to it.
  if (p.hasBill && p.bill.Sum() != 0) {
    TAccountRec r = p.bill;
    r.setComent((QStringLiteral("Плата за доставку накладной ") + QString::number(zn.n())).left(100));
    invoiceStorage().AppendBalans(r);
  }
}

}  // namespace lmw
