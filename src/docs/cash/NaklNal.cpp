/*
 * Drives a cash invoice window: it mirrors the document header zn into the display texts NalTexts,
 * writes edited fields back, switches cash prices, and handles acceptance, printing and payment.
 * ZagRefresh runs from header to texts, while the Exit and Change handlers run the other way, so a
 * header change made in code needs a ZagRefresh to show. Save and accept clicks compare the state
 * before and after the base class's work, then print and send the pending log. Payment builds its
 * records here and hands them to the invoice storage. Links to windows go through hooks and
 * callbacks that are tested before being called.
 */
#include "docs/cash/NaklNal.h"
#include "docs/invoices/InvoiceStorage.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/office/PrintForms.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "db/showcase/DataModVitr.h"
#include "docs/cash/Bonus.h"
#include "docs/cash/DisCard.h"
#include "docs/cash/journal/NklLog.h"
#include "docs/cash/PlatDial.h"
#include "docs/invoices/NaklPrint.h"
#include "platform/report/Report.h"
#include "print/text/TextPrint.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/net/HttpClient.h"
#include "platform/proc/Launcher.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "shell/operators/OperRights.h"

namespace lmw {

// One shared instance, created on first use. The code below tests each hook before calling it, so
// an unset one is skipped.
NaklNalHooks& naklNalHooks() {
  static NaklNalHooks h;
  return h;
}

namespace {
TDateTime naklNalNowDT() { return fromQDateTime(sys::clock().now()); }
// The operator's working date. A zero year or an impossible day, such as 31 April, falls back to
// the system clock's today.
QDate naklNalWorkDate() {
  const Globals& g = globals();
  const QDate d(g.WorkYear, g.WorkMonth, g.WorkDay);
  return g.WorkYear > 0 && d.isValid() ? d : sys::clock().today();
}
// The year has to fit one byte of the record: 2024 gives 24, 1999 gives 99 and 2000 gives 0.
uint8_t naklNalShortYear(int y) { return static_cast<uint8_t>(y >= 2000 ? y - 2000 : y - 1900); }
void setDate(TAccountRec& r, const QDate& d) {
  r.setD(static_cast<uint8_t>(d.day()));
  r.setM(static_cast<uint8_t>(d.month()));
  r.setG(naklNalShortYear(d.year()));
}
QString naklNalShortDate(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
// Prints the blank; a printing layer that cannot print says why.
bool printBlankFile(const QString& path) {
  try {
    TFormPrint::PrintFile(path, 1);
    return true;
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return false;
  }
}
// The files of a package of print forms, each with its font size and
// orientation.
bool printPackage(const QStringList& files, const std::vector<TRecPrintParam>& params) {
  bool any = false;
  try {
    print::TFormPrint& tp = print::TextPrint();
    for (int i = 0; i < files.size(); ++i) {
      // A missing file is passed over while i still advances, so the later files keep their own
      // entry in params.
      if (!QFileInfo::exists(files[i])) continue;
      // A file beyond the end of params prints with the font size and orientation set last.
      if (i < static_cast<int>(params.size())) {
        tp.SetFountSize(params[static_cast<size_t>(i)].Size);
        tp.SetPaperOrient(params[static_cast<size_t>(i)].Orient == QLatin1String("P") ? 0 : 1);
      }
      // PrintFile stands on the left of the ||. The other way round, the first success would
      // short-circuit the expression and the remaining files would not print.
      any = tp.PrintFile(files[i], true) || any;
    }
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
  // An exception ends the package early, but files printed before it still count, so the result
  // may be true after an error box.
  return any;
}
// The text print form's blank in the temporary folder (its extension ".bln").
QString blankFile(const QString& printFN) {
  // Cuts at the last dot only: "a.b.txt" becomes "a.b.bln", and a name with no dot simply gains
  // the extension.
  QString name = printFN;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) name = name.left(dot);
  return globals().DirTemp + QStringLiteral("/") + name + QStringLiteral(".bln");
}
// Both settings are needed. When this is true, the extra number fields of the header are left to
// the card, and SetLastDopN and BNewNomSFClick keep off them.
bool cardServerOn() { return !globals().DiscountServer.isEmpty() && !globals().DiscountShopCode.isEmpty(); }
void warnBox(const QString& text) { ShowMessage({QStringLiteral("Сообщение."), text, MsgIcon::Warning}); }

// The "(нет)" entry with code 0 comes first, so the result is not empty even for an empty list;
// InitVideoParam calls front() on it without a test. Entries whose Nom() is not positive are left
// out.
std::vector<std::pair<int32_t, QString>> listItems(const TGrupNameList& list) {
  std::vector<std::pair<int32_t, QString>> v{{0, QStringLiteral("(нет)")}};
  for (const TGrupName& e : list)
    if (e.Nom() > 0) v.emplace_back(e.Kod(), e.Name());
  return v;
}
}  // namespace

TNaklNal::TNaklNal(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNakl(componentName, baza, body) {
  // The first blank name ends the list, so names after a gap are not offered. The item code is the
  // organization code plus 101: organization 2 is item 103, and ComBoxOrgChange subtracts the same
  // 101.
  OrgItems.clear();
  for (int32_t n = 0; n < 100; ++n) {
    const QString name = NameOrg(n);
    if (name.trimmed().isEmpty()) break;
    OrgItems.emplace_back(n + 101, name);
  }
  // ZagRefresh takes OrgItems.front() as its default, so the list must hold at least one item.
  if (OrgItems.empty()) OrgItems.emplace_back(0, QStringLiteral("*"));
}

TNaklNal::~TNaklNal() = default;

// The client is made on the first request and reused afterwards; an invoice that sends nothing
// creates none.
net::HttpClient& TNaklNal::Http() {
  if (!http_) http_ = std::make_unique<net::HttpClient>();
  return *http_;
}

bool TNaklNal::CardButtonsEnabled() const { return cardServerOn(); }

// ---- Header ----

void TNaklNal::ZagRefresh() {
  TNakl::ZagRefresh();
  TNaklNalTexts& t = NalTexts;
  const TDateTime dd = EncodeDateSafe(zn.d(), zn.m(), zn.g());
  t.MEdDataP = naklNalShortDate(zn.ptime());
  // Whole days from the document date to the agreed payment date. trunc drops the time of day, so
  // a date 10 days ahead gives 10 whatever the hour.
  t.EdDay = QString::number(static_cast<int64_t>(std::trunc(zn.ptime()) - std::trunc(dd)));
  // Setting the box runs the cash switch as a click does.
  if (t.CBoxNal != zn.fnal()) {
    // Runs on a difference only, because CBoxNalClick multiplies the chosen prices again at each
    // call with the box on. With a factor of 0.95, a second run would take 100 to 95 and then to
    // 90.25.
    t.CBoxNal = zn.fnal();
    CBoxNalClick(zn.fnal());
  }
  t.EdPrim = zn.prim();
  t.EdPrim2 = zn.prim2();
  t.EdDopN = QString::number(zn.dop_na());
  t.EdNomSF = QString::number(zn.dop_sf_n());
  // The first organization stays selected when the header's code matches no item.
  t.OrgItemCode = OrgItems.front().first;
  for (const auto& [code, name] : OrgItems)
    if (code == zn.org_code() + 101) t.OrgItemCode = code;
  // 0 is the "(нет)" item, kept when the car has since left the list. The same holds for NabCode
  // below.
  t.CarCode = 0;
  for (const auto& [code, name] : CarItems)
    if (code == zn.car_code()) {
      t.CarCode = code;
      break;
    }
  t.NabCode = 0;
  for (const auto& [code, name] : NabItems)
    if (code == zn.st_1()) {
      t.NabCode = code;
      break;
    }
  SelOrg = zn.org_code();
  const QString cfg = globals().ConfigCode;
  t.LabTT.clear();
  t.LabCar.clear();
  // The captions are optional: an exception from a hook blanks them and the rest of the header is
  // still refreshed.
  try {
    if (cfg == QLatin1String("Delgor") && naklNalHooks().ttInfo) t.LabTT = naklNalHooks().ttInfo(zn.kod(), zn.code_tt());
    if (cfg == QLatin1String("Kamvel") && naklNalHooks().carInfo) t.LabCar = naklNalHooks().carInfo(zn.CellCode());
  } catch (...) {
    t.LabTT.clear();
    t.LabCar.clear();
  }
  t.OrgPanel.clear();
  // Outside editing, names the organizations found in the invoice lines. The set drops repeats and
  // puts the codes in ascending order.
  if (!FEdit) {
    std::set<int32_t> orgs;
    for (int i = 0; i < StGBody().Count(); ++i) {
      const int32_t o = BodyItem(i)->tl.org_code();
      if (o >= 0 && o <= 255) orgs.insert(o);
    }
    for (int32_t o : orgs) t.OrgPanel += QLatin1Char(' ') + NameOrg(o + 1);
  }
  InfRefresh();
  if (onZagRefresh) onZagRefresh();
}

// Statuses other than 0 and 1 leave HeaderEnabled as it was.
void TNaklNal::ButtonStatus(int Status) {
  TNakl::ButtonStatus(Status);
  if (Status == 0) HeaderEnabled = false;
  if (Status == 1) HeaderEnabled = true;
}

void TNaklNal::InfRefresh() {
  const Globals& g = globals();
  // The currency form is tested first, so it wins over the seller bonus form when both conditions
  // hold.
  if (g.FlagUseVal && !g.UseRub) {
    NalTexts.LabSum = QString::asprintf("%5.2f / %5.2f", SummaB_sel(), SummaB_sel_rub(zn.kurs()));
  } else if (g.ConfigCode == QLatin1String("Tarin") && operList().IsDopRight(115, false)) {
    double dost = 0;
    // Called before the formatting and not inside it: dost is passed to this call and printed too,
    // and C++ does not fix the order in which arguments are evaluated.
    const double seller = SummaBonusSel(*this, dost);
    NalTexts.LabSum = QString::asprintf("%4.2f / %4.2f / %4.2f", SummaB_sel(), seller, dost);
  } else {
    NalTexts.LabSum = QString::asprintf("%10.2f", SummaB_sel());
  }
  if (onInfRefresh) onInfRefresh();
}

void TNaklNal::InitVideoParam() {
  TNakl::InitVideoParam();
  CarItems = listItems(namedLists().CarNames);
  NabItems = listItems(namedLists().NabNames);
  // Must follow the filling of both lists. front() is the "(нет)" entry, so a new header starts
  // with code 0.
  zn.setCar_code(static_cast<uint8_t>(CarItems.front().first));
  zn.setSt_1(static_cast<uint8_t>(NabItems.front().first));
}

// Switching on writes the cash price of each goods item, p_c times CashFactor (200 at 0.95 gives
// 190), and scales the chosen price of the selected ones. Switching off returns the selected items
// to p_c, so a price chosen by hand is not restored.
void TNaklNal::CBoxNalClick(bool checked) {
  zn.setFnal(checked);
  NalTexts.CBoxNal = checked;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem* e = BazaItem(i);
    if (!e) continue;
    if (checked) {
      e->b.setSnac(1, Round2(e->b.p_c() * CashFactor));
      if (e->KeySel) e->CenSel = Round2(e->CenSel * CashFactor);
    } else if (e->KeySel) {
      e->CenSel = e->b.p_c();
    }
  }
  CodeCen = checked ? 1 : (globals().FlagUseMaxSale ? 15 : 0);
  FSetNSP = checked;
  InfRefresh();
}

// Longer text is cut to 20 characters here and to 40 in the second note. NalTexts keeps its former
// text until the next ZagRefresh.
void TNaklNal::EdPrimExit(const QString& text) { zn.setPrim(text.left(20)); }
void TNaklNal::EdPrim2Exit(const QString& text) { zn.setPrim2(text.left(40)); }

// Text that is not a whole number returns false and leaves the header unchanged.
bool TNaklNal::EdDopNExit(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) zn.setDop_na(v);
  return ok;
}

bool TNaklNal::MEdDataPExit(const QString& text) {
  const QDate d = QDate::fromString(text.trimmed(), globals().ShortDateFormat);
  if (!d.isValid()) return false;
  // Qt reads a two-digit year as 19yy, so years before 1950 are moved a century on: "24" is read
  // as 1924 and becomes 2024, while "75" stays 1975.
  zn.setPtime(fromQDate(d.year() < 1950 ? d.addYears(100) : d));
  // The day count is recomputed so that both fields describe the same payment date; EdDayExit does
  // the reverse.
  NalTexts.EdDay = QString::number(
      static_cast<int64_t>(std::trunc(zn.ptime()) - std::trunc(EncodeDateSafe(zn.d(), zn.m(), zn.g()))));
  return true;
}

// Sets the payment date as the document date plus the days. A negative number is accepted and
// gives an earlier date.
bool TNaklNal::EdDayExit(const QString& text) {
  bool ok = false;
  const int days = text.trimmed().toInt(&ok);
  if (!ok) return false;
  zn.setPtime(EncodeDateSafe(zn.d(), zn.m(), zn.g()) + days);
  NalTexts.MEdDataP = naklNalShortDate(zn.ptime());
  return true;
}

void TNaklNal::ComBoxOrgChange(int32_t itemCode) {
  const int32_t org = itemCode - 101;
  zn.setOrg_code(org);
  SelOrg = org;
  if (Checks.Org) h = -1;
  // In this configuration, lines with a negative quantity follow the newly chosen organization;
  // the other lines keep theirs.
  if (globals().ConfigCode == QLatin1String("Brosk"))
    for (int i = 0; i < StGBody().Count(); ++i)
      if (BodyItem(i)->tl.kol() < 0) BodyItem(i)->tl.setOrg_code(org);
}

void TNaklNal::ComBoxCarChange(int32_t code) { zn.setCar_code(static_cast<uint8_t>(code)); }
void TNaklNal::ComBoxNabChange(int32_t code) { zn.setSt_1(static_cast<uint8_t>(code)); }

// Picks a client by bar code through the ordinary PlClick path. chooseClient is replaced for that
// one call by a function that returns the found code, then put back. Codes below 1001 count as not
// found.
bool TNaklNal::EdFastFindEnter(const QString& text) {
  const int32_t kod = KlientDir().FindKlOfBarCode(text.trimmed());
  if (kod < 1001) return false;
  auto keep = chooseClient;
  chooseClient = [kod](int32_t, int) { return kod; };
  PlClick(false);
  chooseClient = keep;
  Checks.One1001 = false;
  return true;
}

void TNaklNal::PlClick(bool FVideo) {
  // The base class comes first, since the client card below is read by the code in the header
  // after the choice.
  TNakl::PlClick(FVideo);
  Pk card;
  AttrKS(zn.kod(), card);
  // A car code outside 0..200 leaves the header's car alone.
  if (card.CarCode() >= 0 && card.CarCode() <= 200) {
    zn.setCar_code(static_cast<uint8_t>(card.CarCode()));
    ZagRefresh();
  }
  if (globals().UseOrg) {
    const int32_t t = card.DocType();
    // A document type outside 1..200 becomes 1, so 0 or 250 on the client card both give 1.
    zn.setProv(static_cast<uint8_t>(t >= 1 && t <= 200 ? t : 1));
    ZagRefresh();
  }
}

void TNaklNal::SetLastDopN() {
  try {
    // A failure to get the next number is swallowed and leaves 0, so the invoice can still be
    // worked on.
    zn.setDop_n(LastDopN1());
  } catch (const std::exception&) {
    zn.setDop_n(0);
  }
  if (cardServerOn()) return;  // those header fields carry the card
  // This number and the next are filled only when still 0, so a repeated call does not replace
  // those already given.
  if (zn.dop_day_n() == 0) zn.setDop_day_n(LastDopN4());
  const int p = zn.prov();
  // SetSF is a bit map with one bit per document type: type 13 is bit 5 of element 1. A clear bit
  // means no number is assigned.
  if (zn.dop_sf_n() == 0 && (globals().SetSF[static_cast<size_t>(p / 8)] >> (p % 8)) & 1)
    zn.setDop_sf_n(LastDopNomOrg(zn.org_code()));
}

void TNaklNal::BNewNomSFClick() {
  if (cardServerOn()) return;
  // A first number is given without asking. Replacing an existing one needs a Yes, and No is the
  // default answer.
  if (zn.dop_sf_n() != 0 &&
      ShowMessage({QStringLiteral("Внимание"), QStringLiteral("Присвоить новый номер счет-фактуры ?"), MsgIcon::Warning,
                   MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return;
  invoiceStorage().NewNomSF(*this);
  ZagRefresh();
}

void TNaklNal::SButGlassCalcClick() {
  // The desktop's calculator, a setting of the workstation.
  const QString cmd = globals().CalcCommand.trimmed();
  if (!cmd.isEmpty()) proc::launcher().start(cmd, {});
}

void TNaklNal::SButMarkClick() {
  if (globals().ConfigCode == QLatin1String("Tarin") && zn.f2() && naklNalHooks().tobacco) naklNalHooks().tobacco(zn.n());
}

void TNaklNal::SButDiscountSaleClick(int row) {
  // The discount changes header fields and prices, so the button does nothing outside editing.
  if (FEdit) DiscountSale(*this, Http(), row);
}

void TNaklNal::SButDiscountClick() { DiscountCard(Http()); }

// ---- Goods grid ----

QString TNaklNal::StGBazaAsStringNal(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  if (ACol == 12) return e.KolSel == 0 ? QString() : FmtNumN(12, g.DigCen, e.KolSel * e.CenSel);
  // A column number of 0 or less turns the branch off. This test and the history one precede the
  // limit of 14, so those columns may lie beyond it.
  if (BonusCol > 0 && ACol == BonusCol) {
    if (g.UseBonus && g.FlagCloud) return FmtNumPoint(12, g.DigCen, GetCenWithBonus(e.b.p_c(), e.b.model()));
    if (operList().IsDopRight(115, false) && sellerBonusHooks().sale)
      return FmtKolType(5, 2, QStringLiteral("f"),
                        sellerBonusHooks().sale(e.b.s(), g.CurOperCode, e.b.p_c(), e.b.p_c(), e.b.z_c(), 1));
    return QString();
  }
  if (HistCol > 0 && ACol == HistCol) return e.InfoString();
  if (ACol > 14) return QString();
  return StGBazaAsString(ACol, ARow);
}

int TNaklNal::PlusKeyColumn(int col) {
  if (col == 1) return 7;
  if (col == 7 || col == 8) return 1;
  return -1;
}

// ---- Acceptance hooks ----

void TNaklNal::SaveDiscount(bool FlagSave) { lmw::SaveDiscount(*this, FlagSave); }

void TNaklNal::SaveNklLog(bool FlagSave) {
  lmw::SaveNklLog(*this, FlagSave);
  logPending_ = true;  // sent once the store lock of the click is released
}

void TNaklNal::RunBonus(bool FlagPlus) { lmw::RunBonus(*this, FlagPlus); }
void TNaklNal::RunBonusSQL(bool FlagPlus) { lmw::RunBonusSQL(*this, FlagPlus); }

// ---- Save and accept ----

void TNaklNal::afterClick(bool wasAccepted, bool wasWritten, bool needNotWritten) {
  const Globals& g = globals();
  // True only for the click that accepted the invoice. WorkClick also requires that it was not yet
  // written: accepting an invoice written earlier prints nothing through WorkClick but does print
  // through SaveClick.
  const bool acceptedNow = zn.f2() && zn.f1() && !wasAccepted && (!needNotWritten || !wasWritten);
  if (acceptedNow && g.AutoPrint && g.AutoPrintBlank) AutoPrintBlank();
  if (acceptedNow && g.AutoPrintCheck && g.ModelFR > 0) AutoPrintCheck(true);
  if (logPending_) {
    // Cleared before the sending, so an exception there does not carry the request over to the
    // next click.
    logPending_ = false;
    SendLogToServer(Http());
  }
}

void TNaklNal::SaveClick() {
  // Both flags are read before the base call, which may change them; afterClick needs the earlier
  // state to recognise a fresh acceptance.
  const bool was = zn.f1(), written = zn.f2();
  TNakl::SaveClick();
  afterClick(was, written, false);
}

void TNaklNal::WorkClick() {
  const bool was = zn.f1(), written = zn.f2();
  TNakl::WorkClick();
  afterClick(was, written, true);
}

void TNaklNal::AutoPrintBlank() {
  try {
    PrintBlank();
  } catch (const std::exception&) {
    // No print form prepared: the last text is printed.
  }
  if (!(zn.f1() && zn.f2())) ShowMessCode(230);
  if (printBlankFile(blankFile(PrintFN))) ShowMessCode(100);
}

void TNaklNal::AutoPrintCheck(bool automatic) {
  // Models 1 to 4 are accepted. afterClick tests for a positive model first, so a workstation with
  // model 0 sees this warning from the button and not after each acceptance.
  if (globals().ModelFR < 1 || globals().ModelFR > 4) {
    warnBox(QStringLiteral("В настройках программы не указана модель фискольного регистратора."));
    return;
  }
  if (openReceipt) openReceipt(zn, StGBody(), automatic);
}

void TNaklNal::SButCheckClick() {
  const Globals& g = globals();
  if (g.ConfigCode == QLatin1String("Kamvel")) {
    const QString list = g.ListDocTypeYes.trimmed();
    // Semicolons around both the list and the type make the match whole: with "1;12", type 2 is
    // looked up as ";2;" and not found inside 12. An empty list allows every type.
    if (!list.isEmpty() && !(QLatin1Char(';') + list + QLatin1Char(';'))
                               .contains(QLatin1Char(';') + QString::number(zn.prov()) + QLatin1Char(';'))) {
      warnBox(QStringLiteral("Печать чека для данного типа документа ЗАПРЕШЕНА."));
      return;
    }
  }
  if (g.AutoPrintCheck && !ProvDocOn()) {
    warnBox(QStringLiteral("Печать чека для непроведенного документа ЗАПРЕШЕНА."));
    return;
  }
  AutoPrintCheck(false);
}

bool TNaklNal::ButPrintBlankClick() {
  const Globals& g = globals();
  if (((g.StopPrint || g.AutoPrintCheck) && !ProvDocOn()) || (g.StopPrint2 && !SaveDocOn())) {
    ShowMessCode(234);
    return false;
  }
  TNaklPrint& pr = NaklPrint(*this);
  // A SourceBlank set on the invoice takes precedence over the print form's own.
  const QString source = SourceBlank.isEmpty() ? pr.FSourceBlank : SourceBlank;
  bool printed = false;
  if (pr.FDocType == 3) {
    printed = pr.BlankReport && pr.BlankReport->print();
  } else if (zn.f4() && !g.DiscountServer.isEmpty() && !source.contains(QLatin1String(".zakaz."))) {
    ShowMessCode(234);
    return false;
  } else if (pr.FDocType == 4 && !pr.ListPD.isEmpty() && !(zn.f4() && !g.DiscountServer.isEmpty())) {
    // Reached only without the f4 and card server combination. With it, a ".zakaz." form goes to
    // the single-file branch below even when FDocType is 4.
    printed = printPackage(pr.ListPD, pr.ListPDParam);
  } else {
    printed = printBlankFile(blankFile(PrintFN));
  }
  // A failed print must not set the printed mark, so the method leaves before that step.
  if (!printed) return false;
  if (g.ConfigCode != QLatin1String("Tarin")) {
    if (setPrintFlag)
      setPrintFlag();
    else
      pr.SetPrintFlag();
  }
  return true;
}

// ---- Payment ----

double TNaklNal::PaidSum() const { return invoiceStorage().PaidSum(zn); }

// Fields common to the payment, fine and fee records. Document kind 2 and the invoice number tie
// the record to this invoice; callers then set accounts, date and sums, and overwrite what
// differs.
TAccountRec TNaklNal::paymentBase() const {
  const Globals& g = globals();
  TAccountRec r;
  r.setKodI(zn.kod());
  r.setNameI(DocClientName(zn.kod(), zn.pl()).left(30));
  r.setComent2(QString());
  r.setDocKod(2);
  r.setDNom(zn.n());
  r.setCodeB(1);
  r.setOrg_code(static_cast<uint8_t>(zn.org_code()));
  r.setDocNom(0);
  r.setOper(static_cast<uint8_t>(g.CurOperCode));
  r.setS_time(naklNalNowDT());
  r.setN(0);
  r.clearSplit();
  return r;
}

void TNaklNal::SetPlata() {
  const Globals& g = globals();
  if (!zn.f1() || !shell::AskDeed(shell::Deed::WriteMoney)) return;
  const double paid = PaidSum();
  const bool currency = g.FlagUseVal && !g.UseRub;
  // With currency accounting the total is converted at the invoice's own rate, so that it is
  // compared with the paid sum in roubles.
  const double sum = currency ? Summa_czg_rub(zn.kurs()) : Summa_czg();
  // The sums are doubles, so equality is tested with a small tolerance. A partly paid invoice
  // passes on to the dialog.
  if (std::abs(sum - paid) < 0.00001) {
    ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Оплата данной накладной была осуществлена раннее!"),
                 MsgIcon::Warning});
    return;
  }
  // Lateness is counted from the clock's today, while the proposed payment date is the working
  // date; the two can differ.
  const QDate today = sys::clock().today(), wd = naklNalWorkDate();
  const QDate pt = toQDate(zn.ptime());
  // An invoice without an agreed date (0) is not late: counting from 1899
  // would propose a fine of a century.
  const int days = zn.ptime() > 0 && pt.isValid() && today > pt ? static_cast<int>(pt.daysTo(today)) : 0;
  const QDate docDay = toQDate(EncodeDateSafe(zn.d(), zn.m(), zn.g()));
  double plata = 0, fine = 0, fee = 0, dop = 0;
  TDateTime dat = fromQDate(wd);
  int32_t money = g.DefShMoney;
  QString prim;
  // t1 comes from the working date before the dialog opens. Another date chosen there does not
  // recompute it; only the Plus dialog can hand back new values of t1 and t2.
  uint8_t t1 = wd == docDay ? 1 : 2, t2 = static_cast<uint8_t>(g.DefT2);
  // A generic lambda, because the two dialogs take different argument types that share these
  // fields.
  auto ask = [&](auto& a) {
    a.Days = days;
    a.Dat = dat;
    a.SumDoc = sum;
    a.SumFind = paid;
    a.Money = money;
    a.PrimLen = 100;
  };
  if (g.FlagUseVal2) {
    TPlatDialValArgs a;
    ask(a);
    plata = ExecPlatDialVal(a);
    // This dialog returns no fee, so fee stays 0 and t1 and t2 keep their proposed values.
    fine = a.Fine, dat = a.Dat, money = a.Money, dop = a.DopPlata, prim = a.Prim;
  } else {
    TPlatDialPlusArgs a;
    ask(a);
    a.T1 = t1;
    a.T2 = t2;
    plata = ExecPlatDialPlus(a);
    fine = a.Fine, fee = a.Fee, dat = a.Dat, money = a.Money, dop = a.DopPlata, prim = a.Prim, t1 = a.T1, t2 = a.T2;
  }
  const QDate pd = toQDate(dat);
  TAccountRec pay = paymentBase();
  setDate(pay, pd);
  pay.setKodP(money);
  pay.setNameP(NameKl(money, false).left(30));
  pay.setComent((QStringLiteral("оплата накладной ") + prim).left(100));
  pay.setSum(plata);
  pay.setSumB(currency ? Summa_czg() : (zn.fw() ? plata : dop));
  pay.setCodeB(t1);
  // The fine and fee records reuse the names already put into pay, so pay has to be filled first.
  TAccountRec fineRec = paymentBase();
  setDate(fineRec, pd);
  fineRec.setKodI(g.KodFine);
  fineRec.setNameI(NameKl(g.KodFine, false).left(30));
  fineRec.setKodP(money);
  fineRec.setNameP(pay.NameP());
  fineRec.setComent((QStringLiteral("штраф накл. ") + QString::number(zn.n()) + QStringLiteral("  ") + pay.NameI()).left(100));
  fineRec.setSum(fine);
  // The link to the invoice is removed: the fine and the fee mention its number only in their
  // comment text.
  fineRec.setDocKod(0);
  fineRec.setDNom(0);
  fineRec.setCodeB(t2);
  TAccountRec feeRec = paymentBase();
  setDate(feeRec, pd);
  // The fee runs the opposite way to the payment: the money account stands on the KodI side here
  // and on the KodP side there.
  feeRec.setKodI(money);
  feeRec.setNameI(pay.NameP());
  feeRec.setKodP(g.KodFee);
  feeRec.setNameP(NameKl(g.KodFee, false).left(30));
  feeRec.setComent((QStringLiteral("комиссия накл. ") + QString::number(zn.n()) + QStringLiteral("  ") + pay.NameI()).left(100));
  feeRec.setSum(fee);
  feeRec.setDocKod(0);
  feeRec.setDNom(0);
  feeRec.setCodeB(t1);
  // The three records go in one call, with zero sums included; the confirmation appears only if
  // the storage reports success.
  const bool saved = invoiceStorage().AppendPayments(pay, fineRec, feeRec, dat);
  if (saved) ShowMessCode(28);
}

// Records payment of the whole invoice total to account ShM with no dialog, dated by the working
// date. Sums already paid are not subtracted, and a zero total writes nothing.
void TNaklNal::SetPlataNotQ(int32_t ShM) {
  if (!zn.f1()) return;
  const double sum = Summa_czg();
  if (std::abs(sum) < 0.00001) return;
  TAccountRec r = paymentBase();
  setDate(r, naklNalWorkDate());
  r.setKodP(ShM);
  r.setNameP(NameKl(ShM, false).left(30));
  r.setComent(QStringLiteral("оплата накладной "));
  r.setSum(sum);
  r.setSumB(0);
  invoiceStorage().AppendPaymentNotQ(r);
}

void TNaklNal::SButPlataClick() {
  // Asked here because the FiscalDoc branch has no other check in this method; SetPlata repeats
  // the question for itself.
  if (!shell::AskDeed(shell::Deed::WriteMoney)) return;
  if (invoiceStorage().PaysThroughRegister())
    FiscalDoc();
  else
    SetPlata();
}

}  // namespace lmw
