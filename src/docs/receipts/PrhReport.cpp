// The receipt's values for report-generator print forms: the header dataset
// (totals, own organisation, supplier) and the lines dataset, by field name.
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "common/Dictionaries.h"
#include "common/StGCollect.h"
#include "db/dm/Trade.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/ReceiptStorage.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {
// Stands in for zero in the money and quantity fields of both datasets.
const QString kPrhReportZero = QStringLiteral("- ");
QString prhReportMoney(double v) { return FmtNumNZero(10, globals().DigCen, kPrhReportZero, v); }
QString prhReportQty(double v) { return FmtKolNZero(10, globals().DigitsKol, kPrhReportZero, false, v); }
// A value of blanks alone counts as empty, but a value that is kept is returned with its blanks,
// untrimmed.
QString orFirst(const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b : a; }
}  // namespace

// Answers one field per call. True means Value was set, even if to an empty string; false means
// the name is not known here and Value is untouched. Names match exactly, case included. The
// receipt's own fields are tried first, so the organisation and supplier cards are fetched only
// for names with their prefixes.
bool FRDataSetZGetValue(const TPrh& p, const QString& VarName, QVariant& Value) {
  const Prihod_1& z = p.zp;
  const QString& v = VarName;
  // Stores the value and returns true, so that each name below can be answered in one return
  // statement.
  auto set = [&Value](const QVariant& x) {
    Value = x;
    return true;
  };
  if (v == QLatin1String("n") || v == QLatin1String("n_with_control")) return set(QString::number(z.n()));
  if (v == QLatin1String("dop_sf_n") || v == QLatin1String("dop_sf_n_with_control"))
    return set(QString::number(z.dop_sf_n()));
  if (v == QLatin1String("control_sf")) return set(0);
  if (v == QLatin1String("doc_dat")) return set(DMYToStr(z.d(), z.m(), z.g()));
  if (v == QLatin1String("it_sum")) return set(prhReportMoney(p.Summa_czg()));
  if (v == QLatin1String("it_sum_cen")) return set(prhReportMoney(p.Summa_cen()));
  if (v == QLatin1String("it_sum_cz")) return set(prhReportMoney(p.Summa_cz()));
  // The same difference that it_sale puts into words: the total at cen less the total at czg.
  if (v == QLatin1String("it_sum_sale")) return set(prhReportMoney(p.Summa_cen() - p.Summa_czg()));
  if (v == QLatin1String("it_sum_not_nds")) return set(prhReportMoney(p.Summa_not_nds()));
  if (v == QLatin1String("it_sum_nds")) return set(prhReportMoney(p.Summa_nds_1()));
  if (v == QLatin1String("it_sum_nds_cz")) return set(prhReportMoney(p.Summa_nds_cz()));
  const int lines = p.StGBody().Count();
  if (v == QLatin1String("it_str")) return set(QString::number(lines));
  if (v == QLatin1String("it_sum_slovo")) return set(SumToWords(p.Summa_czg()));
  // IntToWordsRu takes a whole number, so the fraction is cut off, not rounded: 1250.99 is spelled
  // as 1250. Only it_sum_slovo goes through SumToWords with the full amount.
  if (v == QLatin1String("it_sum_not_nds_slovo"))
    return set(IntToWordsRu(static_cast<int64_t>(std::trunc(p.Summa_not_nds()))));
  if (v == QLatin1String("it_sum_nds_slovo")) return set(IntToWordsRu(static_cast<int64_t>(std::trunc(p.Summa_nds_1()))));
  if (v == QLatin1String("it_str_slovo")) return set(IntToWordsRu(lines));
  if (v == QLatin1String("it_kol")) return set(prhReportQty(p.Summa_kol()));
  if (v == QLatin1String("it_kol_slovo")) return set(IntToWordsRu(static_cast<int64_t>(std::trunc(p.Summa_kol()))));
  // The weight is truncated here and in the words below, so figures and words agree: 12.9 gives 12
  // in both.
  if (v == QLatin1String("it_grav"))
    return set(FmtKolNZero(5, 0, kPrhReportZero, false, std::trunc(p.ItWeight())) + QStringLiteral(" кг"));
  if (v == QLatin1String("it_grav_slovo"))
    return set(IntToWordsRu(static_cast<int64_t>(std::trunc(p.ItWeight()))) + QStringLiteral(" кг"));
  if (v == QLatin1String("it_sale")) {
    // The margin of 0.01 keeps a rounding remainder from printing as a discount: totals of 100 and
    // 99.995 give an empty text, 100 and 95 give a discount of 5. The empty text still counts as
    // an answer.
    if (p.Summa_czg() < p.Summa_cen() - 0.01)
      return set(QStringLiteral("С учетом скидки ") + prhReportMoney(p.Summa_cen() - p.Summa_czg()) + ' ' + globals().StRub);
    return set(QString());
  }
  if (v == QLatin1String("prim")) return set(z.prim().trimmed());
  // Once the prefix matches, the field is settled in this block: an unknown name after it returns
  // false without trying the supplier. The card is fetched again for each field asked.
  if (v.startsWith(QLatin1String("org_"))) {
    const Pk c = DocOrgCard(z.org_code());
    const QString f = v.mid(4);
    if (f == QLatin1String("name")) return set(orFirst(c.FullName(), c.name()));
    if (f == QLatin1String("adres")) return set(c.adress());
    if (f == QLatin1String("inn")) return set(c.inn());
    if (f == QLatin1String("kpp")) return set(c.kpp());
    if (f == QLatin1String("okpo")) return set(c.OKPO());
    if (f == QLatin1String("okpd")) return set(c.OKPD());
    // Each additional detail falls back on its own, so a card with only DopInn filled gives that
    // number together with the main name and address.
    if (f == QLatin1String("dop_name")) return set(orFirst(c.DopName(), c.name()));
    if (f == QLatin1String("dop_adres")) return set(orFirst(c.DopAdres(), c.adress()));
    if (f == QLatin1String("dop_inn")) return set(orFirst(c.DopInn(), c.inn()));
    if (f == QLatin1String("dop_kpp")) return set(orFirst(c.DopKpp(), c.kpp()));
    if (f == QLatin1String("dop_okpo")) return set(orFirst(c.DopOKPO(), c.OKPO()));
    if (f == QLatin1String("dop_okpd")) return set(orFirst(c.DopOKPD(), c.OKPD()));
    if (f == QLatin1String("dir")) return set(c.okkod01());
    if (f == QLatin1String("gb")) return set(c.okkod02());
    // A known name with nothing to show: it returns true with an empty text, so the form does not
    // take it for an unknown field.
    if (f == QLatin1String("ip")) return set(QString());
    if (f == QLatin1String("bank")) return set(c.bank());
    if (f == QLatin1String("rs")) return set(c.rs());
    if (f == QLatin1String("krs")) return set(c.krs());
    return false;
  }
  // The contract fields share this block because the contract number and date are read from the
  // supplier's card. An unknown name with either prefix drops through to the final false.
  if (v.startsWith(QLatin1String("kl_")) || v.startsWith(QLatin1String("dog_"))) {
    Pk c;
    AttrKS(z.k_p(), c);
    if (v == QLatin1String("kl_name")) return set(orFirst(c.FullName(), c.name()));
    if (v == QLatin1String("kl_adres")) return set(c.adress());
    if (v == QLatin1String("kl_inn")) return set(c.inn());
    if (v == QLatin1String("kl_kpp")) return set(c.kpp());
    if (v == QLatin1String("kl_okpo")) return set(c.OKPO());
    if (v == QLatin1String("kl_okpd")) return set(c.OKPD());
    // The nested call gives three steps: DopName, then FullName, then name, the last being
    // returned even when blank.
    if (v == QLatin1String("kl_dop_name")) return set(orFirst(c.DopName(), orFirst(c.FullName(), c.name())));
    if (v == QLatin1String("kl_dop_adres")) return set(orFirst(c.DopAdres(), c.adress()));
    if (v == QLatin1String("kl_dop_inn")) return set(orFirst(c.DopInn(), c.inn()));
    if (v == QLatin1String("kl_dop_kpp")) return set(orFirst(c.DopKpp(), c.kpp()));
    if (v == QLatin1String("kl_dop_okpo")) return set(orFirst(c.DopOKPO(), c.OKPO()));
    if (v == QLatin1String("kl_dop_okpd")) return set(orFirst(c.DopOKPD(), c.OKPD()));
    if (v == QLatin1String("dog_num")) return set(c.DogNum());
    if (v == QLatin1String("dog_date")) return set(DateToShortStr(c.DogDate()));
    if (v == QLatin1String("kl_bank")) return set(c.bank());
    if (v == QLatin1String("kl_rs")) return set(c.rs());
    if (v == QLatin1String("kl_krs")) return set(c.krs());
  }
  return false;
}

// RecNo counts from zero, while the printed number n is one higher. The range is checked before
// the line is fetched, so an empty receipt or a row past the end gives false. The return value and
// Value follow the same contract as the header dataset.
bool FRDataSetTGetValue(const TPrh& p, int RecNo, const QString& VarName, QVariant& Value) {
  if (RecNo < 0 || RecNo >= p.StGBody().Count()) return false;
  const Prihod_2& t = p.BodyItem(RecNo)->tl;
  const QString& v = VarName;
  auto set = [&Value](const QVariant& x) {
    Value = x;
    return true;
  };
  // The base for sum, sum_not_nds, sum_nds and cen_not_nds is the czg price; sum_cen and sum_cz
  // use their own prices.
  const double sum = t.kol() * t.czg();
  // VAT is contained in the sum, so the net amount comes by subtraction: 10 pieces at 12 make 120,
  // and if 20 of that is VAT, sum_not_nds is 100 and cen_not_nds is 10.
  const double nds = SumNDSInSum(true, sum, t.pnds());
  if (v == QLatin1String("n")) return set(QString::number(RecNo + 1));
  // Cut to a 64-bit whole number so that it prints as plain digits with no decimal part.
  if (v == QLatin1String("nn")) return set(QString::number(static_cast<qint64>(std::trunc(t.nn()))));
  if (v == QLatin1String("name")) return set(TrimStrMode(t.name(), 5));
  if (v == QLatin1String("kol")) return set(prhReportQty(t.kol()));
  if (v == QLatin1String("cz")) return set(prhReportMoney(t.cz()));
  if (v == QLatin1String("czg")) return set(prhReportMoney(t.czg()));
  if (v == QLatin1String("cen")) return set(prhReportMoney(t.cen()));
  if (v == QLatin1String("sum")) return set(prhReportMoney(sum));
  if (v == QLatin1String("sum_cen")) return set(prhReportMoney(t.kol() * t.cen()));
  if (v == QLatin1String("sum_cz")) return set(prhReportMoney(t.kol() * t.cz()));
  if (v == QLatin1String("mera")) return set(t.name7().trimmed());
  if (v == QLatin1String("mera_kod")) return set(MeraCodeStr(t.name7()));
  // A line without quantity has no unit price: it prints as zero does.
  if (v == QLatin1String("cen_not_nds")) return set(t.kol() == 0 ? kPrhReportZero.rightJustified(10) : prhReportMoney((sum - nds) / t.kol()));
  if (v == QLatin1String("sum_not_nds")) return set(prhReportMoney(sum - nds));
  if (v == QLatin1String("proc_nds")) return set(FmtKolNZero(2, globals().DigCen, kPrhReportZero, false, t.pnds()));
  if (v == QLatin1String("sum_nds")) return set(prhReportMoney(nds));
  // VAT on the cz price has to be worked out separately, since nds above belongs to the czg sum.
  if (v == QLatin1String("sum_nds_cz")) return set(prhReportMoney(SumNDSInSum(true, t.kol() * t.cz(), t.pnds())));
  if (v == QLatin1String("country")) return set(t.name3().trimmed());
  if (v == QLatin1String("country_kod")) return set(CountryCodeStr(t.name3()));
  if (v == QLatin1String("gtd")) return set(t.name4().trimmed());
  if (v == QLatin1String("name5")) return set(TrimStrMode(t.name5(), 5));
  if (v == QLatin1String("kmp")) return set(prhReportQty(t.kmp()));
  // The stored date is packed and must be unpacked before it can be formatted; the year prints
  // with two digits.
  if (v == QLatin1String("dt_r")) return set(toQDateTime(PackDateToDate(t.dt_r())).toString(QStringLiteral("dd.MM.yy")));
  // The serial register lives in the database only: in file mode there is
  // no serial to give.
  if (v == QLatin1String("serial") && receiptStorage().HasBatchRegister()) {
    // The register is searched by goods number and both dates of the line, so lines of the same
    // goods with different dates can have different serials. The query runs only when a form asks
    // for this field.
    const int32_t id = DataModTrade().SelectSerial(static_cast<int32_t>(std::trunc(t.nn())), PackDateToDate(t.dt_r()),
                                              PackDateToDate(t.dt_pr()));
    // The serial is padded with zeros to six digits, 57 becoming 000057, and a longer one prints
    // whole. Without a positive number the field goes unanswered and the function returns false.
    if (id > 0) return set(QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')));
  }
  return false;
}

}  // namespace lmw
