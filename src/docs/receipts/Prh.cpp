#include "docs/receipts/Prh.h"
#include "docs/receipts/ReceiptStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Ean13.h"
#include "base/Packs.h"
#include "base/text/StrUtils.h"
#include "base/Globals.h"
#include "db/docs/DocPost.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Money.h"
#include "db/dm/Trade.h"
#include "docs/DocCardWalk.h"
#include "docs/DocDialogs.h"
#include "docs/DocEntry.h"
#include "docs/DocHeaderFile.h"
#include "docs/kind/DocKindImpl.h"
#include "docs/DocSaveReport.h"
#include "goods/RecPos.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "db/QueryWalk.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/ExportBase.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "store/NamedLists.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/PostingGuard.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "model/goods/GoodsFields.h"
#include "model/goods/RecGlass.h"
#include "shell/operators/OperRights.h"
#include <QRandomGenerator>

namespace lmw {

namespace {

TDateTime prhNowDT() { return fromQDateTime(sys::clock().now()); }
bool prhDopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }
uint8_t prhShortYear(int y) { return static_cast<uint8_t>(y >= 2000 ? y - 2000 : y - 1900); }
bool sekWithoutControl(int sek) { return (globals().SetSekNCK[static_cast<size_t>(sek / 8)] >> (sek % 8)) & 1; }

void warn(const QString& text) {
  ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
}

QString fmtKol(double v) { return FmtKolType(12, globals().DigitsKol, QStringLiteral("f"), v).trimmed(); }
QString fmtCen(double v) { return FmtNumN(12, globals().DigCen, v).trimmed(); }

}  // namespace

QString PrhDateText(const Prihod_1& z) { return DMYToStr(z.d(), z.m(), z.g()); }

TPrh::TPrh(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocKind(componentName, baza, body) {
  // The goods list: 22 columns under two heading rows; the lines: 12 under one.
  StGBaza().SetColCount(21);  // 22 with the history column
  StGBaza().SetFixedRows(2);
  StGBody().SetColCount(globals().ConfigCode == QStringLiteral("Varnet") ? 12 : 11);
  StGBody().SetFixedRows(1);
}

// ---- Header ----

void TPrh::newHeader(int32_t sh, int32_t org, int32_t type) {
  const Globals& g = globals();
  zp = Prihod_1();
  zp.setN(LastNom());
  const QDate today = sys::clock().today();
  zp.setD(static_cast<uint8_t>(today.day()));
  zp.setM(static_cast<uint8_t>(today.month()));
  zp.setG(prhShortYear(today.year()));
  zp.setK_p(g.DefKodPst);
  zp.setH(static_cast<int16_t>(sh));
  zp.setKurs(g.FlagUseVal ? g.CurKurs : 1);
  zp.setKurs_e(g.FlagUseVal ? g.CurKursE : 1);
  zp.setProv(static_cast<uint8_t>(type));
  zp.setOrg_code(org > 0 ? org - 1 : 0);
  zp.setOper(static_cast<uint8_t>(g.CurOperCode));
  const TDateTime now = prhNowDT();
  zp.setS_time(now);
  zp.setLastOper(g.CurOperCode);
  zp.setLastTime(now);
  zp.setPtime(datePart(now));
}

void TPrh::InitVideoParam() {
  const Globals& g = globals();
  ProvCodes.clear();
  const TGrupNameList& types = namedLists().ProvNames;
  for (int i = 1; i <= 200; ++i)
    if (types[static_cast<size_t>(i - 1)].Nom() >= 1) ProvCodes.push_back(static_cast<uint8_t>(i));
  newHeader(g.DefShSkl, 0, ProvCodes.empty() ? 1 : ProvCodes.front());
  PrintFN = QStringLiteral("prihod-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  SetEdit = {6, 7, 8, 9, 10, 11, 13, 16};
  DefNac = 0;
}

void TPrh::ZagRefresh() {
  const Globals& g = globals();
  TPrhHeaderTexts& t = Texts;
  t.EditNum = QString::number(zp.n());
  t.MaskEditData = PrhDateText(zp);
  t.EditKurs = FmtNumN(5, 2, zp.kurs()).trimmed();
  t.EditKursE = FmtNumN(5, 2, zp.kurs_e()).trimmed();
  t.EditProc = FmtNumN(5, 2, zp.pr_nsp()).trimmed();
  t.EdProcTR = FmtNumN(5, 2, zp.pr_trans()).trimmed();
  t.LabSd = NameKl(zp.k_p(), false);
  t.LabPl = NameKl(zp.h(), false);
  t.EdPrim = zp.prim().trimmed();
  t.CBoxReal = zp.fr();
  auto day = [&g](TDateTime d) { return d > 0 ? toQDate(d).toString(g.ShortDateFormat) : QString(); };
  t.MEdDataP = day(zp.ptime());
  t.EdSfDat = day(zp.sf_time());
  t.EdSfNom = QString::number(zp.dop_sf_n());
  t.LabFlag1 = zp.f1() ? QStringLiteral("Приход сделан") : QStringLiteral("Приход не сделан");
  t.LabFlag2 = zp.f2() ? QStringLiteral("Документ записан") : QStringLiteral("Документ не записан");
  auto n = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  const double cz = Summa_cz(), cen = Summa_cen();
  const bool r32 = prhDopRight(32);
  // A label whose condition fails keeps its text.
  if (r32) t.LabSum1 = QStringLiteral("Сумма по зак.цен. ") + n(cz);
  if (!g.FOneCen) t.LabSum2 = QStringLiteral("Сумма по учет.цен. ") + n(cen);
  t.LabSumTab = r32 ? QStringLiteral("Сумма документа ") + n(cz) + QStringLiteral(" / ") + n(cen) : QString();
  if (r32 && !g.FOneCen) {
    t.LabSum3 = QStringLiteral("Сумма наценки ") + n(cen - cz);
    if (cz != 0) t.LabSum3 += QStringLiteral(" (") + n((cen - cz) * 100 / cz) + QStringLiteral("%)");
  }
  t.ProvIndex = -1;
  for (size_t i = 0; i < ProvCodes.size(); ++i)
    if (ProvCodes[i] == zp.prov()) {
      t.ProvIndex = static_cast<int>(i);
      break;
    }
  if (zp.f1()) {
    t.BitBtnWork = QStringLiteral("Отменить приход");
    t.BitBtnWorkColor = QColor(0, 128, 0);
  } else {
    t.BitBtnWork = QStringLiteral("Сделать приход");
    t.BitBtnWorkColor = QColor(255, 0, 0);
  }
  if (onZagRefresh) onZagRefresh();
}

void TPrh::SetAccount(int32_t code) {
  if (code < 0 || code > globals().KSMax) return;
  zp.setH(static_cast<int16_t>(code));
  ZagRefresh();
}

void TPrh::SetSupplier(int32_t code, int32_t orgCode, int32_t docType) {
  const Globals& g = globals();
  if (code <= 1000) return;
  zp.setK_p(code);
  if (g.UseOrg) {
    zp.setOrg_code(orgCode >= 101 ? orgCode - 101 : g.DefOrgCode >= 1 ? g.DefOrgCode - 1 : 0);
    zp.setProv(static_cast<uint8_t>(docType >= 1 && docType <= 200 ? docType : 1));
  }
  ZagRefresh();
  if (g.DivPost)
    for (int i = 0; i < StGBody().Count(); ++i)
      if (BodyItem(i)->tl.kol() > 0) BodyItem(i)->tl.setPst(code);
}

// ---- Header fields ----

namespace {
bool readNumber(QString t, double& v) {
  t = t.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double x = t.toDouble(&ok);
  if (ok) v = x;
  return ok;
}
}  // namespace

void TPrh::SetDocDate(const QString& text) {
  uint8_t d = 0, m = 0, y = 0;
  StrToDMY(text, d, m, y);
  zp.setD(d);
  zp.setM(m);
  zp.setG(y);
  Texts.MaskEditData = text;
  const Globals& g = globals();
  if (!g.DivDate || DivDat || g.ConfigCode == QStringLiteral("Varnet")) return;
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    if (t.kol() > 0 && !sekWithoutControl(t.sek())) t.setDt_pr(DMYToPackDate(d, m, y));
  }
}

// A rate into the header; with roubles as the main currency the lines'
// purchase prices in that currency go into their extra value.
bool TPrh::setRate(const QString& text, bool euro) {
  double v = 0;
  const bool ok = readNumber(text, v);
  if (ok) euro ? zp.setKurs_e(v) : zp.setKurs(v);
  const double rate = euro ? zp.kurs_e() : zp.kurs();
  if (globals().UseRub && rate > 0)
    for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->tl.setSnac(euro ? 2 : 1, BodyItem(i)->tl.cz() / rate);
  return ok;
}

bool TPrh::SetKurs(const QString& text) { return setRate(text, false); }

// A date as the program writes it; a two-digit year is of this century.
bool PrhReadDate(const QString& text, TDateTime& v) {
  const QString t = text.trimmed();
  QDate d = QDate::fromString(t, globals().ShortDateFormat);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd.MM.yy"));
  if (!d.isValid()) return false;
  if (d.year() < 1950) d = d.addYears(100);
  v = fromQDate(d);
  return true;
}

bool TPrh::SetPayDate(const QString& text) {
  TDateTime v = 0;
  if (!PrhReadDate(text, v)) return false;
  zp.setPtime(v);
  return true;
}

bool TPrh::SetSfDate(const QString& text) {
  TDateTime v = 0;
  if (!PrhReadDate(text, v)) return false;
  zp.setSf_time(v);
  return true;
}

bool TPrh::SetSfNom(const QString& text) {
  bool ok = false;
  const int32_t n = text.trimmed().toInt(&ok);
  if (ok) zp.setDop_sf_n(n);
  return ok;
}
bool TPrh::SetKursE(const QString& text) { return setRate(text, true); }

bool TPrh::SetPrTrans(const QString& text) {
  double v = 0;
  const bool ok = readNumber(text, v);
  if (ok) zp.setPr_trans(v);
  if (globals().UseOptCen)
    for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->tl.setSnac(7, zp.pr_trans());
  return ok;
}

void TPrh::SetDefNac(const QString& text) {
  double v = 0;
  DefNac = readNumber(text, v) ? v : 0;
  if (DefNac != 0) goods::CardRecalc().ProcUC = DefNac;
}

void TPrh::SetRoundIndex(int i) {
  if (i < 0 || i > 4) return;
  RoundDigits = i - 2;
  goods::CardRecalc().RInd = RoundDigits;
}

void TPrh::SetOrg(int32_t clientCode) {
  zp.setOrg_code(std::max(0, clientCode - 101));
  for (int i = 0; i < StGBody().Count(); ++i)
    if (BodyItem(i)->tl.kol() > 0) BodyItem(i)->tl.setOrg_code(zp.org_code());
}

QString TPrh::MesTPText() const {
  QString text = QStringLiteral("(") + NameKl(zp.h(), false) + QStringLiteral(") ");
  for (int i = 0; i < StGBody().Count(); ++i) {
    const int s = BodyItem(i)->tl.s();
    if (s < 1 || s > 200) continue;
    const QString name = namedLists().GrupNames[static_cast<size_t>(s - 1)].Name().trimmed() + QLatin1Char(';');
    if (!text.contains(name)) text += name;
  }
  return text;
}

void TPrh::MenuBuhSale(double P) {
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    t.setCbut(RoundDig(2, t.cz() * (1 + P / 100)));
  }
}

// ---- Finding ----


void TPrh::Find(uint8_t FindKod, int32_t FNum) {
  const int32_t nom = NumberToFind(FindKod, FNum, zp.n(), zp.f2(), chooseNumber);
  if (nom <= 0) return;
  if (!LoadStored(nom)) return;
  h = -1;
  StGBody().GridRefresh();
  ZagRefresh();
  RebuildPrintPage();
}

void TPrh::RebuildPrintPage() {
  if (PrintPage == 1) {
    if (globals().OptDivSC)
      PrintS();
    else
      Print();
  } else if (PrintPage == 2) {
    PrintBlank();
  }
}

// ---- The kind's glue: numbering, autosave, filter, export ----

// One autosave pair per window, each file replaced whole. FreeNom gives -1
// when every number is used: the callers stop with 232.
struct PrhKind : DocAutoSaveFiles<&FileTable::pz_a_tmp, &FileTable::pt_a_tmp> {
  using Header = Prihod_1;
  static Prihod_1& head(TPrh& d) { return d.zp; }
  static DocKindStorage& storage() { return receiptStorage(); }
  static bool read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) { return receiptStorage().Read(nom, z, lines); }
  static constexpr const char* kPerWindowHeader = "pz_a_";
  static constexpr const char* kPerWindowLines = "pt_a_";
  static constexpr bool kReplaceWhole = true;
  // The copy was being edited: no question about posting.
  static void afterAutoSaveRead(TPrh& d) { d.zp.setF1(false); }
  static constexpr const char* kFilterSection = "PRH";
  static void exportToBase(const Prihod_1& z) { ExportPrhToBase(z); }
};
template class TDocKind<TPrh, PrhKind>;

// ---- Writing ----

std::vector<Prihod_2> TPrh::linesToWrite() {
  const Globals& g = globals();
  std::vector<Prihod_2> rows;
  rows.reserve(static_cast<size_t>(StGBody().Count()));
  for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
  zp.setOper(static_cast<uint8_t>(g.CurOperCode));
  const TDateTime now = prhNowDT();
  zp.setS_time(now);
  zp.setLastOper(g.CurOperCode);
  zp.setLastTime(now);
  LastWriteOk = true;
  return rows;
}

void TPrh::writeFailed() {
  zp.setF2(false);
  LastWriteOk = false;
  ShowDocNotStored(14);
}

void TPrh::WriteFile() {
  std::vector<Prihod_2> rows = linesToWrite();
  receiptStorage().Write(*this, rows);
}

void TPrh::writeUnder(int32_t nom) {
  zp.setN(nom);
  zp.setF2(true);
  WriteFile();
}

// The search of the next-number choice: from start upwards, past the top to
// the smallest free number; -1 when no number is left.
int32_t TPrh::nextFree(int32_t start) {
  int32_t nom = start;
  for (int guard = 0; guard <= kDocMaxNumber + 1; ++guard) {
    if (nom < 1) return -1;
    int32_t ns = -1;
    OptiFind(nom, ns);
    if (ns < 0) return nom;
    nom = nom > kDocMaxNumber - 1 ? FreeNom() : nom + 1;
  }
  return -1;
}

void TPrh::afterNumberChange() {
  StGBody().GridRefresh();
  ZagRefresh();
  RebuildPrintPage();
}

void TPrh::Save() {
  const Globals& g = globals();
  auto endEdit = [this] {
    ButtonStatus(0);
    LocalGrupOnly.clear();
    LocalGrupNot.clear();
    LocalMarkOnly.clear();
    LocalMarkNot.clear();
  };
  if (zp.f1() || zp.f2()) {
    warn(QStringLiteral("Документ не требует сохранения."));
    endEdit();
    return;
  }
  if (StGBody().Count() == 0) {
    warn(QStringLiteral("Пустой документ не может быть сохранен."));
    endEdit();
    return;
  }
  const int32_t oldNom = zp.n();
  ReceiptStorage& st = receiptStorage();
  bool stored = false, storedPosted = false;
  int32_t pos = -1;
  st.Stored(zp.n(), stored, storedPosted, pos);
  if (!stored) {
    writeUnder(zp.n());
    // A number another workstation stored meanwhile gave way to the next
    // free one: said.
    if (LastWriteOk && zp.n() != oldNom) warn(QStringLiteral("Документ записан под номером ") + QString::number(zp.n()));
  } else {
    const bool rewrite = !storedPosted && !(FRedNew && g.StopEdit) && !(g.FlagVideoS && !prhDopRight(62));
    const int choice = chooseSave ? chooseSave(rewrite) : 2;
    if (choice == 1 && rewrite) {
      st.Rewrite(*this, oldNom, pos);
    } else if (choice == 21 || choice == 22) {
      const int32_t nom = st.OtherNumber(*this, choice == 21);
      if (nom < 1) {
        ShowMessCode(232);
        return;
      }
      writeUnder(nom);
      if (LastWriteOk) warn(QStringLiteral("Документ записан под номером ") + QString::number(zp.n()));
    }
  }
  if (zp.n() != oldNom) afterNumberChange();
  if (zp.f2()) endEdit();
  LocalGrupOnly.clear();
  LocalGrupNot.clear();
  LocalMarkOnly.clear();
  LocalMarkNot.clear();
  storeMarks();
}

void TPrh::SaveNotQ() {
  const int32_t oldNom = zp.n();
  int32_t nom = zp.n();
  ReceiptStorage& st = receiptStorage();
  bool stored = false, posted = false;
  int32_t pos = -1;
  st.Stored(zp.n(), stored, posted, pos);
  if (stored) nom = st.OtherNumber(*this, true);
  if (nom < 1) {
    ShowMessCode(232);
    return;
  }
  writeUnder(nom);
  if (zp.n() != oldNom) afterNumberChange();
  if (zp.f2()) ButtonStatus(0);
  LocalGrupOnly.clear();
  LocalGrupNot.clear();
  LocalMarkOnly.clear();
  LocalMarkNot.clear();
}

// The reasons asked before saving with automatic posting, or before posting
// and cancelling.
bool TPrh::reasons(bool saving) {
  const Globals& g = globals();
  if (saving && !g.FlagAuto) return true;
  if (!askReason) return true;
  const QDate today = sys::clock().today();
  const QDate doc(2000 + zp.g(), zp.m(), zp.d());
  if (g.UseInsp && today > doc && !askReason(zp.f1() ? 2 : 1)) return false;
  if (g.UseInspHard && today == doc && zp.f1() && !askReason(2)) return false;
  if (g.UseInsp && Summa_cz() < 0 && !zp.f1() && !askReason(8)) return false;
  return true;
}

void TPrh::storeMarks() {
  if (globals().ConfigCode != QStringLiteral("Tarin") || ListDocMark.empty()) return;
  receiptStorage().StoreMarks(*this);
}

void TPrh::storeMarksSQL() {
  TDmTrade& dm = DataModTrade();
  const TDateTime dat = EncodeDateSafe(zp.d(), zp.m(), zp.g());
  dm.DeleteTobacco(1, dat, zp.n());
  for (const TDocMark& m : ListDocMark)
    dm.UpdateTobacco(1, dat, zp.n(), m.tl.name6(), m.tl.name2(), m.rowNum, m.tl, 0);
  ListDocMark.clear();
}

void TPrh::SaveClick() {
  if (zp.f2()) return;
  if (!TestOperBlock(zp.f1(), zp.d(), zp.m(), zp.g(), 1, false)) return;
  if (!reasons(true)) return;
  const Globals& g = globals();
  {
    DocWriteLock lock(receiptStorage());
    Save();
    if (g.FlagAuto && StGBody().Count() > 0 && zp.f2()) Accept();
  }
  ZagRefresh();
}

void TPrh::WorkClick() {
  if (!TestOperBlock(zp.f1(), zp.d(), zp.m(), zp.g(), 1, false)) return;
  if (!reasons(false)) return;
  const Globals& g = globals();
  {
    DocWriteLock lock(receiptStorage());
    if (g.FlagAuto && !zp.f2()) Save();
    if (StGBody().Count() > 0) Accept();
  }
  ZagRefresh();
}

// ---- Checks before posting ----

namespace {
QString lineTitle(const Prihod_2& t) {
  return QStringLiteral("%1 (%2) ").arg(static_cast<qint64>(std::trunc(t.nn())), 6, 10, QLatin1Char('0')).arg(t.s()) +
         t.name();
}
}  // namespace

void TPrh::reportLine(int n, const Prihod_2& t, const QStringList& values, const QStringList& faults) {
  InfoLines << QStringLiteral("------------  строка ") + QString::number(n) << lineTitle(t);
  InfoLines << values << faults << QString();
}

void TPrh::showReport() {
  if (InfoLines.isEmpty()) return;
  if (showInfoBox) showInfoBox(InfoLines);
  LastReport = InfoLines;
  InfoLines.clear();  // hiding the box clears it
}

bool TPrh::ControlCen() {
  if (!globals().FlagControl) return true;
  bool error = false;
  auto n2 = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const QString values =
        QStringLiteral("Закупочная цена = ") + n2(t.cz()) + QStringLiteral("   Учетная цена = ") + n2(t.cen()) + ' ';
    QStringList faults;
    if (t.cen() < 0) faults << QStringLiteral("* Учетная цена меньше нуля !");
    if (t.cz() < 0) faults << QStringLiteral("* Закупочная цена меньше нуля !");
    if (!faults.isEmpty()) {
      error = true;
      reportLine(i + 1, t, {values}, faults);
    }
    if (t.cz() > t.cen()) reportLine(i + 1, t, {values}, {QStringLiteral("* Учетная цена меньше закупочной !")});
  }
  showReport();
  return !error;
}

bool TPrh::ControlBox() {
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (!t.fbox()) continue;
    const int64_t boxes = int64_t(t.box1()) + t.box2() + t.box3();
    QStringList faults;
    if (t.kol() >= 0 && boxes < 1) faults << QStringLiteral("* Не внесена тара !");
    if (t.kol() > t.kmp() * static_cast<double>(boxes)) faults << QStringLiteral("* Недостаточное количество тары !");
    if (faults.isEmpty()) continue;
    reportLine(i + 1, t,
               {QStringLiteral("Количество товара = ") + FmtNumN(4, 2, t.kol()).trimmed() +
                    QStringLiteral("   Количество тары = ") + QString::number(boxes),
                QStringLiteral("Количество/тара = ") + FmtNumN(4, 2, t.kmp()).trimmed()},
               faults);
  }
  showReport();
  return true;
}

bool TPrh::ControlPolit() {
  auto n2 = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double p = t.snac(1);
    if (p == 0) continue;
    const bool ok = p > 0 ? SameSum(t.cen(), t.cz() * (p / 100 + 1)) : SameSum(t.cz(), t.cen() * (p / 100 + 1));
    if (ok) continue;
    reportLine(i + 1, t,
               {QStringLiteral("Закупочная цена = ") + n2(t.cz()) + QStringLiteral("   Учетная цена = ") + n2(t.cen()) +
                QStringLiteral("  Учетная политика = ") + n2(p)},
               {QStringLiteral("* Ошибка в учетной политике !")});
  }
  showReport();
  return true;
}

bool TPrh::ControlBarCode() {
  QString text;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (t.art3() && !TestBarCode13(t.name6().trimmed())) text += QStringLiteral("\r\n") + TrimStrMode(t.name(), 5);
  }
  if (text.isEmpty()) return true;
  MesError(QStringLiteral("Отсутствует или некорректен штрих-код для маркированных товаров:\r\n") + text);
  return false;
}

bool TPrh::quantityControl() const { return GetKolControl() && !GetNotKolControl(); }

bool TPrh::ControlDoc(int kind) {
  const int ks = zp.h();
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const int lines = StGBody().Count();
  for (int i = 0; i < lines; ++i)
    BodyItem(i)->c1 = BodyItem(i)->c2 = BodyItem(i)->c3 = BodyItem(i)->c4 = BodyItem(i)->c5 = 0;
  const DocLines li(StGBody());
  // Batch search, from the last batch back (the lines' cards only: no other
  // card can match a line).
  int matches = 0;
  li.index().forEachCardBack(
      baza,
      [&](qint64, const Baz& card, const std::vector<int>&) {
        li.match(card, SameBzTl, [&](int i) {
          ++BodyItem(i)->c1;
          ++matches;
        });
        return matches < lines;
      },
      1);
  for (int i = 0; i < lines; ++i)
    if (BodyItem(i)->c1 == 0) {
      Baz b = newBatchOf(BodyItem(i)->tl);
      AppendGoodsCard(baza, kcc.file(), b);
    }
  for (int i = 0; i < lines; ++i) BodyItem(i)->c1 = 0;
  const bool control = quantityControl();
  const bool rez = globals().ControlRez;
  // The lines' cards in file order, the batches just made last.
  li.index().forEachCard(
      baza,
      [&](qint64, const Baz& card, const std::vector<int>&) {
        li.match(card, SameBzTl, [&](int i) {
          TNkElem& l = *BodyItem(i);
          ++l.c1;
          const Kcc k = kcc.ReadKccApart(ks, card.uk());
          double kol = k.kol();
          int64_t b1 = k.box1(), b2 = k.box2(), b3 = k.box3();
          if (rez) {
            kol -= k.r_kol();
            b1 -= k.r_box1();
            b2 -= k.r_box2();
            b3 -= k.r_box3();
          }
          const int sign = kind == 1 ? 1 : -1;
          kol += sign * l.tl.kol();
          b1 += sign * l.tl.box1();
          b2 += sign * l.tl.box2();
          b3 += sign * l.tl.box3();
          const bool free = !control || sekWithoutControl(card.sek());
          if (kol >= 0 || free) ++l.c2;
          if (b1 >= 0 || free) ++l.c3;
          if (b2 >= 0 || free) ++l.c4;
          if (b3 >= 0 || free) ++l.c5;
        });
      },
      1);
  kcc.close();
  baza.close();
  bool ok = true;
  for (int i = 0; i < lines; ++i) {
    const TNkElem& l = *BodyItem(i);
    if (l.c1 == 1 && l.c2 == 1 && l.c3 == 1 && l.c4 == 1 && l.c5 == 1) continue;
    ok = false;
    QStringList faults;
    if (l.c1 == 0) faults << QStringLiteral("* Неизвестный код товара !");
    if (l.c1 > 1)
      faults << QStringLiteral(
          "* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и восстановление базы данных\"");
    if (l.c2 == 0) faults << QStringLiteral("* Недостаточне количество товара на учетном счете !");
    if (l.c3 == 0 || l.c4 == 0 || l.c5 == 0) faults << QStringLiteral("* Количество тары меньше нуля !");
    reportLine(i + 1, l.tl, {}, faults);
  }
  showReport();
  return ok;
}

// ---- Posting ----

Baz TPrh::newBatchOf(const Prihod_2& t) const {
  Baz b;
  CopySameNamedGoodsFields(t, b);
  b.setPs(t.pst());
  b.setModel(t.nn());
  b.setP_c(t.cen());
  b.setZ_c(t.cz());
  b.setMip(t.kmp());
  b.setMip2(t.kmp2());
  b.setDat_r(t.dt_r());
  b.setDat_lp(t.dt_pr());
  b.setKl(0);
  b.setH(0);
  return b;
}

void TPrh::NewPosBz(const Prihod_2& t) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  Baz b = newBatchOf(t);
  AppendGoodsCard(baza, kcc, b);
  baza.close();
  kcc.close();
}

void TPrh::takeLineData(Baz& b, const Prihod_2& t) const {
  CopySameNamedGoodsFields(t, b);
  b.setMip(t.kmp());
  b.setMip2(t.kmp2());
  b.setDat_lp(DMYToPackDate(zp.d(), zp.m(), zp.g()));
  if (globals().UseOptCen) b.setPrv(zp.fr() ? 2 : 0);
}

void TPrh::BzAccept(int kind) {
  StockMover m;
  moveStock(m, kind);
  m.commit(TrigerReceipt, zp.n());
}

void TPrh::moveStock(StockMover& m, int kind) {
  const int ks = zp.h();
  const int lines = StGBody().Count();
  const int sign = kind == 1 ? 1 : -1;
  int matches = 0;
  const DocLines li(StGBody());
  // From the last batch back; each batch takes its lines' goods data.
  li.index().forEachCardBack(
      m.cards(),
      [&](qint64 c, const Baz& card, const std::vector<int>&) {
        if (matches >= lines) return false;
        Baz b = card;
        bool touched = false;
        li.match(card, SameBzTl, [&](int i) {
          const Prihod_2& t = BodyItem(i)->tl;
          ++matches;
          m.applyLine(ks, b, t, sign);
          takeLineData(b, t);
          touched = true;
        });
        if (touched) m.setCard(c, b);
        return true;
      },
      1);
}

bool TPrh::preconditions(int kind, bool quiet) {
  if ((kind == 1) == zp.f1()) return false;
  if (!zp.f2()) {
    if (!quiet) ShowMessCode(14);
    return false;
  }
  return zp.n() > 0;
}

bool TPrh::runChecks(bool withDoc, int kind, bool barCode) {
  const Globals& g = globals();
  if (g.VideoBox) ControlBox();
  if (barCode && g.ControlBarCode && kind == 1) ControlBarCode();
  if (g.FlagUseFastOpt) ControlPolit();
  if (!ControlCen() || (withDoc && !ControlDoc(kind))) {
    ShowMessCode(15);
    return false;
  }
  return true;
}

void TPrh::Sklad(int kind) { skladFile(kind, false); }
void TPrh::SkladNotQ(int kind) { skladFile(kind, true); }

void TPrh::skladFile(int kind, bool quiet) {
  if (!preconditions(kind, quiet)) return;
  if (!quiet && !runChecks(true, kind, true)) return;
  int32_t pos = -1;
  OptiFind(zp.n(), pos);
  if (pos < 0) {
    LogFEvent(101, zp.n());
    if (!quiet) ShowMessCode(220);
    return;
  }
  TypedFile<Prihod_1> hz(fileTable().pz_a);
  hz.open();
  const Prihod_1 stored = hz.read(pos);
  hz.close();
  // Another workstation may have posted or cancelled it meanwhile.
  if (stored.f1() != zp.f1()) {
    if (!quiet) ShowMessCode(23);
    return;
  }
  const Prihod_1 before = zp;
  try {
    // The mover notes the files' lengths first: the batches made here go
    // with the posting when it is cut short.
    StockMover m;
    if (quiet) {
      // Without the checks the missing batches are made here.
      for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->c1 = 0;
      // Which lines have a batch, found among the lines' cards before any
      // is made.
      std::vector<bool> found(size_t(StGBody().Count()), false);
      {
        TypedFile<Baz> baza(fileTable().baza);
        baza.open();
        DocLines(StGBody()).forEachMatch(
            baza, SameBzTl, [&](qint64, const Baz&, int i) { found[size_t(i)] = true; }, 1);
        baza.close();
      }
      for (int i = 0; i < StGBody().Count(); ++i)
        if (!found[size_t(i)] && kind == 1) NewPosBz(BodyItem(i)->tl);
    }
    moveStock(m, kind);
    zp.setF1(kind == 1);
    zp.setLastOper(globals().CurOperCode);
    zp.setLastWork(zp.LastWork() + 1);
    zp.setLastTime(prhNowDT());
    m.restsOn(fileTable().pt_a);
    m.commit(TrigerReceipt, zp.n(), fileTable().pz_a, pos, zp);
  } catch (...) {
    zp = before;
    throw;
  }
  if (!quiet) ShowMessCode(kind == 1 ? 11 : 10);
  h = -1;
}

bool TPrh::BzAcceptSQL(int kind) {
  TDmGoods& dm = DataModGoods();
  bool ok = true;
  const bool control = quantityControl();
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    Baz b;
    int32_t id = dm.GetBazaRec(t, b);
    if (id < 0) {
      b = TBzElem::Create03(t).b;
      takeLineData(b, t);
      id = dm.InsertBazaForDoc(b);
    } else {
      takeLineData(b, t);
      dm.UpdateBazaForDoc(id, b);
    }
    const double kol = dm.GetBazaKolForDoc(id, zp.h()) + (kind == 1 ? t.kol() : -t.kol());
    dm.UpdateOrInsertBazaKolForDoc(id, zp.h(), kol);
    if (dm.GetBazaKolForDoc(id, zp.h()) < 0 && control && !sekWithoutControl(t.sek())) {
      reportLine(i + 1, t, {}, {QStringLiteral("* Недостаточне количество товара на учетном счете !")});
      ok = false;
    }
  }
  return ok;
}

void TPrh::SkladSQL(int kind) { skladSql(kind, true); }
void TPrh::SkladNotQSQL(int kind) { skladSql(kind, false); }

void TPrh::skladSql(int kind, bool barCode) {
  if (!preconditions(kind, false)) return;
  if (!runChecks(false, kind, barCode)) return;
  TDmDocs& dm = DataModDocs();
  const bool before = zp.f1();
  // A failing attempt is rolled back whole and tried again a few times.
  for (int attempt = 1;; ++attempt) {
    dm.StartTDocSave();
    Prihod_1 stored;
    try {
      stored = dm.SelectDocPrh(zp.n());
    } catch (const std::exception&) {
      stored = Prihod_1();
    }
    if (stored.n() <= 0 || stored.f1() != zp.f1()) {
      dm.RollBackTDocSave();
      ShowMessCode(23);
      break;
    }
    try {
      zp.setF1(kind == 1);
      zp.setLastOper(globals().CurOperCode);
      zp.setLastWork(stored.LastWork() + 1);
      zp.setLastTime(prhNowDT());
      if (BzAcceptSQL(kind)) {
        dm.UpdateDocPrh(zp);
        dm.CommitTDocSave();
        ShowMessCode(kind == 1 ? 11 : 10);
      } else {
        dm.RollBackTDocSave();
        zp.setF1(before);
        showReport();
        Find(3, zp.n());
      }
      break;
    } catch (const std::exception& e) {
      try {
        dm.RollBackTDocSave();
      } catch (const std::exception&) {  // an attachment that is gone has nothing to undo
      }
      zp.setF1(before);
      InfoLines.clear();
      if (attempt >= kSqlAttempts || IsConnectionLost(e)) {
        BeepError();
        ShowPostFailure(e);
        LogFEvent(117, zp.n());
        break;
      }
      sys::sleeper().sleepMs(1000 + QRandomGenerator::global()->bounded(2000));
    }
  }
  h = -1;
}

void TPrh::Accept() { accept(false); }
void TPrh::AcceptNotQ() { accept(true); }

void TPrh::accept(bool quiet) {
  FixDate(zp.d(), zp.m(), zp.g());
  const int kind = zp.f1() ? 0 : 1;
  try {
    receiptStorage().Post(*this, kind, quiet);
  } catch (const std::exception& e) {
    BeepError();
    if (!quiet) ShowPostFailure(e);
    LogFEvent(117, zp.n());
  }
}

// ---- Payment ----

void TPrh::PlataPrh() { payment(false); }
void TPrh::PlanPlataPrh() { payment(true); }

void TPrh::payment(bool plan) {
  if (!zp.f1()) return;
  // A plan is money to be paid: both journals' rights.
  if (!shell::AskDeed(shell::Deed::WriteMoney) || (plan && !shell::AskDeed(shell::Deed::PlanMoney))) return;
  const Globals& g = globals();
  const double S = Summa_cz();
  const QDate wd = [&g] {
    const QDate d(g.WorkYear, g.WorkMonth, g.WorkDay);
    return g.WorkYear > 0 && d.isValid() ? d : sys::clock().today();
  }();
  const QString prefix =
      plan ? QStringLiteral("планирование оплаты приходной накладной ") : QStringLiteral("оплата приходной накладной ");
  auto fill = [&](double P, TAccountRec& r) {
    TPrhPayRequest q;
    q.plan = plan;
    q.S = S;
    q.P = P;
    q.account = g.DefShMoney;
    const QDate docDate(zp.g() + 2000, zp.m(), zp.d());
    if (plan) {
      q.date = toQDateTime(datePart(zp.ptime())).date();
      q.codeB = 1;
    } else {
      q.date = wd;
      q.codeB = wd == docDate ? 1 : 2;
    }
    if (!payDialog || !payDialog(q)) return false;
    r = TAccountRec();
    r.clearSplit();
    r.setD(static_cast<uint8_t>(q.date.day()));
    r.setM(static_cast<uint8_t>(q.date.month()));
    r.setG(prhShortYear(q.date.year()));
    r.setKodI(q.account);
    r.setNameI(NameKl(q.account, false).left(30));
    r.setKodP(zp.k_p());
    r.setNameP(NameKl(zp.k_p(), false).left(30));
    r.setSum(q.Sum);
    r.setSumB(q.SumB);
    r.setCodeB(q.codeB);
    r.setDocKod(1);
    r.setDNom(zp.n());
    r.setDocNom(0);
    r.setOper(static_cast<uint8_t>(g.CurOperCode));
    r.setS_time(prhNowDT());
    r.setOrg_code(static_cast<uint8_t>(zp.org_code()));
    r.setComent((prefix + q.note).left(100));
    r.setComent2(QString());
    r.clearSplit();
    return std::fabs(r.Sum()) > 1e-12;
  };
  QString after;
  if (!receiptStorage().Pay(*this, plan, S, fill, after)) return;
  if (!after.isEmpty()) {
    warn(after);
    return;
  }
  if (plan)
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Оплата накладной запланирована."), MsgIcon::Information});
  else
    ShowMessCode(28);
}

// The planned payment of a fully planned receipt, edited in the money
// operation window; only a change of what the plan says is written.
void TPrh::changePlan() {
  if (!MesQuestionWarn(QStringLiteral("Оплата данной накладной была запланирована раннее! Изменить план ?"))) return;
  TDmMoney& dm = DataModMoney();
  TAccountRec r;
  dm.SelectBalansFtDocPlanPayRec(zp.n(), zp.k_p(), r);
  if (r.n() <= 0 || !editPlan) return;
  TAccountRec edited = r;
  if (!editPlan(edited)) return;
  const bool changed = edited.d() != r.d() || edited.m() != r.m() || edited.g() != r.g() || edited.Sum() != r.Sum() ||
                       edited.KodI() != r.KodI() || edited.KodP() != r.KodP() || edited.Coment() != r.Coment() ||
                       edited.Coment2() != r.Coment2() || edited.DNom() != r.DNom() || edited.SumB() != r.SumB() ||
                       edited.CodeB() != r.CodeB();
  if (changed) dm.UpdateBalansFtFromID(edited, true);
}

QStringList TPrh::InfoBoxLines() const {
  const bool sel = FEdit && OnBazaPage;
  const double S2 = StoreReal48(sel ? SummaB_opt2() : Summa_opt2());
  const double SZ = StoreReal48(sel ? SummaB_z_c() : Summa_cz());
  const double nac = StoreReal48(S2 - SZ);
  const double nacP = StoreReal48(SZ == 0 ? 0 : (S2 - SZ) * 100 / SZ);
  auto line = [](const char* label, double v) { return QString::fromUtf8(label) + FmtNumN(9, 2, v); };
  return {line("Учет.2 сумма     ", S2), line("Закупочная сумма ", SZ), line("Наценка          ", nac),
          line("Процент наценки  ", nacP)};
}

// ---- Goods list ----

void TPrh::GetLoadParam() {
  h = zp.h();
  h2 = -1;
  kl = globals().DivPost && ReturnMode ? zp.k_p() : -1;
  SelSek = 0;
  Filter = FlagMP = FlagOst = false;
  FlagNul = true;  // goods out of stock are received too
  FlagMin = globals().MinRow;
  SelPrcName.clear();
}

void TPrh::ZagSheetExit() {
  ReloadBazaFor(zp.h(), Texts.MaskEditData);
  ApplyNormCen();
  InfRefresh();
}

namespace {
bool normativePrices() { return receiptStorage().HasNormativePrices(); }
}  // namespace

void TPrh::LoadListNormCen() {
  if (!normativePrices()) return;
  ListNormCen.clear();
  std::vector<std::pair<QString, TRecNormCen>> rows;
  DataModTrade().SelectListNormalCen(rows);
  for (const auto& [code, r] : rows) ListNormCen.emplace(code, TNormCen{r.Dat, r.Cen});  // the first of a code stays
}

void TPrh::ApplyNormCen() {
  if (!normativePrices()) return;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem* e = BazaItem(i);
    const auto it = ListNormCen.find(QString::number(static_cast<qint64>(std::trunc(e->b.model()))));
    if (it == ListNormCen.end() && !e->HasMore()) continue;  // already none
    TBzElemMore& m = e->EditMore();
    m.NormCen = it == ListNormCen.end() ? 0 : it->second.Cen;
    m.NormDat = it == ListNormCen.end() ? 0 : it->second.Dat;
  }
}

int TPrh::TestPos(const Baz& b, bool show) const {
  const GoodsIdentity probe = BazIdentity(b);
  for (int i = 0; i < StGBaza().Count(); ++i)
    if (SameBz(BazaItem(i)->Identity(), probe)) {
      if (show) MesInfo(QStringLiteral("Позиция с такой ценой уже есть в списке."));
      return i;
    }
  return -1;
}

void TPrh::priceEdit(TBzElem& e, double zc, double pc, double cbut, bool ownReceiptDate) {
  const Baz& b = e.b;
  const int32_t dtPr = ownReceiptDate ? b.dt_pr() : DMYToPackDate(zp.d(), zp.m(), zp.g());
  auto item = std::make_unique<TBzElem>(TBzElem::Create04(
      b, e.KolSel, zc, pc, e.Box1Sel, e.Box2Sel, e.Box3Sel, b.dat_r(), dtPr, cbut, b.sek(), b.opt(), b.opt2(), b.opt3(),
      b.opt4(), b.prv(), b.size_code(), b.color_code(), b.Lx(), b.Ly(), b.Lz()));
  item->b.setKl(0);
  item->KeySel = true;
  item->CenSel = zc;
  item->RCenSel = pc;
  if (TestPos(item->b, true) >= 0) return;
  e.KolSel = 0;
  e.CenSel = e.RCenSel = 0;
  e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  e.KeySel = false;
  StGBaza().Insert(std::move(item));
}

QString PrhPriceField(int col) {
  switch (col) {
    case 7: return QStringLiteral("Закупочная цена");
    case 8: return QStringLiteral("Учетная цена");
    case 13: return QStringLiteral("Цена бутылки");
    default: return QStringLiteral("Закупочная сумма");
  }
}

void TPrh::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem* ep = BazaItem(ARow);
  if (IsGroupRow(ep->b.model())) return;
  TBzElem& e = *ep;
  const Globals& g = globals();
  auto newPc = [&](double zc) {
    return DefNac > 0 ? RoundCen(RoundDigits, zc * (DefNac + 100) / 100) : e.b.p_c();
  };
  if (ACol == 6) {
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      if (MP == 1 && e.b.mip() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip());
      if (MP == 2 && e.b.mip2() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip2());
      e.KolSel = v;
      if (v != 0) {
        e.KeySel = true;
        e.CenSel = e.b.z_c();
        e.RCenSel = e.b.p_c();
      } else {
        e.CenSel = e.RCenSel = 0;
        e.KeySel = false;
      }
      if (e.KeySel && g.UseSortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
    }
  } else if (ACol >= 9 && ACol <= 11) {
    int32_t v = 0;
    if (entry::Whole(text, QStringLiteral("Тара"), v)) {
      (ACol == 9 ? e.Box1Sel : ACol == 10 ? e.Box2Sel : e.Box3Sel) = v;
      if (v != 0) e.KeySel = true;
    }
  } else if (ACol == 7 || ACol == 8 || ACol == 13 || ACol == 16) {
    const QString field = PrhPriceField(ACol);
    if (!e.KeySel) {
      entry::Refuse(field, QStringLiteral("сначала введите количество"));
      return;
    }
    double v = 0;
    if (!entry::Price(text, ACol == 13 ? 2 : g.DigCen, field, v)) return;
    if (ACol == 7) {
      if (v != e.b.z_c()) priceEdit(e, v, newPc(v), e.b.cbut(), false);
    } else if (ACol == 8) {
      if (v != e.b.p_c()) priceEdit(e, e.b.z_c(), v, e.b.cbut(), false);
    } else if (ACol == 13) {
      if (v != e.b.cbut()) priceEdit(e, e.b.z_c(), e.b.p_c(), v, false);
    } else if (e.KolSel != 0) {
      const double zc = RoundDig(g.DigCen, v / e.KolSel);
      if (zc != e.b.z_c()) priceEdit(e, zc, newPc(zc), e.b.cbut(), true);
    }
    InfRefresh();
    return;
  }
  if (e.KolSel == 0 && e.Box1Sel == 0 && e.Box2Sel == 0 && e.Box3Sel == 0) e.KeySel = false;
  InfRefresh();
}

void TPrh::BazaSheetExit() {
  if (!FEdit) return;
  const Globals& g = globals();
  StGBody().FreeAll();
  for (int n = 0; n < StGBaza().Count(); ++n) {
    const TBzElem& e = *BazaItem(n);
    if (!e.KeySel) continue;
    auto l = std::make_unique<TNkElem>(TNkElem::CreateBz(e.b, e.KolSel, e.Box1Sel, e.Box2Sel, e.Box3Sel));
    Prihod_2& t = l->tl;
    if (g.DivPost && t.kol() > 0) t.setPst(zp.k_p());
    if (g.DivDate && !DivDat && g.ConfigCode != QStringLiteral("Varnet") && t.kol() > 0 && !sekWithoutControl(t.sek()))
      t.setDt_pr(DMYToPackDate(zp.d(), zp.m(), zp.g()));
    if (g.UseRub) {
      if (zp.kurs() > 0) t.setSnac(1, t.cz() / zp.kurs());
      if (zp.kurs_e() > 0) t.setSnac(2, t.cz() / zp.kurs_e());
    }
    if (g.UseOptCen) t.setSnac(7, zp.pr_trans());
    if (t.kol() > 0) t.setOrg_code(zp.org_code());
    StGBody().Insert(std::move(l));
  }
  // Equal lines merge into the later one, containers included.
  for (int i = StGBody().Count() - 1; i >= 1; --i) {
    for (int j = i - 1; j >= 0; --j) {
      TNkElem* li = BodyItem(i);
      const TNkElem* lj = BodyItem(j);
      if (!SameTlGoods(li->Identity(), lj->Identity())) continue;
      li->tl.setKol(li->tl.kol() + lj->tl.kol());
      li->tl.setBox1(li->tl.box1() + lj->tl.box1());
      li->tl.setBox2(li->tl.box2() + lj->tl.box2());
      li->tl.setBox3(li->tl.box3() + lj->tl.box3());
      StGBody().AtFree(j);
      --i;
      break;
    }
  }
  StGBody().GridRefresh();
}

namespace {

// The same data from the goods card's buffer; the name padded to 120.
template <class To>
void fromCard(const TRecPos& r, To& t) {
  QString name = r.name.left(120);
  name += QString(120 - name.size(), QLatin1Char('_'));
  t.setName(name);
  t.setName2(r.name2);
  t.setName3(r.name3);
  t.setName4(r.name4);
  t.setName5(r.name5);
  t.setName6(r.name6);
  t.setName7(r.name7);
  t.setName8(r.name8);
  t.setName_fs(r.name_fs);
  t.setName51(r.name51);
  t.setName61(r.name61);
  t.setName62(r.name62);
  t.setMip61(r.mip61);
  t.setMip62(r.mip62);
  t.setVb(r.vb);
  t.setS(r.s);
  for (int i = 1; i <= 7; ++i) {
    t.setSnac(i, r.StNac[static_cast<size_t>(i)]);
    t.setSnac2(i, r.StNac2[static_cast<size_t>(i)]);
  }
  t.setDsert(r.dsert);
  t.setVol(r.vol);
  t.setPnds(r.pnds);
  t.setPakc(r.pakc);
  t.setPnsp(r.pnsp);
  t.setPpnds(r.ppnds);
  t.setPpakc(r.ppakc);
  t.setPpnsp(r.ppnsp);
  t.setFbox(r.fbox);
  t.setPrv(r.prv);
  t.setSub_gr(r.sub_gr);
  t.setTvUID(r.tvUID);
  t.setMin_kl(r.min_kl);
  t.setDat_real(r.dat_real);
  t.setArt1(r.art1);
  t.setArt3(r.art3);
}

bool varnet() { return globals().ConfigCode == QStringLiteral("Varnet"); }

}  // namespace

void TPrh::StGBodyDblClick(int row) {
  if (!varnet() || row < 0 || row >= StGBody().Count()) return;
  if (FEdit)
    EditRecTl(row);
  else
    EditRecBz(row);
}

void TPrh::EditRecTl(int row) {
  if (row < 0 || row >= StGBody().Count() || !showCard) return;
  Prihod_2& t = BodyItem(row)->tl;
  TRecPos r;
  if (!showCard(TBzElem::Create03(t), r)) return;
  fromCard(r, t);
  t.setKmp(r.mip);
  t.setKmp2(r.mip2);
}

void TPrh::EditRecBz(int row) {
  if (row < 0 || row >= StGBody().Count() || !showCard) return;
  // The batches live in the database; the files have no such editing.
  if (!receiptStorage().HasBatchRegister()) {
    ShowMessCode(300);
    return;
  }
  TDmGoods& dm = DataModGoods();
  Baz b;
  int32_t id = -1;
  try {
    id = dm.GetBazaRecForEdit(BodyItem(row)->tl, b);
  } catch (const std::exception&) {
    id = -1;
  }
  if (id < 0) return;
  TBzElem e;
  e.b = b;
  TRecPos r;
  if (!showCard(e, r)) return;
  fromCard(r, b);
  b.setMip(r.mip);
  b.setMip2(r.mip2);
  b.setFlag_price(r.flag_price);
  try {
    dm.UpdateBazaForEdit(id, b);
  } catch (const std::exception&) {
    ShowMessCode(221);
  }
}

void TPrh::BodySheetExit() {
  if (!FEdit) {
    if (StGBaza().Count() > 0) {
      h = -1;
      StGBaza().FreeAll();
      StGBaza().GridRefresh();
      InfRefresh();
    }
    return;
  }
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    e.KeySel = false;
    e.KolSel = e.CenSel = e.RCenSel = 0;
    e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  }
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    bool found = false;
    for (int n = 0; n < StGBaza().Count() && !found; ++n) found = SameBzTl(BazaItem(n)->Identity(), l.Identity());
    if (!found) StGBaza().Insert(std::make_unique<TBzElem>(TBzElem::Create03(l.tl)));
  }
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    for (int n = 0; n < StGBaza().Count(); ++n) {
      TBzElem& e = *BazaItem(n);
      if (!SameBzTl(e.Identity(), l.Identity())) continue;
      e.KeySel = true;
      e.KolSel = l.tl.kol();
      e.CenSel = l.tl.cz();
      e.RCenSel = l.tl.cen();
      e.Box1Sel = l.tl.box1();
      e.Box2Sel = l.tl.box2();
      e.Box3Sel = l.tl.box3();
      if (!globals().UseSortN) e.b.setSn(l.tl.sn());
      if (varnet()) {
        CopyGoodsDescription(l.tl, e.b);
        e.b.setMip(l.tl.kmp());
        e.b.setMip2(l.tl.kmp2());
      }
      break;
    }
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Cells ----

QString TPrh::StGBazaAsString(int ACol, int ARow) const {
  const Globals& g = globals();
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Baz& b = e.b;
  auto packs = [&](double v) {
    if (MP == 1 && b.mip() > 0) return v / b.mip();
    if (MP == 2 && b.mip2() > 0) return v / b.mip2();
    return v;
  };
  auto box = [](int32_t v) { return v == 0 ? QString() : QString::number(v); };
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1: {
      const QString name = TovNameOfBaz(b);
      return g.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(b.model()), 5) + name : name;
    }
    case 2: return fmtKol(packs(b.kl()));
    case 3: return QString::number(e.Box1All);
    case 4: return QString::number(e.Box2All);
    case 5: return QString::number(e.Box3All);
    case 6: return e.KolSel == 0 ? QString() : fmtKol(packs(e.KolSel));
    case 7: return fmtCen(b.z_c());
    case 8: return fmtCen(b.p_c());
    case 9: return box(e.Box1Sel);
    case 10: return box(e.Box2Sel);
    case 11: return box(e.Box3Sel);
    case 12: return b.dat_real() > 0 ? DateToShortStr(b.dat_real()) : QString();
    case 13: return FmtNumN(5, 2, b.cbut()).trimmed();
    case 14: return b.z_c() == 0 ? QString() : FmtNumN(7, 2, (b.p_c() - b.z_c()) * 100 / b.z_c()).trimmed();
    case 15: return FmtNumN(7, 2, b.pnds()).trimmed();
    case 16: return e.KolSel == 0 ? QString() : fmtCen(b.z_c() * e.KolSel);
    case 17:
      if (g.ConfigCode == QStringLiteral("Varnet")) return fmtCen(b.cbut() != 0 ? b.cbut() : b.z_c());
      return e.InfoStringZ();
    case 18: return e.KolSel == 0 ? QString() : fmtCen(e.KolSel * (b.cbut() != 0 ? b.cbut() : b.z_c()));
    case 19: return e.More().NormCen == 0 ? QString() : fmtCen(e.More().NormCen);
    case 20: return e.More().NormDat > 0 ? DateToShortStr(e.More().NormDat) : QString();
    case 21: return e.InfoStringZ();
    default: return QString();
  }
}

QString TPrh::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Prihod_2& t = BodyItem(ARow)->tl;
  switch (ACol) {
    case 0: return QString::number(ARow + 1);
    case 1: return TovNameOfTl(t);
    case 2: return fmtKol(t.kol());
    case 3: return fmtCen(t.cen());
    case 4: return prhDopRight(32) ? fmtCen(t.cz()) : QStringLiteral("   -");
    case 5: return QString::number(t.box1());
    case 6: return QString::number(t.box2());
    case 7: return QString::number(t.box3());
    case 8: return FmtNumN(5, 2, t.cbut()).trimmed();
    case 9: return t.cz() == 0 ? QString() : FmtNumN(6, 2, RoundDig(2, (t.cen() - t.cz()) * 100 / t.cz())).trimmed();
    case 10: return t.kmp() == 0 ? QString() : fmtKol(t.kol() / t.kmp());
    case 11: return t.size_code() > 1 ? QString::number(t.size_code()) : QString();
    default: return QString();
  }
}

QColor TPrh::PrhBazaAsColorBk(const TBzElem& e) const {
  QColor c = Qt::white;
  if (IsGroupRow(e.b.model())) c = Qt::yellow;
  if (DefNac != 0 && e.KolSel != 0 && e.b.z_c() != 0 &&
      (e.b.p_c() - e.b.z_c()) * 100 / e.b.z_c() < DefNac - 0.01)
    c = Qt::red;
  return c;
}

// ---- New and edited receipts ----

void TPrh::RedNew() {
  const Globals& g = globals();
  TNklKind k = NklKindDefaults();
  k.Sh = g.DefShSkl;
  k.Org = g.DefOrgCode;
  k.TCode = 1;
  if (chooseKind && chooseKind(k)) {
    LocalGrupOnly = k.GrupOnly;
    LocalGrupNot = k.GrupNot;
    LocalMarkOnly = k.MarkOnly;
    LocalMarkNot = k.MarkNot;
  }
  newHeader(k.Sh, k.Org, k.TCode);
  CountRealSort = 1;
  LoadListNormCen();
  DivDat = false;
  StGBody().FreeAll();
  if (StGBaza().Count() > 0) StGBaza().FreeAll();
  h = -1;
  ZagRefresh();
  StGBody().GridRefresh();
  StGBaza().GridRefresh();
  InfRefresh();
  ButtonStatus(1);
}

void TPrh::Red() {
  const EditStart start(*this, "prh", zp.n());
  if (!start.taken()) return;
  if (!MayEditPosted(zp.f1())) return;
  zp.setF1(false);
  zp.setF2(false);
  zp.setF3(false);
  zp.setFr(false);
  FRedNew = false;
  LoadListNormCen();
  ButtonStatus(1);
  ZagSheetExit();
  StGBody().GridRefresh();
  SetCountRealSort();
  ZagRefresh();
}

}  // namespace lmw
