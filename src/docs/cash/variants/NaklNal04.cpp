/*
 * Sets up a new invoice header from scratch and lets goods be entered either in packs or in
 * pieces. Both columns end in one quantity, KolSel, held in pieces; the packs are computed back
 * from it for display. Which column was typed in also decides the default price, since only pack
 * entry follows CodeCen. Each accepted quantity passes the stock and sign checks before the row's
 * selection and price are set, and the price can then be changed by hand.
 */
#include "docs/cash/variants/NaklNal04.h"

#include <QDate>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "model/goods/BzElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
bool naklNal04DopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }
bool fractional(double v) { return std::fabs(v - std::trunc(v)) > 1e-9; }
bool extraPriceCode(int c) { return (c >= 1 && c <= 7) || (c >= 101 && c <= 107); }
}  // namespace

TNaklNal04::TNaklNal04(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNaklNal(componentName, baza, body) {}

// The base set-up is not called, so whatever the header and lists need must be set here.
void TNaklNal04::InitVideoParam() {
  const Globals& g = globals();
  const QDateTime now = sys::clock().now();
  const QDate today = now.date();
  // Resets the header first, so nothing of a previous invoice survives in fields not assigned
  // below.
  zn = Naklad_1();
  zn.setN(LastNom());
  zn.setD(static_cast<uint8_t>(today.day()));
  zn.setM(static_cast<uint8_t>(today.month()));
  // The year is kept in two digits: 2024 becomes 24, 1999 becomes 99.
  zn.setG(static_cast<uint8_t>(today.year() >= 2000 ? today.year() - 2000 : today.year() - 1900));
  zn.setKod(g.DefKodPl);
  zn.setH(static_cast<int16_t>(g.DefShSkl));
  zn.setPl(QStringLiteral(" "));
  zn.setFnal(true);
  zn.setKurs(1);
  zn.setOper(static_cast<uint8_t>(g.CurOperCode));
  zn.setLastOper(g.CurOperCode);
  const TDateTime t = fromQDateTime(now);
  zn.setS_time(t);
  zn.setLastTime(t);
  zn.setPtime(std::trunc(t));
  zn.setDatR(std::trunc(t));
  zn.setICar1(-1);
  zn.setICar2(-1);
  // The document types that have a code, the first one chosen.
  ProvCodes.clear();
  const TGrupNameList& types = namedLists().ProvNames;
  // The code is the slot's 1-based position, not its Nom(). With slots 1 and 3 filled the list is
  // {1, 3} and the invoice starts with type 1; with none filled prov keeps its initial value.
  for (int i = 1; i <= 200; ++i)
    if (types[static_cast<size_t>(i - 1)].Nom() >= 1) ProvCodes.push_back(static_cast<uint8_t>(i));
  if (!ProvCodes.empty()) zn.setProv(ProvCodes.front());
  // The "(нет)" entry makes the list never empty, so front() below is valid and a new invoice
  // starts with car code 0.
  CarItems = {{0, QStringLiteral("(нет)")}};
  for (const TGrupName& e : namedLists().CarNames)
    if (e.Nom() > 0) CarItems.emplace_back(e.Kod(), e.Name());
  zn.setCar_code(static_cast<uint8_t>(CarItems.front().first));
  // This set-up fills no storekeeper list.
  NabItems.clear();
  PrintFN = QStringLiteral("naklad-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  // The price column is editable only with right 32, or for everyone when FlagVideoS is off.
  SetEdit = naklNal04DopRight(32) ? std::vector<int>{6, 7, 8} : std::vector<int>{6, 7};
  CodeCen = 0;
}

// The prices chosen by CodeCen are returned without the invoice's discount; only the p_c()
// fallback is reduced by it. An unknown code takes the fallback too.
double TNaklNal04::defaultPrice(const TBzElem& e, bool byCode) const {
  const int c = CodeCen;
  if (byCode) {
    if (extraPriceCode(c)) return e.DopCen(c);
    switch (c) {
      case 11: return e.b.opt();
      case 12: return e.b.opt2();
      case 13: return e.b.opt3();
      case 14: return e.b.opt4();
      default: break;
    }
  }
  return e.b.p_c() * (1 - zn.proc() / 100);
}

void TNaklNal04::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  double v = 0;
  if (ACol == 6 || ACol == 7) {
    const double old = e.KolSel;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      if (ACol == 6) {
        // A missing pack size becomes 1, so that a pack counts as one piece and the packs column
        // can divide by it. With 12 in a pack, typing 3 stores 36.
        if (e.b.mip() == 0) e.b.setMip(1);
        v *= e.b.mip();
      }
      e.KolSel = v;
      // Under stock control a quantity above kl() is reported and the previous one put back; the
      // steps below then work on that previous value.
      if (GetKolControl() && e.b.kl() - e.KolSel < 0) {
        entry::PastStock(e.KolSel, e.b.kl(), old);
        e.KolSel = old;
      }
      if (e.KolSel < 0 && !Checks.Return) {
        entry::Refuse(QStringLiteral("Количество"), QStringLiteral("меньше нуля только при возврате"));
        e.KolSel = old;
      }
      e.KeySel = e.KolSel != 0;
      // The price is set anew on every quantity entry, so one typed in column 8 lasts only until
      // the quantity is entered again. Zero quantity clears it.
      e.CenSel = e.KeySel ? defaultPrice(e, ACol == 6) : 0;
      e.CenSel = RoundDig(g.DigCen, e.CenSel);
      if (g.FlagUseFastOpt && e.KeySel) e.b.setSn(e.KolSel >= e.b.kl() ? 100 : 0);
      // These checks only warn and the quantity stays. With 12 in a pack, 30 pieces make 2.5 packs
      // and bring up message 241.
      if (g.BlockDK) {
        if (fractional(e.KolSel)) {
          BeepError();
          ShowMessCode(240);
        }
        if (e.b.mip() > 0 && fractional(e.KolSel / e.b.mip())) {
          BeepError();
          ShowMessCode(241);
        }
      }
    }
  } else if (ACol == 8) {
    // The price, as in every sales invoice, only with the right to change it.
    if (!shell::MayDo(shell::Deed::ChangePrice)) {
      entry::Refuse(QStringLiteral("Цена"), QStringLiteral("оператору не разрешено изменять цены"));
      return;
    }
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) e.CenSel = v;
  }
  // Widens the earlier test, which looked at quantity alone for the price, so that a row with only
  // containers counts as selected too.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

QString TNaklNal04::StGBazaAsString04(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  // What remains after this row's selection: 10 in stock with 3 selected shows 7, in pieces and in
  // packs.
  const double free = e.b.kl() - e.KolSel;
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1:
      return g.UseCode
                 ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 6, 10, QLatin1Char('0')) +
                       e.b.name()
                 : e.b.name();
    case 2: return FmtKolZero(4, 2, QStringLiteral("- "), e.b.mip());
    case 3: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), free);
    case 4: return KolToStrBoxSl(free, e.b.mip());
    // Shows the list price before the discount, so it can differ from the price in column 8.
    // Prices chosen by code have two decimals, p_c() has DigCen.
    case 5: {
      const int c = CodeCen;
      if (extraPriceCode(c)) return FmtNumN(12, 2, e.DopCen(c));
      if (c >= 11 && c <= 14) return FmtNumN(12, 2, defaultPrice(e, true));
      return FmtNumN(12, g.DigCen, e.b.p_c());
    }
    case 6:
      // A pack size of zero or less would make the division below meaningless, so the cell stays
      // blank.
      if (e.KolSel == 0 || e.b.mip() <= 0) return QString();
      return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), e.KolSel / e.b.mip());
    case 7: return e.KolSel == 0 ? QString() : FmtKolType(12, g.DigitsKol, QStringLiteral("f"), e.KolSel);
    case 8: return e.CenSel == 0 ? QString() : FmtNumN(12, g.DigCen, e.CenSel);
    case 9: return e.InfoString();
    default: return QString();
  }
}

int TNaklNal04::PlusKeyColumn04(int col) {
  if (col == 1) return 6;
  if (col == 6 || col == 7) return 1;
  return -1;
}

}  // namespace lmw
