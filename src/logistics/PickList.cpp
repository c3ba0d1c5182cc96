/*
 * Turns one invoice into a picking list: ShowDoc loads it, sorts its lines under text keys, writes
 * the picker's share to a text file and keeps those lines in the object. LineValue and HeadValue
 * answer the print forms' variables by name from what ShowDoc left behind, and Prepare hands them
 * to the report as callbacks. So ShowDoc has to run before Prepare, with SortByCode set before it.
 * The marketplace buyer codes are read only when sticker texts are asked for, so they must be set
 * before Prepare.
 */
#include "logistics/PickList.h"

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/Dictionaries.h"
#include "logistics/LogisticsStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"

// Stays at global scope because Q_INIT_RESOURCE declares an external function and cannot be used
// inside a namespace.
static void initPickTemplates() { Q_INIT_RESOURCE(logistics_templates); }

namespace lmw {

namespace {

// Groups count from 1 while the array starts at 0. A group outside 1..200 gives an empty name,
// which holds no "#" marker, so its lines fall in no zone and are listed at stages 98 and 99 only.
QString longGroup(int g) {
  if (g < 1 || g > 200) return {};
  return namedLists().GrupNamesLong[size_t(g - 1)].Name();
}

QString trim5(const QString& s) { return TrimStrMode(s, 5); }

int64_t goodsCode(const Prihod_2& l) { return static_cast<int64_t>(std::trunc(l.nn())); }

// Builds a text key whose plain comparison gives the wanted order. The group is padded to three
// digits so that 7 sorts before 12 ("007" < "012"). The goods code in the tail is not padded and
// so compares as text. The line number closes the key, which keeps two lines with the same goods
// apart and in invoice order.
QString lineKey(const Prihod_2& l, int i, bool byCode) {
  const QString tail = QString::number(goodsCode(l)) + QLatin1Char(' ') + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
  if (!byCode) return trim5(l.name()) + QLatin1Char(' ') + tail;
  return QStringLiteral("%1").arg(int(l.s()), 3, 10, QLatin1Char('0')) + QLatin1Char(' ') + trim5(l.name5()) +
         QLatin1Char(' ') + trim5(l.name()) + QLatin1Char(' ') + tail;
}

QString staffName(int code) {
  if (code < 1 || code > 200) return {};
  return namedLists().CarNames[size_t(code - 1)].Name();
}

QString num(double v, int w, int d) { return FmtNumPoint(w, d, v); }

// A value of spaces only counts as missing; a value that is kept is returned untrimmed.
QString orElse(const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b : a; }

}  // namespace

// Picker 7 and invoice 1234 give "2" + "007" + "00001234" = "200700001234". The widths are
// minimums, not limits: the code has twelve digits only while the picker is at most 999 and the
// invoice at most 99999999.
QString PickBarCode(int32_t picker, int32_t doc) {
  return QStringLiteral("2") + QStringLiteral("%1").arg(picker, 3, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(doc, 8, 10, QLatin1Char('0'));
}

// Replaces what the previous call left in the object, then fills the text, ListWB and Places in
// one pass so that they stay in step. The file is written last, so when the write throws, the
// lists already belong to the new invoice.
QString TPickList::ShowDoc(int32_t doc, int stage, int32_t pickerKod) {
  LogisticsStorage& st = logisticsStorage();
  PickerKod = pickerKod;
  std::vector<Prihod_2> lines;
  st.loadInvoice(doc, ZagRec, lines);
  std::vector<std::pair<QString, Prihod_2>> all;
  int zoneLines[5] = {0, 0, 0, 0, 0};
  int i = 0;
  for (const Prihod_2& l : lines) {
    ++i;
    all.emplace_back(lineKey(l, i, SortByCode), l);
    // Counted over the whole invoice, before the stage filter, so the heading names the zones of
    // the other pickers too. A group whose name holds several markers counts in each of them.
    const QString g = longGroup(l.s());
    for (int z = 1; z <= 4; ++z)
      if (g.contains(QLatin1Char('#') + QString::number(z))) ++zoneLines[z];
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  ListWB.clear();
  Places.clear();
  DopInfo.clear();
  const QString pickers = st.pickersOf(doc);

  const TFormatSettings fs = DefaultFormatSettings();
  const TDateTime now = fromQDateTime(sys::clock().now());
  const Naklad_1& z = ZagRec;
  QStringList out;
  out << QStringLiteral("* ") + FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, now, fs) +
             QStringLiteral(" * ") + QString::number(globals().CurOperCode) + QStringLiteral(" *");
  out << QString();
  out << QStringLiteral("Накладная ") + QString::number(z.n()) + QStringLiteral(" от ") +
             FormatDateTimeSettings(fs.ShortDateFormat, EncodeDateSafe(z.d(), z.m(), z.g()), fs);
  out << QStringLiteral("Получил ") + NameKl(z.kod(), false) + QStringLiteral(" / ") + QString::number(z.kod());
  out << QStringLiteral("Адрес получателя ") + KlientDir().AdresKS(z.kod());
  out << QStringLiteral("Примечание ") + z.prim() + QLatin1Char(' ') + z.prim2();
  out << QStringLiteral("Сдал ") + NameKl(z.h(), false) + QStringLiteral(" / ") + QString::number(z.h());
  const QString dash29(29, QLatin1Char('-')), dash85(85, QLatin1Char('-'));
  out << dash29;
  // staffName checks the same range itself; the test here keeps an empty line out of the text when
  // no staff member is set.
  if (z.car_code() >= 1 && z.car_code() <= 200) out << staffName(z.car_code());
  out << dash29;
  QString zones;
  for (int zn = 1; zn <= 4; ++zn)
    if (zoneLines[zn] >= 1) {
      zones += QStringLiteral("Секция %1   ").arg(zn);
      DopInfo += zn <= 2 ? QStringLiteral("Секция %1   ").arg(zn) : QStringLiteral("Секция %1  ").arg(zn);
    }
  // The zones and the pickers' names go into one string with a line break between them, which the
  // forms get as "dop_info".
  DopInfo += QStringLiteral("\r\n") + pickers;
  out << zones;
  out << QStringLiteral("Ответственные за набор ") + pickers;
  out << dash85;
  out << QStringLiteral("N").rightJustified(4) + QStringLiteral("Наименование").rightJustified(45) +
             QStringLiteral("Кол-во").rightJustified(10) + QStringLiteral("Кол.МП").rightJustified(10) +
             QStringLiteral("МП").rightJustified(7) + QStringLiteral("Серия").rightJustified(8);
  out << dash85;
  // Stages 98 and 99 take the whole invoice. Any other stage takes the lines whose long group name
  // holds its marker, such as "#3" for stage 3.
  const bool everyLine = stage == 98 || stage == 99;
  const QString marker = QLatin1Char('#') + QString::number(stage);
  for (size_t k = 0; k < all.size(); ++k) {
    // A copy, because the package size may be changed below. The changed copy is what goes into
    // ListWB, so the forms also see a package of 1 where the invoice has 0.
    Prihod_2 l = all[k].second;
    if (!everyLine && !longGroup(l.s()).contains(marker)) continue;
    if (l.kmp() == 0) l.setKmp(1);  // the package columns never divide by zero
    // The 120 spaces guarantee two full slices of 45 characters, which keeps the number columns
    // aligned. A text of 60 characters puts 45 on the first row and 15 plus 30 spaces on the
    // second; anything past 90 is cut.
    const QString t = (trim5(l.name5()) + QLatin1Char(' ') + trim5(l.name())) + QString(120, QLatin1Char(' '));
    const int32_t serial = st.serialOf(int32_t(goodsCode(l)), PackDateToDate(l.dt_r()), PackDateToDate(l.dt_pr()));
    const QString serialText = serial > 0 ? QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0')) : QString();
    const double packs = l.kol() / l.kmp();
    // The number is the place among all sorted lines, not among the printed ones. If only the
    // second and fifth lines match the stage, the text shows 2 and 5 and Places holds {2, 5},
    // while the forms' "n" counts 1 and 2.
    out << QString::number(k + 1).rightJustified(3) + QLatin1Char(' ') + t.mid(0, 45);
    out << QString(4, QLatin1Char(' ')) + t.mid(45, 45) + num(l.kol(), 10, KolDigits(l.kol())) +
               num(packs, 10, KolDigits(packs)) + num(l.kmp(), 7, KolDigits(l.kmp())) + serialText.rightJustified(8);
    ListWB.emplace_back(all[k].first, l);
    Places.push_back(int(k + 1));
  }
  out << dash85;
  // The name is fixed, so each call overwrites the list written before it.
  const QString path = globals().DirTemp + QStringLiteral("/nab_doc.txt");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(cp::toCp1251(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0)
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
  return path;
}

// Records count from 0. The name is lowered first, so the names compared below must be in lower
// case. A record out of range or an unknown name gives an invalid QVariant.
QVariant TPickList::LineValue(int rec, const QString& var) const {
  if (rec < 0 || rec >= int(ListWB.size())) return {};
  const Prihod_2& l = ListWB[size_t(rec)].second;
  const Globals& g = globals();
  const QString zero = QStringLiteral("- ");
  const auto kol = [&](double v) { return FmtKolNZero(10, g.DigitsKol, zero, false, v); };
  const auto cen = [&](double v) { return FmtNumNZero(10, g.DigCen, zero, v); };
  const double sum = l.kol() * l.czg();
  // The tax is contained in the sum, not added to it. With 4 pieces at 30 the sum is 120; if 20 of
  // it is tax, "sum_not_nds" is 100 and "cen_not_nds" is 25.
  const double nds = SumNDSInSum(true, sum, l.pnds());
  const QString v = var.toLower();
  if (v == QLatin1String("n")) return rec + 1;
  if (v == QLatin1String("nn")) return QString::number(goodsCode(l));
  if (v == QLatin1String("name")) return trim5(l.name5()) + QLatin1Char(' ') + trim5(l.name());
  if (v == QLatin1String("name5")) return trim5(l.name5());
  if (v == QLatin1String("kol")) return kol(l.kol());
  if (v == QLatin1String("kmp")) return kol(l.kmp());
  if (v == QLatin1String("kol_mp")) return l.kmp() == 0 ? QString() : kol(l.kol() / l.kmp());
  if (v == QLatin1String("czg")) return cen(l.czg());
  if (v == QLatin1String("cen")) return cen(l.cen());
  if (v == QLatin1String("sum")) return cen(sum);
  if (v == QLatin1String("sum_cen")) return cen(l.kol() * l.cen());
  if (v == QLatin1String("sum_nds")) return cen(nds);
  if (v == QLatin1String("sum_not_nds")) return cen(sum - nds);
  // A line with no quantity shows a price of 0 instead of dividing by it.
  if (v == QLatin1String("cen_not_nds")) return cen(l.kol() != 0 ? (sum - nds) / l.kol() : 0);
  if (v == QLatin1String("proc_nds")) return FmtKolNZero(2, g.DigCen, zero, false, l.pnds());
  if (v == QLatin1String("mera")) return l.name7().trimmed();
  if (v == QLatin1String("mera_kod")) return MeraCodeStr(l.name7());
  if (v == QLatin1String("country")) return l.name3().trimmed();
  if (v == QLatin1String("country_kod")) return CountryCodeStr(l.name3());
  if (v == QLatin1String("gtd")) return l.name4().trimmed();
  if (v == QLatin1String("gr_name")) return longGroup(l.s()).trimmed();
  if (v == QLatin1String("dt_r"))
    return l.dat_real() <= EmptyDate ? QString() : PackDateToStr(l.dt_r(), false);
  // The serial is not kept in ListWB, so it is looked up again here with the same goods code and
  // dates as in ShowDoc. A result of 0 or less means none and leaves the value invalid.
  if (v == QLatin1String("serial")) {
    const int32_t s = logisticsStorage().serialOf(int32_t(goodsCode(l)), PackDateToDate(l.dt_r()), PackDateToDate(l.dt_pr()));
    return s > 0 ? QVariant(QStringLiteral("%1").arg(s, 6, 10, QLatin1Char('0'))) : QVariant();
  }
  return {};
}

// Reads the header ShowDoc loaded; the client and organisation cards are looked up anew for each
// variable.
QVariant TPickList::HeadValue(const QString& var) const {
  const Naklad_1& z = ZagRec;
  const QString v = var.toLower();
  const QString prim = z.prim().trimmed(), prim2 = z.prim2().trimmed();
  if (v == QLatin1String("n") || v == QLatin1String("n_with_control")) return z.n();
  if (v == QLatin1String("dop_sf_n") || v == QLatin1String("dop_sf_n_with_control")) return z.dop_sf_n();
  if (v == QLatin1String("control_sf")) return 1;
  if (v == QLatin1String("doc_dat")) return DMYToStr(z.d(), z.m(), z.g());
  if (v == QLatin1String("prim")) return prim;
  if (v == QLatin1String("prim2")) return prim2;
  if (v == QLatin1String("stic1")) {
    // The last four characters are printed apart as "stic2": "1234567890" splits into "123456" and
    // "7890". The lower bound of 0 matters because left() with a negative length returns the whole
    // string, which would repeat a text shorter than four characters in both parts.
    if (z.kod() == KlCodeWB) return prim2.left(std::max<qsizetype>(0, prim2.size() - 4));
    if (z.kod() == KlCodeYandex) return prim.left(std::max<qsizetype>(0, prim.size() - 4));
    return QString();
  }
  if (v == QLatin1String("stic2")) {
    if (z.kod() == KlCodeWB) return prim2.right(4);
    if (z.kod() == KlCodeOzon) {
      // Takes the four characters before the first dash: "12345678-0001" has it at 8 and gives
      // "5678". With no dash (-1), or one among the first four characters, the text's first four
      // are used.
      const int dash = prim.indexOf(QLatin1Char('-'));
      return dash < 4 ? prim.left(4) : prim.mid(dash - 4, 4);
    }
    if (z.kod() == KlCodeYandex) return prim.right(4);
    return QString();
  }
  if (v == QLatin1String("dop_day_n")) return z.dop_day_n();
  if (v == QLatin1String("doc_car")) return staffName(z.car_code());
  if (v == QLatin1String("dop_info")) return DopInfo;
  if (v == QLatin1String("bar_code")) return PickBarCode(PickerKod, z.n());
  // Has to come before the "org_" branch, which would return an invalid value for this name
  // instead of an empty string.
  if (v == QLatin1String("org_ip")) return QString();
  TKlientDir& dir = KlientDir();
  if (v == QLatin1String("sh_name")) {
    const Pk a = dir.AttrKS(z.h());
    return orElse(a.FullName(), a.name());
  }
  if (v.startsWith(QLatin1String("org_"))) {
    const Pk o = DocOrgCard(z.org_code());
    const QString f = v.mid(4);
    if (f == QLatin1String("name")) return orElse(o.FullName(), o.name());
    if (f == QLatin1String("name_short")) return o.name();
    if (f == QLatin1String("adres")) return o.adress();
    if (f == QLatin1String("inn")) return o.inn();
    if (f == QLatin1String("kpp")) return o.kpp();
    if (f == QLatin1String("okpo")) return o.OKPO();
    if (f == QLatin1String("okpd")) return o.OKPD();
    // Each "dop_" field falls back on its own, so a partly filled additional set is completed from
    // the main fields of the card.
    if (f == QLatin1String("dop_name")) return orElse(o.DopName(), o.name());
    if (f == QLatin1String("dop_adres")) return orElse(o.DopAdres(), o.adress());
    if (f == QLatin1String("dop_inn")) return orElse(o.DopInn(), o.inn());
    if (f == QLatin1String("dop_kpp")) return orElse(o.DopKpp(), o.kpp());
    if (f == QLatin1String("dop_okpo")) return orElse(o.DopOKPO(), o.OKPO());
    if (f == QLatin1String("dop_okpd")) return orElse(o.DopOKPD(), o.OKPD());
    if (f == QLatin1String("dir")) return o.okkod01();
    if (f == QLatin1String("gb")) return o.okkod02();
    if (f == QLatin1String("bank")) return o.bank();
    if (f == QLatin1String("rs")) return o.rs();
    if (f == QLatin1String("krs")) return o.krs();
    return {};
  }
  if (v.startsWith(QLatin1String("kl_")) || v.startsWith(QLatin1String("dog_"))) {
    const Pk k = dir.AttrKSBuf(z.kod());
    if (v == QLatin1String("kl_name") || v == QLatin1String("kl_name_short")) return k.name();
    if (v == QLatin1String("kl_adres")) return k.adress();
    if (v == QLatin1String("kl_inn")) return k.inn();
    if (v == QLatin1String("kl_kpp")) return k.kpp();
    if (v == QLatin1String("kl_okpo")) return k.OKPO();
    if (v == QLatin1String("kl_okpd")) return k.OKPD();
    // Three steps: the additional name, then the full name, then the short one.
    if (v == QLatin1String("kl_dop_name")) return orElse(k.DopName(), orElse(k.FullName(), k.name()));
    if (v == QLatin1String("kl_dop_adres")) return orElse(k.DopAdres(), k.adress());
    if (v == QLatin1String("kl_dop_inn")) return orElse(k.DopInn(), k.inn());
    if (v == QLatin1String("kl_dop_kpp")) return orElse(k.DopKpp(), k.kpp());
    if (v == QLatin1String("kl_dop_okpo")) return orElse(k.DopOKPO(), k.OKPO());
    if (v == QLatin1String("kl_dop_okpd")) return orElse(k.DopOKPD(), k.OKPD());
    if (v == QLatin1String("kl_cell")) return CellKS(z.kod());
    if (v == QLatin1String("dog_num")) return k.DogNum();
    if (v == QLatin1String("dog_date")) return DateToShortStr(k.DogDate());
    if (v == QLatin1String("kl_bank")) return k.bank();
    if (v == QLatin1String("kl_rs")) return k.rs();
    if (v == QLatin1String("kl_krs")) return k.krs();
  }
  return {};
}

// Failures come by two routes, an exception from load() and a false result from prepare(); both
// end as null with the text in error, which may itself be null.
std::unique_ptr<report::Report> TPickList::Prepare(bool wb, QString* error) const {
  // Must precede load(), since the ":/" template paths are found only once the resources are
  // registered.
  initPickTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(wb ? QStringLiteral(":/logistics/templates/FRDocNkl.lrx")
               : QStringLiteral(":/logistics/templates/FRDocNklBarCode.lrx"));
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return nullptr;
  }
  // The callbacks keep this raw pointer, so the list must stay alive, and at the same address, for
  // as long as the report can call them. The record count is fixed here, so ShowDoc should not run
  // in between.
  const TPickList* self = this;
  r->addDataSet({QStringLiteral("FRDataSetT"), int(ListWB.size()),
                 [self](int rec, const QString& f, QVariant& v) { v = self->LineValue(rec, f); }});
  r->addDataSet({QStringLiteral("FRDataSetZ"), 1,
                 [self](int, const QString& f, QVariant& v) { v = self->HeadValue(f); }});
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw
