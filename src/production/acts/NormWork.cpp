/*
 * Edits, saves, switches and prints a production norm: a header carrying the product line, and a
 * body of raw material quantities. The operator moves between three sheets, and each exit method
 * carries the data on: the header sheet reloads the goods list when the account changes, the goods
 * sheet turns chosen goods into lines, and the body sheet marks the goods again from the lines. A
 * product code below zero means that no product is chosen yet. The shared document steps come from
 * the base templates, which reach this class through NormKind.
 */
#include "production/acts/NormWork.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/kind/DocActImpl.h"
#include "goods/ListBz.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "production/acts/Work.h"
#include "production/acts/WorkStorage.h"
#include "production/WorkText.h"
#include "shell/Kurs.h"
#include "store/FileTable.h"

namespace lmw {

// The norm's traits: the norms' files, no autosave copy, filter or export.
struct NormKind : DocKindDefaults, DocAutoSaveFiles<&FileTable::wz_a_tmp, &FileTable::wt_a_tmp> {
  using Header = Work_1;
  static Work_1& head(TNormWork& d) { return d.zw; }
  static NormStorage& storage() { return normStorage(); }
  static bool read(int32_t nom, Work_1& z, std::vector<Prihod_2>& lines) { return normStorage().Read(nom, z, lines); }
  static constexpr const char* kFilterSection = "NORM";
  static void exportToBase(const Work_1&) {}
  static constexpr int32_t kDCode = 8;
};

// The header declares these instantiations extern, so the base members are generated here. They
// need the complete NormKind and must stay below it.
template class TDocKind<TNormWork, NormKind>;
template class TDocAct<TNormWork, NormKind>;

namespace {
void normError(const QString& text) {
  ShowMessage({QStringLiteral("Сообщение !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}
QString normQty(double v) { return FmtKolType(12, 6, QStringLiteral("f"), v); }
}  // namespace

TNormWork::TNormWork(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocAct(componentName, baza, body) {
  SetGridColumns(3, 3);
  GuardRewrite(62);
  newHeader(QStringLiteral("***"));
}

// Resets the header to today's date, the default accounts, the current operator and an unchosen
// product. The casts set limits: account codes must fit 16 signed bits and the operator code
// 0..255.
void TNormWork::newHeader(const QString& productName) {
  const Globals& g = globals();
  startHeader(zw, sys::clock().today());
  zw.setHp(static_cast<int16_t>(g.DefShSkl2));
  zw.setHi(static_cast<int16_t>(g.DefShSkl));
  // Without currency accounting the rate is 1, so it stays neutral as a factor.
  zw.setKurs(g.FlagUseVal ? shell::GetKursToday() : 1.0);
  zw.setProv(1);
  zw.setOper(static_cast<uint8_t>(g.CurOperCode));
  zw.setS_time(fromQDateTime(sys::clock().now()));
  SetProduct(EmptyProductLine(productName));
}

void TNormWork::InitVideoParam() {
  // The document's name is part of the file name, so documents named differently do not overwrite
  // each other's printout.
  PrintFN = QStringLiteral("n_work-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  SetEdit = {2};
}

void TNormWork::ZagRefresh() {
  Texts.EditNum = QString::number(zw.n());
  Texts.MaskEditData = DMYToStr(zw.d(), zw.m(), zw.g());
  Texts.LabProd = Product().name().left(40);
  Texts.EdPrim = zw.prim();
  Texts.LabFlag1 = zw.f3() ? QStringLiteral("Документ активен") : QStringLiteral("Документ не активен");
  Texts.LabFlag2 = TActHeaderTexts::SavedText(zw.f2());
  if (onZagRefresh) onZagRefresh();
}

void TNormWork::RedNew() {
  newHeader(QStringLiteral("Нет наименования"));
  ClearForNew(false);
  RefreshAll();
  ButtonStatus(1);
}

// An edited norm is unsaved and inactive until its status is changed.
void TNormWork::Red() {
  // The object lives until the method returns and so spans editStarted as well.
  const EditStart start(*this, "norm", zw.n());
  if (start.taken()) editStarted();
}

void TNormWork::GetLoadParam() {
  LoadParamFor(zw.hi(), -1);
  // Set after the common loading, so both hold whatever that call left in them.
  FlagNul = FlagMin = true;
}

bool TNormWork::EditNumExit(const QString& text) { return numberExit(text); }
void TNormWork::MaskEditDataExit(const QString& text) { dateExit(text); }

void TNormWork::EdPrimExit(const QString& text) { zw.setPrim(text.left(41)); }

void TNormWork::BitBtnProdClick() {
  if (!chooseProduct || !chooseProduct()) return;
  const Baz& b = goods::goodsChoice().ChosenBaz;
  Prihod_2 p = Product();
  // The product's quantity is put aside and set again after the card's fields are copied, so
  // choosing another product keeps it.
  const double kol = p.kol();
  CopySameNamedGoodsFields(b, p);
  p.setNn(b.model());
  p.setPst(b.ps());
  p.setKmp(b.mip());
  p.setKmp2(b.mip2());
  p.setDt_r(b.dat_r());
  p.setCen(b.p_c());
  p.setCz(b.z_c());
  p.setKol(kol);
  SetProduct(p);
  ZagRefresh();
}

void TNormWork::ZagSheetExit() {
  if (!FEdit) return;
  if (Product().nn() < 0) normError(QStringLiteral("Необходимо задать наименование продукции."));
  // h is the account the goods list was loaded for. On a change the old rows go first, then h and
  // the date text are updated, and only then is the list filled again.
  if (zw.hi() != h) {
    StGBaza().FreeAll();
    h = zw.hi();
    OldDataText = DMYToStr(zw.d(), zw.m(), zw.g());
    StGBazaSetData();
    StGBaza().GridRefresh();
  }
}

void TNormWork::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ACol != 2 || ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  // Rows with a code of 200 or less take no quantity.
  if (e.b.model() <= 200) return;
  double v = 0;
  int32_t err = 0;
  StrToFloatCalc(text, v, globals().DigitsKol, err);
  // Unreadable input leaves the former quantity in place, while a typed 0 removes the mark from
  // the row.
  if (err == 0) e.KolSel = v;
  e.KeySel = e.KolSel != 0;
}

void TNormWork::BazaSheetExit() {
  if (!FEdit) return;
  // A norm line carries a quantity only: the price and the three box counts are passed as 0.
  BodyFromChoice([](const TBzElem& e) { return TNkElem::Create04(e.b, e.KolSel, 0, 0, 0, 0, e.b.sek()); });
}

void TNormWork::BodySheetExit() {
  if (!FEdit) {
    DropBaza();
    return;
  }
  // The reverse of BazaSheetExit: the lines' quantities go back to the goods list, so a line
  // changed in the body is not lost when the lines are built anew.
  ChoiceFromLines([](TBzElem& e, const TNkElem& l) {
    e.KeySel = true;
    e.KolSel = l.tl.kol();
  });
  StGBaza().GridRefresh();
}

// Saving needs a chosen product; the argument plays no part in the check.
bool TNormWork::ControlDoc(int) const {
  if (Product().nn() >= 0) return true;
  normError(QStringLiteral("Необходимо задать наименование продукции."));
  return false;
}

// ---- Saving and the status ----

void TNormWork::Save() {
  Prihod_2 p = Product();
  // The cost of one unit, rounded to 2 decimals: a sum of 100 over 3 units gives 33.33. A zero
  // quantity gives 0 instead of a division by zero.
  p.setCz(p.kol() > 0 ? std::round(Summa_cz() / p.kol() * 100) / 100 : 0);
  SetProduct(p);
  SaveDocument();
}

void TNormWork::SaveClick() {
  // A norm already marked as saved is not written again.
  if (zw.f2()) return;
  underWriteLock([this] { Save(); });
}

void TNormWork::WorkClick() {
  underWriteLock([this] { Accept(); });
}

void TNormWork::Accept() { normStorage().Post(*this, 0); }

void TNormWork::ToggleActive() {
  if (zw.f2()) {
    zw.setF3(!zw.f3());
    NormStorage& st = normStorage();
    const int32_t pos = st.OptiFind(zw.n());
    Work_1 stored;
    // The stored header is read again and only its f3 changed, so its other fields stay as they
    // are on disk. The null pointer leaves the lines out of the read.
    if (pos >= 0 && st.ReadAt(pos, stored, nullptr)) {
      stored.setF3(zw.f3());
      st.RewriteHeader(pos, stored);
    }
    ShowMessCode(91);
  }
  ZagRefresh();
}

// ---- Grids and print ----

QString TNormWork::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  switch (ACol) {
    case 0: return BazaMarkCell(ARow);
    case 1:
      // The code is filled with zeros to five digits: 345 is shown as "00345 " before the name.
      return globals().UseCode
                 ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::llround(e.b.model())), 5, 10, QLatin1Char('0')) +
                       TovNameOfBaz(e.b)
                 : TovNameOfBaz(e.b);
    case 2: return e.KolSel != 0 ? normQty(e.KolSel) : QString();
    default: return QString();
  }
}

QString TNormWork::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Prihod_2& t = BodyItem(ARow)->tl;
  return ACol == 0 ? RowNoCell(ARow) : ACol == 1 ? t.name() : ACol == 2 ? normQty(t.kol()) : QString();
}

QString TNormWork::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + PrintFN; }

void TNormWork::Print() {
  const Prihod_2 p = Product();
  const QString rule(71, QLatin1Char('-'));
  QStringList out;
  // A norm posts nothing, so the posted mark is given as true and only the saved mark varies.
  out << WorkFirmLine(true, zw.f2(), zw.s_time(), zw.oper());
  out << QString();
  out << QStringLiteral(" Производственная норма N ") + QString::number(zw.n()) + QStringLiteral("  Дата ") +
             DMYToStr(zw.d(), zw.m(), zw.g());
  out << QStringLiteral(" Продукция ") + QString::number(std::llround(p.nn())).rightJustified(5) + QLatin1Char(' ') +
             p.name().left(50);
  out << rule << QString() << QStringLiteral("                Наименование            ") + QStringLiteral("  Количество")
      << QString();
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    out << t.name().left(40) + WorkNum(t.kol(), 12, 7);
  }
  out << rule << QString();
  // The same lines are kept in memory and written to the file.
  PrintLines = out;
  WriteWorkText(PrintFilePath(), out);
}

}  // namespace lmw
