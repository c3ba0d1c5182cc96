/*
 * Drives the editor of a recipe invoice: it starts or reopens the header, loads the issuing
 * account's goods, and turns grid, picker and order input into product groups. Line changes go
 * through lines_, which works on the same two grids' lists, and end in afterLines, which redraws
 * the lines and recomputes the header texts. The goods list must be loaded before products are
 * added, because the raw materials are taken from it. Printing builds its text from the same
 * header and lines.
 */
#include "production/recipes/NklFood.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "production/recipes/FoodList.h"
#include "production/FoodPrint.h"
#include "production/recipes/NklFoodKind.h"
#include "production/WorkText.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "base/text/CodePage.h"

namespace lmw {

TNklFood::TNklFood(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocAct(componentName, baza, body), lines_(StGBaza(), StGBody()) {
  SetGridColumns(12, 5);
  // A product's group together, the product line first.
  StGBody().BindCompare<TNkElem>(CompareFoodLines);
  // The rewrite of a stored invoice also needs right 62 under access control.
  // A stored invoice with f3 or f4 set is not rewritten either.
  GuardRewrite(62, [this] {
    int32_t pos = -1;
    // A number not found in the store blocks nothing. The marks are read from the stored record
    // because the header in memory may have changed since.
    if (OptiFind(zn.n(), pos) < 0) return false;
    TypedFile<Naklad_1> hz(fileTable().nz_food);
    hz.open();
    const Naklad_1 old = hz.read(pos);
    hz.close();
    return old.f3() || old.f4();
  });
  newHeader();
}

template class TDocKind<TNklFood, NklFoodKind>;

bool TNklFood::ViewOnly() {
  const Globals& g = globals();
  // True only under access control, for a user with right 61 and without 60. A user with both
  // rights, or with neither, gets false.
  return g.FlagVideoS && !operList().IsDopRight(60, false) && operList().IsDopRight(61, false);
}

// ---- Set-up ----

void TNklFood::newHeader() {
  const Globals& g = globals();
  const QDate wd(g.WorkYear, g.WorkMonth, g.WorkDay);
  // A working date that does not exist, such as 31 February, gives way to today's date.
  startHeader(zn, wd.isValid() ? wd : sys::clock().today());
  zn.setKod(g.DefKodPl);
  zn.setH(static_cast<int16_t>(g.DefShSkl));
  zn.setPl(QStringLiteral(" "));
  zn.setKurs(1.0);
  zn.setOper(static_cast<uint8_t>(g.CurOperCode));
  zn.setLastOper(g.CurOperCode);
  const TDateTime now = fromQDateTime(sys::clock().now());
  zn.setS_time(now);
  zn.setLastTime(now);
  // The whole part of the value is the day, so floor drops the time: 45000.75 becomes 45000.
  const TDateTime today = std::floor(now);
  zn.setPtime(today);
  zn.setDatR(today);
  zn.setICar1(-1);
  zn.setICar2(-1);
}

void TNklFood::InitVideoParam() {
  PrintFN = QStringLiteral("nk_food-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  SetEdit = globals().BlockRC ? std::vector<int>{7, 9, 10, 11} : std::vector<int>{7, 8, 9, 10, 11};
  print::CurBlankKind() = kBlankNklFood;
}

void TNklFood::GetLoadParam() {
  LoadParamFor(zn.h(), -1);
  // Batches without stock are listed too.
  FlagNul = true;
  FlagMin = globals().MinRow;
}

// ---- Header ----

QString TNklFood::DocSumTextFood() const { return QStringLiteral(" Сумма накладной ") + FmtNumN(4, 2, SumFood()); }

void TNklFood::ZagRefresh() {
  TNklFoodHeaderTexts& t = Texts;
  t.EditNum = QString::number(zn.n());
  t.MaskEditData = DMYToStr(zn.d(), zn.m(), zn.g());
  t.LabSd = NameKl(zn.h(), false);
  // Code 1001 shows no client name here; PaymentRecord takes the payer's name from pl for it.
  t.LabPl = zn.kod() == 1001 ? QString() : NameKl(zn.kod(), false);
  t.SetMarks(zn.f1(), zn.f2(), QStringLiteral("Расход сделан"), QStringLiteral("Расход не сделан"),
             QStringLiteral("расход"));
  t.LabSum1 = QStringLiteral("Сумма по розн.цен. ") + FmtNumN(4, 2, SumFood());
  if (onZagRefresh) onZagRefresh();
}

void TNklFood::RedNew() {
  newHeader();
  CountRealSort = 1;
  ClearForNew(false);
  StGBody().GridRefresh();
  StGBaza().GridRefresh();
  ButtonStatus(1);
  ZagRefresh();
}

void TNklFood::Red() {
  const EditStart start(*this, "food", zn.n());
  if (!start.taken()) return;
  if (!MayEditPosted(zn.f1())) return;
  NklFoodKind::unmark(zn);
  StGBaza().FreeAll();
  // With h no longer matching the header's account, ZagSheetExit reloads the goods even if the
  // account is unchanged. RefBaza needs that fresh stock, since it allots again without returning
  // what the old lines took; the batches chosen may therefore differ from the stored ones.
  h = -1;
  ButtonStatus(1);
  ZagSheetExit();
  RefBaza();
  SetCountRealSort();
  ZagRefresh();
}

void TNklFood::ZagSheetExit() {
  if (!FEdit) return;
  const QString date = DMYToStr(zn.d(), zn.m(), zn.g());
  // The goods depend on the account and, with UseBazaTemp, on the date as well. Otherwise the
  // loaded list stays, together with the stock already lowered by the lines.
  if (zn.h() != h || (globals().UseBazaTemp && date != OldDataText)) {
    StGBaza().FreeAll();
    h = zn.h();
    OldDataText = date;
    StGBazaSetData();
    StGBaza().GridRefresh();
  }
}

void TNklFood::PlClick(bool) {
  const int32_t code = chooseBuyer ? chooseBuyer() : -1;
  // This also covers -1, the answer when no buyer was chosen.
  if (code <= 1000) return;
  zn.setKod(code);
  ZagRefresh();
}

void TNklFood::SdClick() {
  const int32_t code = ChosenAccount(chooseAccount);
  if (code < 0) return;
  zn.setH(static_cast<int16_t>(code));
  ZagRefresh();
}

// ---- Lines ----

void TNklFood::afterLines() {
  StGBody().GridRefresh();
  ZagRefresh();
}

bool TNklFood::AddFood(double Code, double Cen, double Kol) {
  const bool ok = lines_.AddFood(Code, Cen, Kol);
  // Refreshed on failure too, since a refused product may have inserted and removed lines on the
  // way.
  afterLines();
  return ok;
}

void TNklFood::DeleteFood(int32_t NN) {
  lines_.DeleteFood(NN);
  afterLines();
}

void TNklFood::RefBaza() {
  lines_.RefBaza();
  afterLines();
}

double TNklFood::SumFood() const { return lines_.SumFood(); }

// The price file is read again at each call, so a changed price is picked up at once. An unlisted
// product gets price 0.
double TNklFood::GetCenFood(double Code) const { return FoodPrice(ReadFoodList(), Code); }

bool TNklFood::BodyCellEditable(int ACol, int ARow) const {
  // The row range is checked before BodyItem is called. Raw material rows stay closed because
  // their quantities follow from the product's.
  if (!FEdit || (ACol != 2 && ACol != 3) || ARow < 0 || ARow >= StGBody().Count()) return false;
  return IsFoodStr(BodyItem(ARow)->tl);
}

bool TNklFood::InBodyGrid(int ACol, int ARow, const QString& text) {
  if (!BodyCellEditable(ACol, ARow)) return false;
  TNkElem& l = *BodyItem(ARow);
  const Globals& g = globals();
  double v = 0;
  int32_t err = 0;
  QString t = text.trimmed();
  // A decimal comma is accepted: "12,5" is parsed as 12.5.
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  StrToFloatCalc(t, v, ACol == 2 ? g.DigitsKol : g.DigCen, err);
  if (err != 0) {
    BeepError();
    return false;
  }
  // A new quantity rebuilds the whole group and frees the line l refers to, so l must not be used
  // afterwards. A new price changes the product line alone and leaves the raw materials as they
  // are.
  if (ACol == 2)
    lines_.SetFoodKol(l.tl.tvUID(), v);
  else
    l.tl.setCzg(v);
  afterLines();
  // True means the text was a number. The old quantity may still have been put back for lack of
  // raw material.
  return true;
}

bool TNklFood::MenuInsClick() {
  double code = 0, price = 0;
  if (!chooseFood || !chooseFood(code, price)) return false;
  return AddFood(code, price, 1);
}

void TNklFood::MenuDelClick(int row) {
  if (!FEdit || row < 0 || row >= StGBody().Count()) return;
  // Deleting from a raw material row removes its whole product, as the group number is the same on
  // both.
  DeleteFood(BodyItem(row)->tl.tvUID());
}

void TNklFood::SetZakaz(int32_t CodePl, const std::vector<TFoodOrderLine>& ZL) {
  zn.setKod(CodePl);
  ZagRefresh();
  // The goods must be loaded before the loop, because AddFood refuses a product that has no batch
  // in the list.
  ZagSheetExit();
  // Results are not checked: a product that cannot be made is left out and the rest of the order
  // goes on.
  for (const TFoodOrderLine& z : ZL) AddFood(z.NN, GetCenFood(z.NN), z.Kol);
}

// ---- Grids ----

QString TNklFood::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Globals& g = globals();
  const Prihod_2& t = BodyItem(ARow)->tl;
  const bool food = IsFoodStr(t);
  switch (ACol) {
    case 0: return QStringLiteral("%1").arg(ARow + 1, 3);
    case 1:
      // The code is cut to its whole part and padded to five digits, so 37.2 shows as "00037 "
      // before the name.
      return g.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(t.nn())), 5, 10, QLatin1Char('0')) +
                             t.name()
                       : t.name();
    case 2: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), t.kol());
    // Raw material rows leave price and sum blank, so the sums shown are those SumFood adds up.
    case 3: return food ? FmtNumN(12, g.DigCen, t.czg()) : QString();
    case 4: return food ? FmtNumN(12, 2, t.kol() * t.czg()) : QString();
    default: return QString();
  }
}

QColor TNklFood::StGBodyAsColor(int ARow) const {
  if (ARow >= 0 && ARow < StGBody().Count() && IsFoodStr(BodyItem(ARow)->tl)) return QColor(255, 0, 0);
  return QColor();
}

// ---- Print ----

QString TNklFood::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + PrintFN; }

void TNklFood::Print() {
  PrintLines = NklFoodText(zn, LineRows(), Expanded);
  WriteWorkText(PrintFilePath(), PrintLines);
  // The text is already written by now; the message only tells that it exceeds the limit.
  if (QFileInfo(PrintFilePath()).size() > MemoLimitBytes) ShowMessCode(236);
}

QStringList TNklFood::BlankNames() const { return BlankNamesOf(kBlankNklFood); }

void TNklFood::PrintBlank() {
  // The current blank kind is shared state that may have changed since InitVideoParam, so it is
  // set again before printing.
  print::CurBlankKind() = kBlankNklFood;
  PrintFN = QStringLiteral("nkl_f-") + Name() + QStringLiteral(".txt");
  // The merged list under "Использовать универсальные коды", else the lines.
  RunPrintBlank(
      kBlankNklFood, BlankIndex, [this] { BlankBeginNklFood(zn); }, [this] { return TDocStandart::PrintLines(); },
      MemoLimitBytes, FDocType, BlankText);
}

}  // namespace lmw
