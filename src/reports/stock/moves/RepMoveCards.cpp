/*
 * Makes three text cards on top of the movement card: orders, reservations, and the spread of one
 * item over the accounts. The first two share a run that walks the sale documents, moves a carried
 * opening for earlier ones, adds a line for those in the period and prints from both. The third
 * reads stock records instead of documents, sums them by account and prints from its arrays. Each
 * run does its reading under the store lock, releases it, and then formats the text and passes it
 * to writeAndLoad.
 */
#include "reports/stock/moves/RepMoveCards.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// Without a client source the name is empty and the card still prints with the bare account
// number.
QString repMoveCardsNameOf(int32_t code) {
  const KlientSource* ks = klientSource();
  return ks ? ks->NameKS(code) : QString();
}

// Width 10, two decimals only for a fractional value.
QString val10(double q) { return QString::asprintf("%10.*f", q == std::trunc(q) ? 0 : 2, q); }

QString boxes3(int32_t a, int32_t b, int32_t c) {
  return QString::number(a).rightJustified(4) + QString::number(b).rightJustified(3) + QString::number(c).rightJustified(3);
}

QString frameOf(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }

}  // namespace

// ComponentName becomes part of the print file's name, so an order card goes to
// kart_z-FormRepMoveZ.txt.
TRepMoveZR::TRepMoveZR(Kind k) : kind(k) {
  ComponentName = k == Orders ? QStringLiteral("FormRepMoveZ") : QStringLiteral("FormRepMoveR");
}

void TRepMoveZR::Work() {
  StGRep.clear();
  const TParamRec& p = ParamRec();
  // This run doesn't call takeConditions, so the flag that CenSel needs is set here. Period and
  // account stay in locals, which is why printCard gets the account as an argument.
  purchase_ = shell::CurrentOperDopRight(31);
  const int32_t account = p.h;
  {
    // The enclosing block ends the lock and the copy switch before printCard runs, so the store
    // isn't held while the text is made.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    const int32_t b = DMYToPackDate(p.db, p.mb, p.gb), e = DMYToPackDate(p.de, p.me, p.ge);
    const bool ignore = CBoxDat;
    // Quantities are carried as negative numbers, because the lines count as expense, and
    // printCard turns the sign round. An order of 4 before the period gives -4 here and prints as
    // 4; one of 3 inside it brings the printed total to 7.
    Carried = 0;
    CarBox1 = CarBox2 = CarBox3 = 0;
    if (kind == Reservation) {
      // The card carries reservations as expense: starting from minus the
      // stored reserve, its printed total is that reserve plus the
      // reservations made since.
      Carried = -GetInitRKol(-1, -1, account, Model);
      CarBox1 = GetInitRBox1(-1, -1, account, Model);
      CarBox2 = GetInitRBox2(-1, -1, account, Model);
      CarBox3 = GetInitRBox3(-1, -1, account, Model);
    }
    if (progress) progress(1, 0);
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& z, auto lines) {
      // Unlike the movement card, this walk doesn't ask for f1. On top of f2 an order needs f4 and
      // a reservation needs f3, so a document with both flags can appear on both cards.
      if (z.n() <= 0 || !z.f2()) return;
      if (kind == Orders ? !z.f4() : !z.f3()) return;
      if (!(z.h() == account || account == -1)) return;
      const int32_t pd = DMYToPackDate(z.d(), z.m(), z.g());
      for (const Prihod_2& t : lines()) {
        if (t.nn() != Model) continue;
        // The start day belongs to the period and the end day doesn't, so a document dated e or
        // later is left out. With ignore set nothing goes to the opening and each matching line is
        // put on the card.
        if (pd < b && !ignore) {
          Carried = R48(Carried - t.kol());
          CarBox1 -= t.box1(), CarBox2 -= t.box2(), CarBox3 -= t.box3();
        } else if ((b <= pd && pd < e) || ignore) {
          AddLine(TKart::CreateNew(z.d(), z.m(), z.g(), z.s_time(), z.n(), 2, z.kod(), z.h(), 0, t.kol(), t, 2, CenSel(t)));
        }
      }
    });
  }
  printCard(account);
}

void TRepMoveZR::printCard(int32_t account) {
  const TParamRec& p = ParamRec();
  const bool orders = kind == Orders;
  PrintFN = (orders ? QStringLiteral("kart_z-") : QStringLiteral("kart_r-")) + ComponentName + QStringLiteral(".txt");
  // Orders follow the program-wide setting, reservations the card's own option. It is settled once
  // because the width, the head and the rows must agree on it.
  const bool dateCol = orders ? globals().VideoDate : CBoxDatR;
  const bool boxes = globals().VideoBox;
  const int w = dateCol ? 15 : 0;
  // One less than the movement card's 103, as the document number has 5 places here instead of 6.
  // With the date column the frame is 117.
  const QString frame = frameOf(102 + w), bw(w, QLatin1Char(' ')), b10(10, QLatin1Char(' '));
  const QString first = DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb));
  const QString last = DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
  const double fz = CBoxMP && BzMip != 0 ? BzMip : 1;
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << (orders ? QStringLiteral(" Карточка заказов товара ") : QStringLiteral(" Карточка резервирования товара ")) +
             ModelName;
  out << QStringLiteral(" по учетному счету ") + repMoveCardsNameOf(account) + QStringLiteral(" /") + QString::number(account) +
             QLatin1Char('/') + QStringLiteral(" с ") + first + QStringLiteral(" по ") + last + QLatin1Char('.');
  out << QString();
  QString head = QStringLiteral("|Номер|  Дата  |        Получил         |        Сдал            |  Приход   |  Расход   |  Всего    |");
  if (dateCol) head += QStringLiteral("  Дата реализ.|");
  out << frame << head << frame;
  long double car = Carried, tin = 0, tout = 0;
  int32_t c1 = CarBox1, c2 = CarBox2, c3 = CarBox3;
  out << QLatin1Char('|') + QString(6, QLatin1Char(' ')) + first + QLatin1Char('|') +
             QStringLiteral("Всего на начало периода ").rightJustified(49) + QLatin1Char('|') +
             QString(24, QLatin1Char(' ')) + val10(-static_cast<double>(car) / fz) + bw + QStringLiteral(" |");
  if (boxes)
    out << QLatin1Char('|') + QString(14, QLatin1Char(' ')) + QLatin1Char('|') + QStringLiteral(" тара ").rightJustified(49) +
               QLatin1Char('|') + QString(24, QLatin1Char(' ')) + boxes3(c1, c2, c3) + bw + QStringLiteral(" |");
  out << frame;
  // Cuts or pads the name to 17 characters and sets one blank before it. With a blank, a code of 4
  // places and a closing blank, the column is 24 wide.
  auto party = [](const QString& name) { return name.leftJustified(17, QLatin1Char(' '), true).rightJustified(18); };
  for (const TKart& k : StGRep) {
    // A row is divided by the pack size of its own line, whereas the opening and closing balances
    // use BzMip. A size of 0 means no division.
    const double f = CBoxMP && k.mip != 0 ? k.mip : 1;
    // car falls with each expense line and is printed negated: from -10, a reservation of 3 gives
    // -13 and shows as 13.
    car += static_cast<long double>(k.pk) - k.rk;
    tin += k.pk;
    tout += k.rk;
    QString s = QLatin1Char('|') + QString::number(k.n).rightJustified(5) + QLatin1Char('|') + DateToShortStr(k.Dt) +
                QLatin1Char('|') + party(k.np) + QLatin1Char(' ') + QString::number(k.pkd).rightJustified(4) +
                QLatin1Char(' ') + QLatin1Char('|') + party(k.ni) + QLatin1Char(' ') +
                QString::number(k.ikd).rightJustified(4);
    if (k.pk != 0)
      s += QStringLiteral(" |") + val10(k.pk / f) + QStringLiteral(" |") + b10;
    else if (k.rk != 0)
      s += QStringLiteral(" |") + b10 + QStringLiteral(" |") + val10(k.rk / f);
    else
      s += QStringLiteral(" |") + b10 + QStringLiteral(" |") + b10;
    s += QStringLiteral(" |") + val10(-static_cast<double>(car) / f) + QStringLiteral(" |");
    if (dateCol) s += k.art.rightJustified(14) + QLatin1Char('|');
    out << s;
    if (boxes) {
      QString c = QLatin1Char('|') + QString(5, QLatin1Char(' ')) + QLatin1Char('|') + QString(8, QLatin1Char(' ')) +
                  QLatin1Char('|') + QString(24, QLatin1Char(' ')) + QLatin1Char('|') +
                  QStringLiteral(" |").rightJustified(25);
      if (k.Col == 1) {
        c += boxes3(k.box1, k.box2, k.box3) + QStringLiteral(" |") + b10 + QStringLiteral(" |");
        c1 += k.box1, c2 += k.box2, c3 += k.box3;
      } else if (k.Col == 2) {
        c += b10 + QStringLiteral(" |") + boxes3(k.box1, k.box2, k.box3) + QStringLiteral(" |");
        c1 -= k.box1, c2 -= k.box2, c3 -= k.box3;
      } else {
        c += b10 + QStringLiteral(" |") + b10 + QStringLiteral(" |");
      }
      c += boxes3(c1, c2, c3) + QStringLiteral(" |");
      if (dateCol) c += QString(14, QLatin1Char(' ')) + QLatin1Char('|');
      out << c;
    }
  }
  out << frame;
  // The closing balance is car as the row loop left it, so with no lines it repeats the opening.
  out << QLatin1Char('|') + QString(6, QLatin1Char(' ')) + last + QLatin1Char('|') +
             QStringLiteral("Всего за период и на конец периода ").rightJustified(49) + QLatin1Char('|') +
             val10(static_cast<double>(tin)) + QStringLiteral(" |") + val10(static_cast<double>(tout)) +
             QLatin1Char(' ') + QLatin1Char('|') + val10(-static_cast<double>(car) / fz) + bw + QStringLiteral(" |");
  if (boxes)
    out << QLatin1Char('|') + QString(14, QLatin1Char(' ')) + QLatin1Char('|') + QStringLiteral("тара ").rightJustified(49) +
               QLatin1Char('|') + b10 + QStringLiteral(" |") + b10 + QLatin1Char(' ') + QLatin1Char('|') +
               boxes3(c1, c2, c3) + bw + QStringLiteral(" |");
  out << frame << QString() << QString();
  writeAndLoad(out);
}

TRepDistrib::TRepDistrib() { ComponentName = QStringLiteral("FormRepDistrib"); }

void TRepDistrib::Work() {
  Kol.fill(0), SumZ.fill(0), SumU.fill(0), SumD.fill(0);
  // Account numbers index the sum arrays directly, so the arrays must reach index 100, and
  // accounts above the limit are left out.
  const int ks = std::min(globals().KSMax, 100);
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    if (progress) progress(1, 0);
    forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int a, const Kcc& r) {
      if (b.model() != Model) return false;
      if (a > ks) return false;
      const long double q = r.kol();
      // The second real of a stock record is the account's discount in
      // hundredths of a percent.
      const long double d = r.cen();
      Kol[size_t(a)] = R48(Kol[size_t(a)] + q);
      SumZ[size_t(a)] = R48(SumZ[size_t(a)] + q * b.z_c());
      SumU[size_t(a)] = R48(SumU[size_t(a)] + q * b.p_c());
      // With 10 pieces, a p_c of 50 and d = 1250, d / 100 is 12.5 percent, which leaves 87.5
      // percent of 500 and adds 437.5.
      SumD[size_t(a)] = R48(SumD[size_t(a)] + q * b.p_c() * (100 - d / 100) / 100);
      return true;
    });
  }
  PrintFN = QStringLiteral("keep-") + ComponentName + QStringLiteral(".txt");
  const bool proc = globals().FlagProc;
  const QString frame = frameOf(proc ? 76 : 65);
  auto num = [](int wd, double v) { return FloatToStrGrouped(wd, v == std::trunc(v) ? 0 : 2, v); };
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Карточка распределения товара ") + ModelName << QString();
  out << frame;
  out << QStringLiteral("             Учетный счет") + QStringLiteral("          Кол-во  Зак.сумма Учет.сумма") +
             (proc ? QStringLiteral(" С уч.скид.") : QString());
  out << frame;
  long double tk = 0, tz = 0, tu = 0, td = 0;
  for (int a = 0; a <= ks; ++a) {
    const size_t i = size_t(a);
    // An account whose quantity comes to 0 is skipped together with its sums, so the totals below
    // are those of the printed rows, not of the whole arrays.
    if (Kol[i] == 0) continue;
    QString s = QString::number(a).rightJustified(3) + QLatin1Char(' ') +
                repMoveCardsNameOf(a).leftJustified(25, QLatin1Char(' '), true) + QLatin1Char(' ') + num(11, Kol[i]) +
                num(11, SumZ[i]) + num(11, SumU[i]);
    if (proc) s += num(11, SumD[i]);
    out << s;
    tk += Kol[i], tz += SumZ[i], tu += SumU[i], td += SumD[i];
  }
  out << frame;
  // The 41 places cover number, name and quantity (3 + 1 + 25 + 1 + 11), which puts the total
  // under the quantity column.
  QString tot = num(41, R48(tk)) + num(11, R48(tz)) + num(11, R48(tu));
  if (proc) tot += num(11, R48(td));
  out << tot << frame << QString();
  writeAndLoad(out);
}

}  // namespace lmw::reports
