// The sales invoice through a print form of its register: a report template
// filled from the invoice's three data sets, or a form of the print-form
// language (or a package of them) over the invoice made the current
// document, with the invoice it was made from when there is one.
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/Dictionaries.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/NaklPrint.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/report/Report.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankPackage.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/BlankShared.h"
#include "print/forms/RunBlank.h"
#include "print/text/TextPrint.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

const QString kZero = QStringLiteral("- ");
QString naklPrintBlankMoney(double v) { return FmtNumNZero(10, globals().DigCen, kZero, v); }
QString naklPrintBlankQty(double v) { return FmtKolNZero(10, globals().DigitsKol, kZero, false, v); }
QString naklPrintBlankOrFirst(const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b : a; }

// The fields an organisation's and a client's card answer alike.
bool cardField(const Pk& c, const QString& f, QString& s) {
  const std::pair<const char*, QString> plain[] = {
      {"name", naklPrintBlankOrFirst(c.FullName(), c.name())}, {"name_short", c.name()}, {"adres", c.adress()}, {"inn", c.inn()},
      {"kpp", c.kpp()}, {"okpo", c.OKPO()}, {"okpd", c.OKPD()}, {"tel", c.tel()}, {"bank", c.bank()}, {"bik", c.bik()},
      {"rs", c.rs()}, {"krs", c.krs()}, {"dop_adres", naklPrintBlankOrFirst(c.DopAdres(), c.adress())},
      {"dop_inn", naklPrintBlankOrFirst(c.DopInn(), c.inn())}, {"dop_kpp", naklPrintBlankOrFirst(c.DopKpp(), c.kpp())},
      {"dop_okpo", naklPrintBlankOrFirst(c.DopOKPO(), c.OKPO())}, {"dop_okpd", naklPrintBlankOrFirst(c.DopOKPD(), c.OKPD())},
      {"dop_tel", naklPrintBlankOrFirst(c.DopTel(), c.tel())}};
  for (const auto& [name, value] : plain)
    if (f == QLatin1String(name)) {
      s = value;
      return true;
    }
  return false;
}

std::vector<print::TBlankRec> invoiceForms() {
  try {
    return print::LoadBlankEntries(kBlankNkl);
  } catch (const std::exception&) {
    return {};  // an unreadable register lists no forms
  }
}

// The report templates of our report layer (and the old name); the
// extension is compared exactly, so "X.FR3" runs as a script form.
bool isReportTemplate(const QString& file) {
  return file.endsWith(QLatin1String(".fr3")) || file.endsWith(QLatin1String(".lrx"));
}

// The lines of a linked invoice get its number as their note when there is
// no discount server.
Prihod_2 linkedLine(Prihod_2 t, int32_t n) {
  if (globals().DiscountServer.isEmpty()) t.setPrim(QString::number(n).left(250));
  return t;
}

}  // namespace

QStringList TNaklPrint::BlankNames() {
  QStringList out;
  for (const print::TBlankRec& e : invoiceForms()) out << e.BRec.BName.trimmed();
  return out;
}

QString TNaklPrint::BlankOutPath() const {
  return globals().DirTemp + QStringLiteral("/") + QFileInfo(nk.PrintFN).completeBaseName() + QStringLiteral(".bln");
}

void TNaklPrint::PrintBlank() {
  if (onBeforeView) onBeforeView();
  print::CurBlankKind() = kBlankNkl;
  nk.PrintFN = QStringLiteral("naklad-") + nk.Name() + QStringLiteral(".txt");
  const std::vector<print::TBlankRec> forms = invoiceForms();
  MemoBlank.clear();
  BlankReport.reset();
  ListPD.clear();
  ListPDParam.clear();
  if (BlankIndex < 0 || BlankIndex >= static_cast<int>(forms.size())) {
    FSourceBlank.clear();
    FDocType = 0;
    if (onBlank) onBlank();
    return;
  }
  FSourceBlank = forms[static_cast<size_t>(BlankIndex)].BRec.FName;
  const QString out = BlankOutPath();
  const Globals& g = globals();
  if (isReportTemplate(FSourceBlank)) {
    const bool varnet = g.ConfigCode == QStringLiteral("Varnet");
    ListBodyTemp.clear();
    if (varnet) {
      nk.GetRecCarDrive();
      for (int i = 0; i < nk.StGBody().Count(); ++i) ListBodyTemp.push_back(nk.BodyItem(i));
      SortBodyTemp();
    }
    auto r = std::make_shared<report::Report>();
    try {
      r->load(FSourceBlank);
      const TNaklPrint* self = this;
      r->addDataSet({QStringLiteral("FRDataSetZ"), 1,
                     [self](int, const QString& var, QVariant& v) { self->FRDataSetZGetValue(var, v); }});
      r->addDataSet({QStringLiteral("FRDataSetT"), nk.StGBody().Count(),
                     [self](int rec, const QString& var, QVariant& v) { self->FRDataSetTGetValue(rec, var, v); }});
      r->addDataSet({QStringLiteral("FRDataSetTempT"), varnet ? static_cast<int>(ListBodyTemp.size()) : 0,
                     [self](int rec, const QString& var, QVariant& v) { self->FRDataSetTempTGetValue(rec, var, v); }});
      if (r->prepare())
        BlankReport = r;
      else
        ShowMessage({QStringLiteral("Ошибка !"), r->lastError(), MsgIcon::Error});
    } catch (const report::TemplateError& e) {
      ShowMessage({QStringLiteral("Ошибка !"), e.text(), MsgIcon::Error});
    }
    FDocType = 3;
  } else {
    BlankScope scope;
    BlankBeginNkl(nk.zn, &ListItems);
    if (nk.FUseLBS) {
      LoadLBS();
      for (const auto& e : LBS) BlankAddTl(e->tl);
    } else {
      for (int i = 0; i < nk.StGBody().Count(); ++i) BlankAddTl(nk.BodyItem(i)->tl);
    }
    const int32_t dop = nk.zn.dop_na();
    if (dop > 0) {
      invoiceStorage().ReadLinkedDocs(nk, dop, [&](const Naklad_1& r, const std::vector<Prihod_2>& lines) {
        BlankAddZagNkl(r);
        for (const Prihod_2& t : lines) BlankAddTlDop(linkedLine(t, r.n()));
      });
    }
    if (FSourceBlank.endsWith(QLatin1String(".pd"))) {
      int32_t status = 0;
      for (const auto& entry : RunBlankPackage(FSourceBlank, out, status)) {
        ListPD << entry.first;
        ListPDParam.push_back(entry.second);
      }
      FDocType = 4;
    } else {
      RunBlank(FSourceBlank, out, FDocType);
    }
  }
  if (FDocType != 1 && FDocType != 3) loadMemo(out, MemoBlank);
  if (onBlank) onBlank();
}

QString TNaklPrint::PrintBlankNotQ(const QString& FName) {
  print::CurBlankKind() = kBlankNkl;
  // A file of its own per run: two programs of one workstation printing at
  // once never print each other's invoice.
  const QString out = globals().DirTemp + QStringLiteral("/nkl_auto_") +
                      QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".txt");
  {
    BlankScope scope;
    BlankBeginNkl(nk.zn, &ListItems);
    for (int i = 0; i < nk.StGBody().Count(); ++i) BlankAddTl(nk.BodyItem(i)->tl);
    int32_t status = 0;
    RunBlank(FName, out, status);
  }
  if (printFile)
    printFile(out, false);
  else
    print::TextPrint().PrintFile(out, false);
  return out;
}

void TNaklPrint::SortBodyTemp() {
  for (TNkElem* e : ListBodyTemp) {
    e->DopSek = QStringLiteral("#0");
    const int s = e->tl.s();
    // Only groups 1..200 have long names.
    if (s < 1 || s > 200) continue;
    const QString longName = GrupLongName(s);
    const qsizetype at = longName.indexOf('#');
    if (at >= 0) e->DopSek = longName.mid(at, 2);
  }
  for (size_t i = 0; i + 1 < ListBodyTemp.size(); ++i)
    for (size_t j = i + 1; j < ListBodyTemp.size(); ++j)
      if (cp::toCp1251(ListBodyTemp[j]->DopSek) < cp::toCp1251(ListBodyTemp[i]->DopSek))
        std::swap(ListBodyTemp[i], ListBodyTemp[j]);
}

bool TNaklPrint::TestSF() const {
  const QString v = GlobalIniTrueSF();
  if (v.isEmpty()) return true;
  return (';' + v + ';').contains(';' + QString::number(nk.zn.org_code() + 1) + ',' + QString::number(nk.zn.prov()) + ';');
}

bool TNaklPrint::FRDataSetTGetValue(int RecNo, const QString& VarName, QVariant& Value) const {
  if (RecNo < 0 || RecNo >= nk.StGBody().Count()) return false;
  return LineValue(nk.BodyItem(RecNo)->tl, RecNo, VarName, Value);
}

bool TNaklPrint::FRDataSetTempTGetValue(int RecNo, const QString& VarName, QVariant& Value) const {
  if (RecNo < 0 || RecNo >= static_cast<int>(ListBodyTemp.size())) return false;
  return LineValue(ListBodyTemp[static_cast<size_t>(RecNo)]->tl, RecNo, VarName, Value);
}

bool TNaklPrint::LineValue(const Prihod_2& t, int RecNo, const QString& v, QVariant& Value) const {
  auto set = [&Value](const QVariant& x) {
    Value = x;
    return true;
  };
  const double sum = t.kol() * t.czg();
  const double nds = SumNDSInSum(true, sum, t.pnds());
  if (v == QLatin1String("n")) return set(QString::number(RecNo + 1));
  if (v == QLatin1String("nn")) return set(QString::number(static_cast<qint64>(std::trunc(t.nn()))));
  if (v == QLatin1String("name")) return set(t.name().trimmed());
  if (v == QLatin1String("kol")) return set(naklPrintBlankQty(t.kol()));
  if (v == QLatin1String("czg")) return set(naklPrintBlankMoney(t.czg()));
  if (v == QLatin1String("cen")) return set(naklPrintBlankMoney(t.cen()));
  if (v == QLatin1String("sum")) return set(naklPrintBlankMoney(sum));
  if (v == QLatin1String("sum_cen")) return set(naklPrintBlankMoney(t.kol() * t.cen()));
  if (v == QLatin1String("mera")) return set(t.name7().trimmed());
  if (v == QLatin1String("mera_kod")) return set(MeraCodeStr(t.name7()));
  if (v == QLatin1String("sum_nds")) return set(naklPrintBlankMoney(nds));
  if (v == QLatin1String("sum_not_nds")) return set(naklPrintBlankMoney(sum - nds));
  // A line without quantity has no unit price: it prints as zero does.
  if (v == QLatin1String("cen_not_nds"))
    return set(t.kol() == 0 ? kZero.rightJustified(10) : naklPrintBlankMoney((sum - nds) / t.kol()));
  if (v == QLatin1String("proc_nds"))
    return set(t.pnds() == 0 ? QStringLiteral("без НДС") : FmtKolNZero(2, globals().DigCen, kZero, false, t.pnds()));
  if (v == QLatin1String("country")) return set(t.name3().trimmed());
  if (v == QLatin1String("country_kod")) return set(CountryCodeStr(t.name3()));
  if (v == QLatin1String("gtd")) return set(t.name4().trimmed());
  if (v == QLatin1String("kmp")) return set(naklPrintBlankQty(t.kmp()));
  if (v == QLatin1String("kol_mp")) return set(t.kmp() == 0 ? QString() : naklPrintBlankQty(t.kol() / t.kmp()));
  if (v == QLatin1String("serial")) {
    const int32_t id = invoiceStorage().SelectSerial(static_cast<int32_t>(std::trunc(t.nn())), PackDateToDate(t.dt_r()),
                                              PackDateToDate(t.dt_pr()));
    if (id > 0) set(QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')));
    return true;
  }
  if (v == QLatin1String("name5")) return set(t.name5().trimmed());
  if (v == QLatin1String("gr_name")) return set(GrupLongName(t.s()).trimmed());
  if (v == QLatin1String("dt_r")) {
    if (!(t.dat_real() > kDateTime2000)) return set(QString());
    return set(toQDate(PackDateToDate(t.dt_r())).toString(QStringLiteral("dd.MM.yy")));
  }
  return false;
}

bool TNaklPrint::FRDataSetZGetValue(const QString& v, QVariant& Value) const {
  const Naklad_1& z = nk.zn;
  const Globals& g = globals();
  auto set = [&Value](const QVariant& x) {
    Value = x;
    return true;
  };
  const bool sf = TestSF();
  const QString banned = QStringLiteral("ПЕЧАТЬ ЗАПРЕЩЕНА");
  if (v == QLatin1String("n")) return set(QString::number(z.n()));
  if (v == QLatin1String("n_with_control")) return set(sf ? QString::number(z.n()) : banned);
  if (v == QLatin1String("dop_sf_n")) return set(QString::number(z.dop_sf_n()));
  if (v == QLatin1String("dop_sf_n_with_control")) return set(sf ? QString::number(z.dop_sf_n()) : banned);
  if (v == QLatin1String("control_sf")) return set(sf ? 1 : 0);
  if (v == QLatin1String("doc_dat")) return set(DMYToStr(z.d(), z.m(), z.g()));
  if (v == QLatin1String("it_sum")) return set(naklPrintBlankMoney(nk.Summa_czg()));
  if (v == QLatin1String("it_sum_cen")) return set(naklPrintBlankMoney(nk.Summa_cen()));
  if (v == QLatin1String("it_sum_sale")) return set(naklPrintBlankMoney(nk.Summa_cen() - nk.Summa_czg()));
  if (v == QLatin1String("it_sum_not_nds")) return set(naklPrintBlankMoney(nk.Summa_not_nds()));
  if (v == QLatin1String("it_sum_nds")) return set(naklPrintBlankMoney(nk.Summa_nds_1()));
  const int lines = nk.StGBody().Count();
  if (v == QLatin1String("it_str")) return set(QString::number(lines));
  if (v == QLatin1String("it_sum_slovo")) return set(SumToWords(nk.Summa_czg()));
  if (v == QLatin1String("it_sum_not_nds_slovo"))
    return set(IntToWordsRu(static_cast<int64_t>(std::trunc(nk.Summa_not_nds()))));
  if (v == QLatin1String("it_sum_nds_slovo"))
    return set(IntToWordsRu(static_cast<int64_t>(std::trunc(nk.Summa_nds_1()))));
  if (v == QLatin1String("it_str_slovo")) return set(IntToWordsRu(lines));
  if (v == QLatin1String("it_kol")) return set(naklPrintBlankQty(nk.Summa_kol()));
  if (v == QLatin1String("it_kol_slovo")) return set(IntToWordsRu(static_cast<int64_t>(std::trunc(nk.Summa_kol()))));
  if (v == QLatin1String("it_grav"))
    return set(FmtKolNZero(5, 0, kZero, false, std::trunc(nk.ItWeight())) + QStringLiteral(" кг"));
  if (v == QLatin1String("it_grav_slovo"))
    return set(IntToWordsRu(static_cast<int64_t>(std::trunc(nk.ItWeight()))) + QStringLiteral(" кг"));
  if (v == QLatin1String("it_sale")) {
    if (nk.Summa_czg() >= nk.Summa_cen() - 0.01) return set(QString());
    return set(QStringLiteral("С учетом скидки ") + naklPrintBlankMoney(nk.Summa_cen() - nk.Summa_czg()) + ' ' + g.StRub);
  }
  if (v == QLatin1String("prim")) return set(z.prim().trimmed());
  if (v == QLatin1String("prim2")) return set(z.prim2().trimmed());
  if (v == QLatin1String("car_name")) return set(nk.RecCarDrive.CarName);
  if (v == QLatin1String("car_num")) return set(nk.RecCarDrive.CarNum);
  if (v == QLatin1String("car_info")) return set(nk.RecCarDrive.CarInfo);
  if (v == QLatin1String("drive_name")) return set(nk.RecCarDrive.DriveName);
  if (v == QLatin1String("drive_org_name")) return set(nk.RecCarDrive.OrgName);
  if (v == QLatin1String("dop_day_n")) return set(QString::number(z.dop_day_n()));
  if (v == QLatin1String("doc_car")) {
    const int c = z.car_code();
    if (c == 0 || c > 200) return set(QString());
    return set(namedLists().CarNames[static_cast<size_t>(c - 1)].Name().trimmed());
  }
  if (v == QLatin1String("kl_dolg")) return set(FmtNumNZero(1, g.DigCen, kZero, BufDolgKl(z.kod(), 30)));
  if (v == QLatin1String("bar_code")) return set(QStringLiteral("2777") + QStringLiteral("%1").arg(z.n(), 8, 10, QLatin1Char('0')));
  if (v == QLatin1String("sh_name")) return set(NameKl(z.h(), false));
  if (v == QLatin1String("kl_cell")) return set(CellKS(z.kod()));
  const bool org = v.startsWith(QLatin1String("org_")), kl = v.startsWith(QLatin1String("kl_"));
  if (org || kl || v.startsWith(QLatin1String("dog_"))) {
    Pk c;
    if (org)
      c = DocOrgCard(z.org_code());
    else
      AttrKS(z.kod(), c);
    const QString f = org ? v.mid(4) : kl ? v.mid(3) : v;
    QString s;
    if (!cardField(c, f, s)) {
      if (org && f == QLatin1String("dir")) s = c.okkod01();
      else if (org && f == QLatin1String("gb")) s = c.okkod02();
      else if (org && f == QLatin1String("ip")) s = QString();
      // A client's extra name falls back to the full name before the name.
      else if (f == QLatin1String("dop_name")) s = naklPrintBlankOrFirst(c.DopName(), org ? c.name() : naklPrintBlankOrFirst(c.FullName(), c.name()));
      else if (!org && f == QLatin1String("dog_num")) s = c.DogNum();
      else if (!org && f == QLatin1String("dog_date")) s = DateToShortStr(c.DogDate());
      else if (!org && f == QLatin1String("dog_datb")) s = DateToShortStr(c.DogDateBegin());
      else return false;
    }
    return set(s);
  }
  return false;
}

}  // namespace lmw
