/*
 * Drives a twelve-column goods list: it sets up a new document's header, takes what is typed into
 * the rows and turns them back into cell text. InitVideoParam and RedNew both run the base class's
 * work first and header07 after it. InBzGrid writes the selection fields of a TBzElem, and
 * StGBazaAsString07 reads the same fields, so the two must agree on column numbers and row
 * indexes.
 */
#include "docs/transfers/VNkl07.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "shell/Kurs.h"

namespace lmw {

// One width per column, in the column order of Headings and of the cases in StGBazaAsString07; a
// column added to one has to be added to all three.
const int TVNkl07::kWidths[12] = {35, 130, 55, 55, 55, 25, 55, 55, 25, 55, 55, 100};

QStringList TVNkl07::Headings(int row) {
  if (row == 0)
    return {QString(),
            QStringLiteral("Наименование"),
            QStringLiteral("Количество"),
            QStringLiteral("Зак.цена"),
            QStringLiteral("Цена"),
            QStringLiteral("Сек."),
            QStringLiteral("Количество"),
            QStringLiteral("Цена"),
            QStringLiteral("Нов."),
            QStringLiteral("Дата"),
            QStringLiteral("Дата"),
            QStringLiteral("Поставщик")};
  // The second line of each heading: column 2 reads "Количество" over "остаток", column 6
  // "Количество" over "выбранно".
  return {QString(),
          QString(),
          QStringLiteral("остаток"),
          QStringLiteral("остатка"),
          QStringLiteral("остатка"),
          QString(),
          QStringLiteral("выбранно"),
          QString(),
          QStringLiteral("сек."),
          QStringLiteral("прих."),
          QStringLiteral("реал."),
          QString()};
}

// A new wholesale document always goes from account 0 to account 1.
void TVNkl07::header07() {
  const Globals& g = globals();
  zv.setHi(0);
  zv.setHp(1);
  zv.setProv(0);
  double kurs = 1.0;
  // A CurKurs of exactly 1 gives way to the day's rate; with FlagUseVal off the rate stays 1.
  if (g.FlagUseVal) kurs = g.CurKurs == 1 ? shell::GetKursToday() : g.CurKurs;
  zv.setKurs(kurs);
}

void TVNkl07::InitVideoParam() {
  TVNkl::InitVideoParam();
  header07();
  ProvCodes.clear();
  SetFind = {1};
  // The same three columns that InBzGrid has branches for.
  SetEdit = {6, 7, 8};
  PrintRC = true;
  CodeCen = 0;
  StatusPanel0.clear();
}

void TVNkl07::RedNew() {
  TVNkl::RedNew();
  header07();
  GrK = 1;
  if (klientSource()) {
    const int32_t gr = klientSource()->GrupKl(zv.hp());
    // A group outside 1 to 7 falls back to 1, so 9 gives 1, as does having no client source.
    GrK = gr >= 1 && gr <= 7 ? gr : 1;
  }
  ZagRefresh();
}

void TVNkl07::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  // Rows with a model of 200 or less are shown but take no entry.
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  if (ACol == 6) {
    const double old = e.KolSel;
    double v = 0;
    if (typedQuantity(text, e, false, v)) e.KolSel = v;
    // With stock 5 and 2 chosen before, typing 8 gives 5 - 8 < 0: the message appears and the 2
    // comes back.
    if (GetKolControl() && e.b.kl() - e.KolSel < 0) {
      entry::PastStock(e.KolSel, e.b.kl(), old);
      e.KolSel = old;
    }
    e.KeySel = e.KolSel != 0;
    // Each quantity entry sets price and section anew, replacing what was typed in columns 7 and 8
    // earlier.
    if (e.KeySel) {
      e.CenSel = Checks.SNac ? SetSNac(e.b) : defaultPrice(e);
      e.SekSel = e.b.sek();
    } else {
      e.CenSel = 0;
      e.SekSel = 0;
    }
    if (e.KolSel != 0 && e.b.mip() > 0 && e.Box1Sel == 0 && e.Box2Sel == 0 && e.Box3Sel == 0) {
      // Boxes are filled in only while none is chosen. Quantity 24 with mip 10 gives q = 2.4 and
      // nb = 2, and the first kind with at least 2.4 boxes gets the 2; a q of 0.5 rounds to 0 and
      // chooses nothing.
      const double q = e.KolSel / e.b.mip();
      const auto nb = static_cast<int32_t>(std::nearbyint(q));  // a half to the even neighbour
      int32_t* sel[] = {&e.Box1Sel, &e.Box2Sel, &e.Box3Sel};
      const int32_t all[] = {e.Box1All, e.Box2All, e.Box3All};
      for (int k = 0; k < 3; ++k)
        if (all[k] >= q && nb != 0) {
          *sel[k] = nb;
          break;
        }
    }
  } else if (ACol == 7) {
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) e.CenSel = v;
  } else if (ACol == 8) {
    uint8_t v = 0;
    if (entry::Section(text, QStringLiteral("Секция"), v)) e.SekSel = v;
  }
  // Set again for every column, because a row with boxes but no quantity must stay marked too.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

QString TVNkl07::StGBazaAsString07(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  const auto price = [&](double v) { return FmtNumN(12, g.DigCen, v); };
  const auto qty = [&](double v) {
    // Only the shown figure is divided: 24 with mip 12 shows as 2, while the stored quantity stays
    // 24.
    if (Checks.MP == 1 && e.b.mip() > 0) v = v / e.b.mip();
    return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), v);
  };
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1:
      // The code is cut to a whole number and padded to five digits, so 37 becomes "00037 ".
      return g.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 5, 10, QLatin1Char('0')) +
                             e.b.name()
                       : e.b.name();
    case 2: return g.VideoKolShP ? qty(e.b.kl()) + qty(e.KolShP) : qty(e.b.kl());
    case 3: return price(e.b.z_c());
    case 4: {
      const int c = CodeCen;
      if (c >= 11 && c <= 14) return FmtNumN(12, 2, PriceByCodeCen(e));
      if ((c >= 1 && c <= 7) || (c >= 101 && c <= 107)) return price(PriceByCodeCen(e));
      return price(e.b.p_c());
    }
    case 5: return QStringLiteral("%1").arg(e.b.sek(), 4);
    case 6: return e.KolSel != 0 ? qty(e.KolSel) : QString();
    case 7: return e.CenSel != 0 ? price(e.CenSel) : QString();
    // Tested by quantity and not by section, so that a chosen section 0 is still shown.
    case 8: return e.KolSel != 0 ? QStringLiteral("%1").arg(e.SekSel, 4) : QString();
    case 9: return PackDateToStr(e.b.dt_pr(), true);
    case 10: return DateToShortStr(e.b.dat_real());
    case 11: return NameKl(e.b.ps(), false);
    default: return QString();
  }
}

int TVNkl07::StGBazaSelectCell07(int cur, int want) const {
  if (!globals().UseSek) {
    // Column 5 is jumped over in the direction of travel: from 6 to 4, from 4 to 6.
    if (want == 5) return cur > 4 ? 4 : 6;
    if (want == 8) return -1;
  }
  return want;
}

}  // namespace lmw
