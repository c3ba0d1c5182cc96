/*
 * Builds a sales invoice out of kits: each kit becomes one head line plus component lines drawn
 * from the batches in StGBaza, and the whole group can be deleted, resized, rebuilt and printed.
 * AddKit reserves stock by lowering kl of the batches, and DeleteKit gives it back. The lines of a
 * kit share one key in prim() and the kit's group in tvUID. Quantity edits and reopening go
 * through the same pair of steps, so the body and the batch stock must be changed together.
 */
#include "production/kits/NaklComplect.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/DocMarks.h"
#include "common/GoodsNames.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "production/FoodPrint.h"
#include "production/acts/WorkNorms.h"
#include "production/WorkText.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// A component keeps its own code in nn but carries the group of its kit. With a kit 5012, the head
// has 5012 in both fields, while a component 301 has nn 301 and tvUID 5012.
bool IsKitLine(const Prihod_2& t) { return static_cast<int32_t>(std::llround(t.nn())) == t.tvUID(); }

namespace {

bool sameKit(const Prihod_2& t, double code, int32_t size, int32_t color, int32_t art2, int32_t art3) {
  return t.nn() == code && t.size_code() == size && t.color_code() == color && t.art2() == art2 && t.art3() == art3;
}

// A batch of size or colour 1 serves any.
bool serves(const Baz& b, double nn, int32_t size, int32_t color) {
  // The wildcard works one way: a batch of size 1 serves a kit of size 4, but a batch of size 4
  // does not serve a kit of size 1.
  return b.model() == nn && (b.size_code() == size || b.size_code() == 1) &&
         (b.color_code() == color || b.color_code() == 1);
}

}  // namespace

TNaklComplect::TNaklComplect(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNaklNal(componentName, baza, body) {
  // By kit key; the kit line first (its sort name is empty), then the
  // components by name.
  StGBody().BindCompare<TNkElem>([](const TNkElem& a, const TNkElem& b) {
    const int k = QString::compare(a.tl.prim(), b.tl.prim());
    if (k != 0) return k < 0 ? -1 : 1;
    const QString na = IsKitLine(a.tl) ? QString() : a.tl.name();
    const QString nb = IsKitLine(b.tl) ? QString() : b.tl.name();
    return QString::compare(na, nb) > 0 ? 1 : -1;
  });
}

void TNaklComplect::RedNew() {
  TNaklNal::RedNew();
  zn.setStatusD(kStatusKit);
  ZagRefresh();
}

// Status, edit start and the right to edit a posted invoice are checked in turn, and a refusal
// returns before the posting flags are cleared. RebuildKits searches StGBaza, emptied on the way,
// so it has to come after the steps that fill the list again.
void TNaklComplect::Red() {
  if (zn.StatusD() != kStatusKit) {
    ShowMessCode(235);
    return;
  }
  const EditStart start(*this, "nakl", zn.n());
  if (!start.taken()) return;
  if (!MayEditPosted(zn.f1())) return;
  zn.setF1(false);
  zn.setF2(false);
  zn.setF3(false);
  zn.setF4(false);
  if (StGBaza().Count() > 0) {
    StGBaza().FreeAll();
    h = -1;
  }
  ButtonStatus(1);
  ZagSheetExit();
  RebuildKits();
  SetCountRealSort();
  ZagRefresh();
}

void TNaklComplect::GetLoadParam() {
  // AddKit looks up both the product and its components in the loaded batches, so a batch left out
  // by this selection cannot go into a kit.
  h = zn.h();
  h2 = -1;
  SelSek = 0;
  Filter = FlagMP = FlagOst = false;
  FlagNul = true;
  FlagMin = globals().MinRow;
  SelPrcName.clear();
}

// Inserts the kit line, then covers each line of the norm from the batches in list order,
// splitting over several when one is too small. It is all or nothing: a shortage undoes the stock
// and the lines and returns false. A repeated kit or a product absent from StGBaza returns false
// before anything changes. Without a saved norm the kit line stands alone and the result is true.
bool TNaklComplect::AddKit(int32_t size, int32_t color, double code, int32_t art2, int32_t art3, double price,
                           double qty) {
  const int32_t group = static_cast<int32_t>(std::llround(code));
  const QString key = KeyOf5Codes(group, size, color, art2, art3);
  for (int i = 0; i < StGBody().Count(); ++i)
    if (sameKit(BodyItem(i)->tl, code, size, color, art2, art3)) return false;
  const TBzElem* product = nullptr;
  for (int i = 0; i < StGBaza().Count() && !product; ++i)
    if (BazaItem(i)->b.model() == code) product = BazaItem(i);
  if (!product) return false;
  Baz kit = product->b;
  // The group equal to the product's code is what makes IsKitLine recognise this line later.
  kit.setTvUID(group);
  kit.setSize_code(size);
  kit.setColor_code(color);
  kit.setArt2(static_cast<uint8_t>(art2));
  kit.setArt3(static_cast<uint8_t>(art3));
  StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01c(kit, qty, price)));
  bool added = true;

  // The lock covers only the reading of the norm, so the shortage message below does not hold it
  // while waiting for the user.
  std::optional<TNormRead> norm;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    norm = NewestSavedNorm(group);
  }
  if (norm) {
    for (const Prihod_2& l : norm->Lines) {
      // Worked case: 2.5 a piece for 4 kits needs 10. Batches of 6 and 8 give a line of 6, leaving
      // need 4, and then a line of 4, leaving 4 in the second batch. Each line takes the price of
      // its own batch.
      double need = l.kol() * qty;
      added = false;
      for (int i = 0; i < StGBaza().Count(); ++i) {
        TBzElem& e = *BazaItem(i);
        if (!serves(e.b, l.nn(), size, color)) continue;
        const double kl = e.b.kl();
        if (kl >= need) {
          // A norm line of zero quantity adds no line, yet it still needs a serving batch to count
          // as covered.
          if (need > 0) {
            Baz b = e.b;
            b.setTvUID(group);
            StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, need, b.z_c(), key)));
            // KolSel records what this call took from the batch, which is what the undo below
            // gives back.
            e.KolSel += need;
            e.b.setKl(kl - need);
          }
          added = true;
          break;
        }
        if (kl > 0) {
          Baz b = e.b;
          b.setTvUID(group);
          StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, kl, b.z_c(), key)));
          e.KolSel += kl;
          need -= kl;
          e.b.setKl(0);
        }
      }
      if (!added) {
        ShowMessage({QStringLiteral("Ошибка ! Недостаточно комплектующих для изготовления продукции."),
                     QString::number(l.nn(), 'g', 15) + QStringLiteral("  ") + l.name().trimmed() +
                         QStringLiteral("  Необходимое количество = ") + FmtKolType(4, 2, QStringLiteral("f"), need),
                     MsgIcon::Error});
        break;
      }
    }
  }
  // In the worked case a failure would return 6 to the first batch. KolSel is cleared on success
  // too; an amount left in it would be given back by the next failed call.
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!added) e.b.setKl(e.b.kl() + e.KolSel);
    e.KolSel = 0;
  }
  if (!added)
    for (int i = StGBody().Count() - 1; i >= 0; --i)
      if (BodyItem(i)->tl.prim() == key) StGBody().AtFree(i);
  StGBody().GridRefresh();
  ZagRefresh();
  return added;
}

void TNaklComplect::DeleteKit(const QString& key) {
  for (int i = StGBody().Count() - 1; i >= 0; --i) {
    const TNkElem& l = *BodyItem(i);
    if (l.tl.prim() != key) continue;
    // The kit line took nothing from stock, so only component quantities return to the batches of
    // the same identity.
    if (!IsKitLine(l.tl)) {
      const GoodsIdentity li = l.Identity();
      for (int n = 0; n < StGBaza().Count(); ++n) {
        TBzElem& e = *BazaItem(n);
        if (SameBzTl(e.Identity(), li)) e.b.setKl(e.b.kl() + l.tl.kol());
      }
    }
    StGBody().AtFree(i);
  }
  StGBody().GridRefresh();
  ZagRefresh();
}

// The kit lines are copied and the body emptied first, since AddKit refuses a kit already present.
// FreeAll returns no stock, unlike DeleteKit, so the batches must no longer be reduced by the old
// lines. Components follow the newest norm, and a kit that AddKit refuses drops out.
void TNaklComplect::RebuildKits() {
  std::vector<Prihod_2> kits;
  for (int i = 0; i < StGBody().Count(); ++i)
    if (IsKitLine(BodyItem(i)->tl)) kits.push_back(BodyItem(i)->tl);
  StGBody().FreeAll();
  for (const Prihod_2& t : kits) AddKit(t.size_code(), t.color_code(), t.nn(), t.art2(), t.art3(), t.czg(), t.sum());
}

void TNaklComplect::MenuDelClick(int row) {
  if (!FEdit || row < 0 || row >= StGBody().Count()) return;
  DeleteKit(BodyItem(row)->tl.prim());
}

// ---- The line grid ----

QString TNaklComplect::StGBodyAsStringKit(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Globals& g = globals();
  const Prihod_2& t = BodyItem(ARow)->tl;
  const bool kit = IsKitLine(t);
  switch (ACol) {
    case 0: return QStringLiteral("%1").arg(ARow + 1, 3);
    case 1:
      // The code is padded to five digits: 42 shows as 00042 before the name.
      return g.UseCode ? QStringLiteral("%1 ").arg(std::llround(t.nn()), 5, 10, QLatin1Char('0')) + TovNameOfTl(t)
                       : TovNameOfTl(t);
    // Kits keep their quantity in sum, components in kol. Three kits at 120.50 show 361.50 in
    // column 4.
    case 2: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), kit ? t.sum() : t.kol());
    case 3: return kit ? FmtNumN(12, g.DigCen, t.czg()) : QString();
    case 4: return kit ? FmtNumN(12, 2, t.sum() * t.czg()) : QString();
    default: return QString();
  }
}

QColor TNaklComplect::StGBodyAsColorKit(int ARow) const {
  if (ARow >= 0 && ARow < StGBody().Count() && IsKitLine(BodyItem(ARow)->tl)) return QColor(255, 0, 0);
  return QColor();
}

bool TNaklComplect::StGBodyTestEdit(int ACol, int ARow) const {
  return FEdit && (ACol == 2 || ACol == 3) && ARow >= 0 && ARow < StGBody().Count() && IsKitLine(BodyItem(ARow)->tl);
}

bool TNaklComplect::StGBodyInGrid(int ACol, int ARow, const QString& text) {
  if (!StGBodyTestEdit(ACol, ARow)) return false;
  const Globals& g = globals();
  QString s = text.trimmed();
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  double v = 0;
  int32_t err = 0;
  StrToFloatCalc(s, v, ACol == 2 ? g.DigitsKol : g.DigCen, err);
  if (err != 0) {
    BeepError();
    return false;
  }
  // A copy, because DeleteKit frees the row and the old values are needed afterwards.
  const Prihod_2 t = BodyItem(ARow)->tl;
  if (ACol == 3) {
    BodyItem(ARow)->tl.setCzg(v);
    StGBody().GridRefresh();
    ZagRefresh();
    return true;
  }
  // A new quantity means new reservations, so the kit is removed and added again. Going from 2 to
  // 5 when the components suffice for 3 fails, and the second AddKit puts the 2 back. Zero or less
  // just deletes the kit.
  DeleteKit(t.prim());
  if (v > 0 && !AddKit(t.size_code(), t.color_code(), t.nn(), t.art2(), t.art3(), t.czg(), v))
    AddKit(t.size_code(), t.color_code(), t.nn(), t.art2(), t.art3(), t.czg(), t.sum());
  return true;
}

// ---- Print ----

void TNaklComplect::Print() {
  const Globals& g = globals();
  TGroupPrint rules;
  const QString org = OrgOrFirmName(zn.org_code() + 1);
  if (g.FlagTime) {
    rules.firm << WorkFirmLine(org, zn.f1(), zn.f2(), zn.s_time(), zn.oper());
    if (zn.LastTime() > 0) {
      QString prov;
      DocProvStateText(zn.LastWork(), prov);
      rules.firm << QStringLiteral("* ") + QString::number(zn.LastOper()) + QStringLiteral(" * ") +
                        WorkDateTime(zn.LastTime()) + QStringLiteral(" * ") + prov;
    }
  } else {
    rules.firm << org;
  }
  rules.isHead = [](const Prihod_2& t) { return IsKitLine(t); };
  // The head's quantity must come from sum, as its kol is 0.
  rules.headKol = [](const Prihod_2& t) { return t.sum(); };
  rules.name = [](const Prihod_2& t) { return TovNameOfTl(t); };
  std::vector<Prihod_2> lines;
  for (int i = 0; i < StGBody().Count(); ++i) lines.push_back(BodyItem(i)->tl);
  PrintLines = GroupInvoiceText(rules, zn, lines, Expanded);
  NaklPrint(*this).ShowView(PrintLines);
}

void TNaklComplect::PrintBlank() {
  TNaklPrint& p = NaklPrint(*this);
  print::CurBlankKind() = kBlankNkl;
  PrintFN = QStringLiteral("cnaklad-") + Name() + QStringLiteral(".txt");
  p.MemoBlank.clear();
  std::vector<print::TBlankRec> forms;
  try {
    forms = print::LoadBlankEntries(kBlankNkl);
  } catch (const std::exception&) {
    // an unreadable register lists no forms
  }
  // With no valid form chosen nothing is produced, but onBlank is still called so that the
  // listener learns of it.
  if (p.BlankIndex < 0 || p.BlankIndex >= static_cast<int>(forms.size())) {
    p.FDocType = 0;
    if (p.onBlank) p.onBlank();
    return;
  }
  p.FSourceBlank = forms[static_cast<size_t>(p.BlankIndex)].BRec.FName;
  const QString out = p.BlankOutPath();
  {
    BlankScope scope;
    BlankBeginNkl(zn, &p.ListItems);
    // Only the kits, their quantity in the quantity field.
    for (int i = 0; i < StGBody().Count(); ++i) {
      // A copy, so moving sum into kol for the form leaves the invoice line as it was.
      Prihod_2 t = BodyItem(i)->tl;
      if (!IsKitLine(t)) continue;
      t.setKol(t.sum());
      BlankAddTl(t);
    }
    RunBlank(p.FSourceBlank, out, p.FDocType);
  }
  // Type 1 output is neither measured nor loaded. For the others a file over the limit gives the
  // message and leaves MemoBlank empty.
  if (p.FDocType != 1 && QFileInfo(out).size() > p.MemoLimitBytes) {
    ShowMessCode(236);
  } else if (p.FDocType != 1) {
    QFile f(out);
    if (f.open(QIODevice::ReadOnly)) p.MemoBlank = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  }
  if (p.onBlank) p.onBlank();
}

}  // namespace lmw
