/*
 * Builds the movement card of one goods item. Work hands repStorage a file walk and a database
 * walk; both take the run's conditions, fetch an opening balance and feed document lines to shared
 * helpers. A helper moves the opening for a document dated before the period and inserts a card
 * line for one inside it. Print and VideoGrid then each add up the running balance from bk and
 * StGRep, so the opening must be final and the lines in order before either runs.
 */
#include "reports/stock/moves/RepMove.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "reports/framework/RepStorage.h"
#include "store/records/RecordsClient.h"
#include "db/QueryWalk.h"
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

// A template because receipts, sales, transfers and production have separate header types that
// share n, f1 and f2.
template <class Head>
bool repMovePosted(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

QString nameOf(int32_t code) {
  const KlientSource* ks = klientSource();
  return ks ? ks->NameKS(code) : QString();
}

QString repMovePad(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }

}  // namespace

TRepMove::TRepMove() = default;
TRepMove::~TRepMove() = default;

QString TRepMove::Kol10(double q) { return QString::asprintf("%10.*f", int(KolDigits2(q)), q); }

// Choices 0 to 2 are single prices, 3 to 9 become snac(1) to snac(7), and 10 to 16 become snac2(1)
// to snac2(7). Choice 12, for example, reads snac2(3). An index outside 0 to 16 gives 0, and so
// does choice 1 while purchase_ is off.
double TRepMove::CenSel(const Prihod_2& zt) const {
  const int i = CenIndex;
  if (i == 0) return zt.cen();
  if (i == 1) return purchase_ ? zt.cz() : 0;
  if (i == 2) return zt.czg();
  if (i >= 3 && i <= 9) return zt.snac(i - 2);
  if (i >= 10 && i <= 16) return zt.snac2(i - 9);
  return 0;
}

void TRepMove::AddLine(TKart k) {
  const bool real = CBoxRealDatSort;
  auto key = [real](const TKart& x) { return real ? x.DtReal : x.Dt; };
  // The search relies on the lines being sorted by this same key, so CBoxRealDatSort must not
  // change during a run. With keys 1, 3, 3, 5 a new 3 goes in at index 3, which leaves lines of
  // one date in the order the walks delivered them.
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), k,
                             [&](const TKart& a, const TKart& b) { return key(a) < key(b); });
  StGRep.insert(at, std::move(k));
}

// Copies the run's settings into members that the walks and Print read, so it has to come before
// the opening is fetched and before a line is tested or priced.
void TRepMove::takeConditions(bool sqlMode) {
  const TParamRec& p = ParamRec();
  begin_ = EncodeDateSafe(p.db, p.mb, p.gb);
  end_ = EncodeDateSafe(p.de, p.me, p.ge);
  SelSh = p.h;
  SelKl = p.k;
  ignore_ = CBoxDat;
  SelSek = -1;
  // Blank text leaves SelSek at -1, the value for no section filter. " 12 " gives 12, while "2a"
  // or a number too large for int fails to convert, and the text is then cleared along with the
  // filter.
  if (!SekText.trimmed().isEmpty()) {
    bool ok = false;
    const int v = SekText.trimmed().toInt(&ok);
    if (ok)
      SelSek = v;
    else
      SekText.clear();  // a section that is no number means all sections
  }
  SelSize = !sqlMode && SizesOn ? SizeCode : 0;
  purchase_ = shell::CurrentOperDopRight(31);
}

// Looks at sek() alone, which suits documents with one section per line. Transfer lines also have
// a receiving section, so walkTransfer does its own tests instead.
bool TRepMove::lineMatches(const Prihod_2& t, bool sizes) const {
  if (t.nn() != Model) return false;
  if (SelSek != -1 && t.sek() != SelSek) return false;
  return !sizes || SelSize == 0 || t.size_code() == SelSize;
}

void TRepMove::Work() {
  StGRep.clear();
  Start = fromQDateTime(sys::clock().now());
  // With no item chosen nothing is walked, but the conditions are still taken because Print puts
  // the account, client and section in the heading. Zeroing the openings keeps balances of an
  // earlier run off the empty card.
  if (Model > 0) {
    repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  } else {
    repStorage().RunTwin([&] { takeConditions(false); }, [&] { takeConditions(true); });
    bk = 0;
    bk_box1 = bk_box2 = bk_box3 = 0;
  }
  Print();
  VideoGrid();
}

// The caller must already have matched item, section, client and account; here only the date
// decides. The end date itself is outside the period: for 1 March to 1 April, a receipt of 28
// February raises the opening, one of 31 March becomes a line and one of 1 April is dropped. With
// CBoxDat on, before() is false and any date makes a line.
void TRepMove::walkReceipt(int32_t n, uint8_t d, uint8_t m, uint8_t g, TDateTime sTime, int32_t h, int32_t kp,
                           const Prihod_2& t) {
  const TDateTime dt = EncodeDateSafe(d, m, g);
  if (before(dt)) {
    bk = R48(bk + t.kol());
    bk_box1 += t.box1(), bk_box2 += t.box2(), bk_box3 += t.box3();
  } else if (inPeriod(dt)) {
    AddLine(TKart::CreateNew(d, m, g, sTime, n, 1, h, kp, t.kol(), 0, t, 1, CenSel(t)));
  }
}

// The mirror of walkReceipt: the quantity lowers the opening or goes to the expense side.
// LoadItDoc later finds sales by document kind 2.
void TRepMove::walkSale(int32_t n, uint8_t d, uint8_t m, uint8_t g, TDateTime sTime, int32_t h, int32_t kod,
                        const QString& pl, const Prihod_2& t) {
  const TDateTime dt = EncodeDateSafe(d, m, g);
  if (before(dt)) {
    bk = R48(bk - t.kol());
    bk_box1 -= t.box1(), bk_box2 -= t.box2(), bk_box3 -= t.box3();
  } else if (inPeriod(dt)) {
    TKart k = TKart::CreateNew(d, m, g, sTime, n, 2, kod, h, 0, t.kol(), t, 2, CenSel(t));
    // The one-off buyer's name is typed on the invoice.
    if (kod == 1001) k.np = pl.left(25);
    AddLine(std::move(k));
  }
}

// Books a transfer as seen from the chosen account and section, which may give an expense, a
// receipt or both. With account 5 and section 2 chosen, a move inside account 5 from section 2 to
// section 3 gives just the expense; with no section chosen it gives both, and they cancel in the
// balance. The database walk passes false for sizes and containers.
void TRepMove::walkTransfer(int32_t n, uint8_t d, uint8_t m, uint8_t g, TDateTime sTime, int32_t hi, int32_t hp,
                            const Prihod_2& t, bool sizes, bool containers) {
  if (t.nn() != Model) return;
  if (sizes && SelSize != 0 && t.size_code() != SelSize) return;
  const bool all = SelSh == -1;
  const bool fromSek = SelSek == -1 || t.sek() == SelSek;
  const bool toSek = SelSek == -1 || t.sek_n() == SelSek;
  if (!(SelSek == -1 || (t.sek() == SelSek && (hi == SelSh || all)) || (t.sek_n() == SelSek && (hp == SelSh || all))))
    return;
  const TDateTime dt = EncodeDateSafe(d, m, g);
  if (before(dt)) {
    // Over all accounts a transfer takes out as much as it brings in, so the opening needs no
    // change.
    if (all) return;
    if (hi == SelSh && fromSek) {
      bk = R48(bk - t.kol());
      if (containers) bk_box1 -= t.box1(), bk_box2 -= t.box2(), bk_box3 -= t.box3();
    }
    if (hp == SelSh && toSek) {
      bk = R48(bk + t.kol());
      if (containers) bk_box1 += t.box1(), bk_box2 += t.box2(), bk_box3 += t.box3();
    }
  } else if (inPeriod(dt)) {
    // The expense goes in before the receipt, and AddLine keeps that order for equal dates.
    if ((hi == SelSh && fromSek) || all) AddLine(TKart::CreateNew(d, m, g, sTime, n, 3, hp, hi, 0, t.kol(), t, 2, CenSel(t)));
    if ((hp == SelSh && toSek) || all) AddLine(TKart::CreateNew(d, m, g, sTime, n, 3, hp, hi, t.kol(), 0, t, 1, CenSel(t)));
  }
}

void TRepMove::WorkFile() {
  // The copy switch and the read lock are locals, so they cover the openings, the walks and
  // LoadItDoc alike, and are released in reverse order even when a walk throws.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  takeConditions(false);
  const double model = Model;
  // The fetched balances are only a starting point, which the walks correct by documents dated
  // before the period: 100 with an earlier receipt of 20 and an earlier sale of 5 ends as 115.
  // With CBoxDat on nothing counts as earlier and they stay as fetched.
  bk = GetInitKol(-1, SelSek, SelSh, model, SelSize);
  bk_box1 = GetInitBox1(-1, SelSek, SelSh, model);
  bk_box2 = GetInitBox2(-1, SelSek, SelSh, model);
  bk_box3 = GetInitBox3(-1, SelSek, SelSh, model);
  const FileTable& ft = fileTable();
  const KlCondOnce passKl = KlCondOnce::group(SelKl);  // a client's documents come many times
  if (progress) progress(1, 0);
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (!repMovePosted(z) || !(z.h() == SelSh || SelSh == -1) || !passKl(z.k_p())) return;
    for (const Prihod_2& t : lines())
      if (lineMatches(t, true)) walkReceipt(z.n(), z.d(), z.m(), z.g(), z.s_time(), z.h(), z.k_p(), t);
  });
  // The receipts-only option also leaves out transfers and production, even where they bring goods
  // in.
  if (!CBoxPrOnly) {
    if (progress) progress(2, 0);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      if (!repMovePosted(z) || !(z.h() == SelSh || SelSh == -1) || !passKl(z.kod())) return;
      for (const Prihod_2& t : lines())
        if (lineMatches(t, true)) walkSale(z.n(), z.d(), z.m(), z.g(), z.s_time(), z.h(), z.kod(), z.pl(), t);
    });
    if (SelKl == -1) {
      if (progress) progress(3, 0);
      forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& z, auto lines) {
        if (!repMovePosted(z) || !(z.hi() == SelSh || z.hp() == SelSh || SelSh == -1)) return;
        // CBoxRePr drops transfers that change no balance: those within one account and, when all
        // accounts are taken, every transfer.
        if (CBoxRePr && (z.hi() == z.hp() || SelSh == -1)) return;
        for (const Prihod_2& t : lines()) walkTransfer(z.n(), z.d(), z.m(), z.g(), z.s_time(), z.hi(), z.hp(), t, true, true);
      });
      if (progress) progress(4, 0);
      forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& z, auto lines) {
        if (!repMovePosted(z) || !(z.hi() == SelSh || z.hp() == SelSh || SelSh == -1)) return;
        const TDateTime dt = EncodeDateSafe(z.d(), z.m(), z.g());
        if (z.hi() == SelSh || SelSh == -1)
          for (const Prihod_2& t : lines()) {
            if (!lineMatches(t, true)) continue;
            if (before(dt)) {
              bk = R48(bk - t.kol());
              bk_box1 -= t.box1(), bk_box2 -= t.box2(), bk_box3 -= t.box3();
            } else if (inPeriod(dt)) {
              AddLine(TKart::CreateNew(z.d(), z.m(), z.g(), z.s_time(), z.n(), 8, z.hp(), z.hi(), 0, t.kol(), t, 2,
                                       CenSel(t)));
            }
          }
        // The header holds the one line that goes into account hp, apart from the lines() taken
        // out of hi. If the item matches in both places, the document gives an expense line and
        // then a receipt line.
        const Prihod_2 tl = z.tl();
        if ((z.hp() == SelSh || SelSh == -1) && lineMatches(tl, true)) {
          if (before(dt))
            bk = R48(bk + tl.kol());
          else if (inPeriod(dt))
            AddLine(TKart::CreateNew(z.d(), z.m(), z.g(), z.s_time(), z.n(), 8, z.hp(), z.hi(), tl.kol(), 0, tl, 1,
                                     CenSel(tl)));
        }
      });
    }
  }
  // Has to follow the walks, since the numbers are attached to lines already in StGRep. If reading
  // fails halfway, those added so far stay.
  if (CBoxItDoc) {
    try {
      LoadItDoc();
    } catch (...) {
      // The archive numbers are extra: the card prints without them.
    }
  }
}

void TRepMove::WorkSQL() {
  takeConditions(true);
  // The opening covers all sizes, in step with takeConditions(true), which switches the size
  // filter off.
  bk = GetInitKol(-1, SelSek, SelSh, Model, 0);
  bk_box1 = bk_box2 = bk_box3 = 0;
  const int32_t nn = TruncInt32(Model);
  // For a code from 101 to 1000 the query gets -1 and passKl alone picks the rows. SelKl 150 is
  // thus sent as -1, while 1001 is sent unchanged and passKl is applied on top.
  const int32_t kl = SelKl >= 101 && SelKl <= 1000 ? -1 : SelKl;
  const KlCondOnce passKl = KlCondOnce::group(SelKl);  // a client's documents come many times
  // The database rows carry no container counts: the openings stay 0.
  auto noBoxes = [](Prihod_2 t) {
    t.setBox1(0), t.setBox2(0), t.setBox3(0);
    return t;
  };
  if (progress) progress(1, 10);
  // Each row is decoded twice, once as the document header and once as a line. walkReceipt doesn't
  // test the account, so that match rests on SelSh being passed to the query.
  forEachRow(DataModReports().SelectRepPrhForMoveNoBuf(nn, SelSh, kl, SelSek, {}), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (!passKl(z.k_p())) return;
    const Prihod_2 t = noBoxes(TDmDocs::FieldsToRecTlDadez(q));
    if (lineMatches(t, false)) walkReceipt(z.n(), z.d(), z.m(), z.g(), z.s_time(), z.h(), z.k_p(), t);
  });
  if (!CBoxPrOnly) {
    if (progress) progress(2, 20);
    forEachRow(DataModReports().SelectRepNklForMoveNoBuf(nn, SelSh, kl, SelSek, {}), nullptr, [&](const fb::Query& q) {
      const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
      if (!passKl(z.kod())) return;
      const Prihod_2 t = noBoxes(TDmDocs::FieldsToRecTlDadez(q));
      if (lineMatches(t, false)) walkSale(z.n(), z.d(), z.m(), z.g(), z.s_time(), z.h(), z.kod(), z.pl(), t);
    });
    if (SelKl == -1) {
      if (progress) progress(3, 50);
      forEachRow(DataModReports().SelectRepVnkForMoveNoBuf(nn, SelSh, SelSek, {}), nullptr, [&](const fb::Query& q) {
        const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
        if (CBoxRePr && (z.hi() == z.hp() || SelSh == -1)) return;
        walkTransfer(z.n(), z.d(), z.m(), z.g(), z.s_time(), z.hi(), z.hp(), noBoxes(TDmDocs::FieldsToRecTlDadez(q)),
                     false, false);
      });
    }
  }
  if (CBoxItDoc) {
    try {
      // The archive is read from flat files, so this step takes the store lock, which the database
      // walks above don't. An exception from taking it is swallowed as well.
      FlatStoreLocker lock(FlatLockRead);
      LoadItDoc();
    } catch (...) {
      // The archive numbers are extra: the card prints without them.
    }
  }
}

// An archive document belongs to a sale line if number and date agree and it contains the item.
// Several may fit one line: 15 and 18 give "15;18;", cut at 250 characters.
void TRepMove::LoadItDoc() {
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_it.path, ft.nt_it.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() <= 0) return;
    const TDateTime dt = EncodeDateSafe(z.d(), z.m(), z.g());
    bool has = false, looked = false;
    for (TKart& k : StGRep) {
      if (k.DocT != 2 || k.n != z.n() || k.Dt != dt) continue;
      // The archive lines are read only once a card line matches the header, and at most once per
      // document, because has keeps the answer for further card lines.
      if (!looked) {
        looked = true;
        for (const Prihod_2& t : lines())
          if (t.nn() == Model) {
            has = true;
            break;
          }
      }
      if (has) k.StItDoc = (k.StItDoc + QString::number(z.dop_sf_n()) + QLatin1Char(';')).left(250);
    }
  });
}

void TRepMove::writeAndLoad(const QStringList& lines) {
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, lines);
  MemoPrint = lines;
}

void TRepMove::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("kart-") + ComponentName + QStringLiteral(".txt");
  const bool boxes = globals().VideoBox;
  // Each optional column is counted with its border: 14 + 1, 17 + 1, 8 + 1 and 8 + 1. With price
  // and group on, w is 18 and the frame 121 characters long. The head, the rows and the container
  // rows must add the same columns in the same order.
  const int w = (CBoxDatR ? 15 : 0) + (CBoxRealDat ? 18 : 0) + (CBoxCen ? 9 : 0) + (CBoxGrT ? 9 : 0);
  const QString frame = QLatin1Char('+') + QString(103 + w - 2, QLatin1Char('-')) + QLatin1Char('+');
  // Pack mode divides for display only: 30 with BzMip 12 shows as 2.5 while the sums stay
  // undivided. A BzMip of 0 falls back to 1, which avoids dividing by zero.
  const double f = CBoxMP && BzMip != 0 ? BzMip : 1;
  auto q = [&](double v) { return Kol10(v / f); };
  const QString first = DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb));
  const QString last = DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
  const QString bw(w, QLatin1Char(' '));
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Карточка перемещений ") + QString::asprintf("%5d ", TruncInt32(Model)) + ModelName;
  out << QStringLiteral(" по учетному счету ") + nameOf(SelSh) + QStringLiteral(" /") + QString::number(SelSh) +
             QLatin1Char('/') + QStringLiteral(" по клиенту ") + nameOf(SelKl) + QStringLiteral(" /") +
             QString::number(SelKl) + QLatin1Char('/') + QStringLiteral(" с ") + first + QStringLiteral(" по ") + last +
             QLatin1Char('.');
  if (CBoxPrOnly) out << QStringLiteral(" только приходы ");
  if (SelSek != -1) out << QStringLiteral(" только секция ") + QString::number(SelSek);
  if (SizesOn) out << QStringLiteral(" размер ") + SizeText;
  if (CBoxMP)
    out << QStringLiteral(" количество в МП (упаковках) 1 МП = ") +
               QString::asprintf("%.*f", int(KolDigits2(BzMip)), BzMip);
  out << QString();
  QString head = QStringLiteral("|Номер |  Дата  |        Получил         |        Сдал            |  Приход   |  Расход   |  Остаток  |");
  if (CBoxDatR) head += QStringLiteral("  Дата реализ.|");
  if (CBoxRealDat) head += QStringLiteral("   Дата и время  |");
  if (CBoxCen) head += QStringLiteral("  Цена  |");
  if (CBoxGrT) head += QStringLiteral(" Тов.гр.|");
  out << frame << head << frame;
  // The 49 places span both party columns and the border between them (24 + 1 + 24), and the 24
  // blanks span the receipt and expense columns, so the opening lands under the balance.
  out << QLatin1Char('|') + QString(7, QLatin1Char(' ')) + first + QLatin1Char('|') +
             QStringLiteral("Остаток на начало периода ").rightJustified(49) + QLatin1Char('|') +
             QString(24, QLatin1Char(' ')) + q(bk) + bw + QStringLiteral(" |");
  auto box3 = [](int32_t a, int32_t b, int32_t c) {
    return QString::number(a).rightJustified(4) + QString::number(b).rightJustified(3) +
           QString::number(c).rightJustified(3);
  };
  if (boxes)
    out << QLatin1Char('|') + QString(14, QLatin1Char(' ')) + QLatin1Char('|') + QStringLiteral(" тара ").rightJustified(49) +
               QLatin1Char('|') + QString(24, QLatin1Char(' ')) + box3(bk_box1, bk_box2, bk_box3) + bw +
               QStringLiteral(" |");
  out << frame;
  // From bk 100, a receipt of 20 and a sale of 5 show balances of 120 and 115. tin and tout hold
  // the period's turnover without the opening.
  long double run = bk, tin = 0, tout = 0;
  int32_t b1 = bk_box1, b2 = bk_box2, b3 = bk_box3;
  const QString b10(10, QLatin1Char(' '));
  for (const TKart& k : StGRep) {
    run += static_cast<long double>(k.pk) - k.rk;
    tin += k.pk;
    tout += k.rk;
    QString s = QLatin1Char('|') + QString::number(k.n).rightJustified(6) + QLatin1Char('|') + DateToShortStr(k.Dt) +
                QLatin1Char('|') + repMovePad(k.np, 17) + QLatin1Char(' ') + QString::number(k.pkd).rightJustified(5) +
                QLatin1Char(' ') + QLatin1Char('|') + repMovePad(k.ni, 17) + QLatin1Char(' ') +
                QString::number(k.ikd).rightJustified(5);
    if (k.pk != 0)
      s += QStringLiteral(" |") + q(k.pk) + QStringLiteral(" |") + b10;
    else if (k.rk != 0)
      s += QStringLiteral(" |") + b10 + QStringLiteral(" |") + q(k.rk);
    else
      s += QStringLiteral(" |") + b10 + QStringLiteral(" |") + b10;
    s += QStringLiteral(" |") + q(static_cast<double>(run)) + QStringLiteral(" |");
    if (CBoxDatR) s += k.art.rightJustified(14) + QLatin1Char('|');
    if (CBoxRealDat) s += FormatDateTimeSettings(QStringLiteral("dd.MM.yy HH:mm:ss"), k.DtReal, TFormatSettings()) + QLatin1Char('|');
    if (CBoxCen) s += QString::asprintf("%8.*f", int(globals().DigCen), k.Cen) + QLatin1Char('|');
    if (CBoxGrT) s += QString::number(k.gr_code).rightJustified(8) + QLatin1Char('|');
    // Printed to the right of the last border, so it is counted neither in w nor in the head.
    if (CBoxItDoc) s += QLatin1Char('=') + k.StItDoc + QLatin1Char('=');
    out << s;
    if (boxes) {
      QString c = QLatin1Char('|') + QString(6, QLatin1Char(' ')) + QLatin1Char('|') + QString(8, QLatin1Char(' ')) +
                  QLatin1Char('|') + QString(24, QLatin1Char(' ')) + QLatin1Char('|') +
                  QStringLiteral(" |").rightJustified(25);
      // Col, not the quantity, decides the side: 1 adds to the container balance and 2 subtracts.
      // The balance is updated before it is printed.
      if (k.Col == 1) {
        c += box3(k.box1, k.box2, k.box3) + QStringLiteral(" |") + b10 + QStringLiteral(" |");
        b1 += k.box1, b2 += k.box2, b3 += k.box3;
      } else if (k.Col == 2) {
        c += b10 + QStringLiteral(" |") + box3(k.box1, k.box2, k.box3) + QStringLiteral(" |");
        b1 -= k.box1, b2 -= k.box2, b3 -= k.box3;
      } else {
        c += b10 + QStringLiteral(" |") + b10 + QStringLiteral(" |");
      }
      c += box3(b1, b2, b3) + QStringLiteral(" |");
      if (CBoxDatR) c += QString(14, QLatin1Char(' ')) + QLatin1Char('|');
      if (CBoxRealDat) c += QString(17, QLatin1Char(' ')) + QLatin1Char('|');
      if (CBoxCen) c += QString(8, QLatin1Char(' ')) + QLatin1Char('|');
      if (CBoxGrT) c += QString(8, QLatin1Char(' ')) + QLatin1Char('|');
      out << c;
    }
  }
  out << frame;
  out << QLatin1Char('|') + QString(7, QLatin1Char(' ')) + last + QLatin1Char('|') +
             QStringLiteral("Обороты за период и остаток на конец периода ").rightJustified(49) + QLatin1Char('|') +
             q(static_cast<double>(tin)) + QStringLiteral(" |") + q(static_cast<double>(tout)) + QLatin1Char(' ') +
             QLatin1Char('|') + q(static_cast<double>(run)) + bw + QStringLiteral(" |");
  if (boxes)
    out << QLatin1Char('|') + QString(15, QLatin1Char(' ')) + QLatin1Char('|') + QStringLiteral("тара ").rightJustified(49) +
               QLatin1Char('|') + b10 + QStringLiteral(" |") + b10 + QLatin1Char(' ') + QLatin1Char('|') +
               box3(b1, b2, b3) + bw + QStringLiteral(" |");
  out << frame << QString() << QString();
  writeAndLoad(out);
}

void TRepMove::VideoGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  std::vector<std::pair<QString, int>> cols = {{"Номер", 40},  {"Дата", 50},   {"Получил", 150}, {"Сдал", 150},
                                               {"Приход", 70}, {"Расход", 70}, {"Остаток", 70}};
  // The row loop fills the optional cells from index 7 with c++, so its order must match the order
  // here. The group code and the archive numbers have no grid column.
  if (CBoxDatR) cols.push_back({QStringLiteral("Дата реализации"), 50});
  if (CBoxRealDat) cols.push_back({QStringLiteral(" Дата и время"), 100});
  if (CBoxCen) cols.push_back({QStringLiteral(" Цена"), 70});
  // resize takes the rows first, whereas cell takes the column first. Row 0 is the heading, so
  // line i goes to row i + 1.
  StGrid.resize(n + 1, int(cols.size()));
  StGrid.fixedRows = n > 0 ? 1 : 0;
  for (int c = 0; c < int(cols.size()); ++c) {
    StGrid.cell(c, 0) = cols[size_t(c)].first;
    StGrid.widthsPx.push_back(cols[size_t(c)].second);
  }
  const double f = CBoxMP && BzMip != 0 ? BzMip : 1;
  auto q = [&](double v) { return FmtKolZero(10, KolDigits2(v / f), QStringLiteral("- "), v / f); };
  auto party = [](const QString& name, int32_t code) {
    return (name + QStringLiteral(" [")).left(27) + QString::number(code) + QLatin1Char(']');
  };
  long double run = bk;
  for (int i = 0; i < n; ++i) {
    const TKart& k = StGRep[size_t(i)];
    const int r = i + 1;
    run += static_cast<long double>(k.pk) - k.rk;
    StGrid.cell(0, r) = QString::asprintf("%5d/%1d", k.n, k.DocT);
    StGrid.cell(1, r) = DateToShortStr(k.Dt);
    StGrid.cell(2, r) = party(k.np, k.pkd);
    StGrid.cell(3, r) = party(k.ni, k.ikd);
    StGrid.cell(4, r) = q(k.pk);
    StGrid.cell(5, r) = q(k.rk);
    StGrid.cell(6, r) = q(static_cast<double>(run));
    int c = 7;
    if (CBoxDatR) StGrid.cell(c++, r) = k.art;
    if (CBoxRealDat)
      StGrid.cell(c++, r) = FormatDateTimeSettings(QStringLiteral("dd.MM.yy HH:mm:ss"), k.DtReal, TFormatSettings());
    if (CBoxCen) StGrid.cell(c++, r) = FmtKolZero(9, globals().DigCen, QStringLiteral("- "), k.Cen);
  }
}

// Reads back the "number/kind" text that VideoGrid writes in column 0. The results are set only
// after both parts convert, and the heading cell, having no slash, gives 0, 0.
void TRepMove::DocOfCell(const QString& cell, int& DocType, int& DocNom) {
  DocType = DocNom = 0;
  const int slash = int(cell.indexOf(QLatin1Char('/')));
  if (slash < 0) return;
  bool ok1 = false, ok2 = false;
  const int nom = cell.left(slash).trimmed().toInt(&ok1);
  const int kind = cell.mid(slash + 1, 10).trimmed().toInt(&ok2);
  if (!ok1 || !ok2) return;
  DocType = kind;
  DocNom = nom;
}

}  // namespace lmw::reports
