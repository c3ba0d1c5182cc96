/*
 * Adds up turnovers per client and prints them by client group, and also starts the money
 * journal's sheet. TKlients::Work zeroes the table and lets the storage run WorkFile and then
 * Print. WorkFile adds documents and money into Table by client code and sets sh; Print needs both
 * and writes the text to the temporary directory. The period comes from the shared report
 * conditions in both reports, and TObVdAc::Work passes it straight to RunVedom without a table of
 * its own.
 */
#include "reports/settlements/cards/Klients.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyOutputs.h"
#include "model/journals/OperList.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "shell/Kurs.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// The headers of a document file, for the progress of its pass.
template <class Head>
qint64 docCount(const QString& path) {
  // A file that does not open counts as 0, and the callers then skip the percentage instead of
  // dividing by zero.
  TypedFile<Head> f(path);
  if (!f.tryOpen()) return 0;
  const qint64 n = f.count();
  f.close();
  return n;
}

}  // namespace

const char* const TKlients::Captions[8][2] = {
    {"Приход", "кол-во"}, {"Приход", "зак.сумма"}, {"Приход", "учет.сумма"}, {"Приход", "деньги"},
    {"Расход", "кол-во"}, {"Расход", "зак.сумма"}, {"Расход", "розн.сумма"}, {"Расход", "деньги"}};

// The table is zeroed on each run, so a second run does not add to the first. Both end codes have
// a row, which makes 3000 - 1000 + 1 = 2001.
bool TKlients::Work() {
  Table.assign(size_t(kLast - kFirst + 1), std::array<double, 8>{});
  return settlementStorage().RunOnStoreFiles([this] {
    WorkFile();
    Print();
  });
}

void TKlients::WorkFile() {
  ProgressGuard hide{progress};
  const TParamRec& p = ParamRec();
  sh = p.h;
  RepCopySwitch copy;
  copy.UseCopy();
  // Held to the end of the method, so the documents and the money are read under one lock.
  FlatStoreLocker lock(FlatLockRead);
  // Day b is the first one counted and day e the first one left out; the packed form lets both be
  // compared as plain integers.
  const int32_t b = DMYToPackDate(p.db, p.mb, p.gb), e = DMYToPackDate(p.de, p.me, p.ge);
  const bool r31 = shell::CurrentOperDopRight(31);
  const FileTable& ft = fileTable();
  // The index is not checked here, so kod must have passed inRange: 1000 goes to row 0 and 3000 to
  // row 2000. The cell is rounded after each addition.
  auto add = [this](int32_t kod, int col, double v) {
    double& x = Table[size_t(kod - kFirst)][size_t(col)];
    x = StoreReal48(x + v);
  };
  auto inRange = [](int32_t kod) { return kod >= kFirst && kod <= kLast; };
  // Receipts, then sales invoices.
  {
    const qint64 count = docCount<Prihod_1>(ft.pz_a.path);
    qint64 i = 0;
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto ls) {
      // Receipts take the first quarter of the bar: document 200 of 400 shows 25 * 200 / 400 = 12.
      // The counter moves before the filters, so skipped documents advance it too.
      if (progress && count > 0) progress(1, int(25 * i / count));
      ++i;
      const int32_t kod = z.k_p();
      // An sh of -1 takes any account. The header is tested before ls(), so the lines of a dropped
      // document are not requested.
      if (z.n() < 1 || !z.f1() || !z.f2() || !inRange(kod) || !(sh == -1 || z.h() == sh)) return;
      const int32_t d = DMYToPackDate(z.d(), z.m(), z.g());
      if (d < b || d >= e) return;
      // For roubles the line is multiplied by the document's own rate: 3 pieces at 2 with a rate
      // of 30 give 180. For currency the factor is 1.
      const double rate = RGValRub == 0 ? z.kurs() : 1.0;
      for (const Prihod_2& t : ls()) {
        add(kod, PTK, t.kol());
        // Without right 31 the purchase column simply stays 0.
        if (r31) add(kod, PTZ, t.kol() * t.cz() * rate);
        add(kod, PTR, t.kol() * t.cen() * rate);
      }
    });
  }
  {
    const qint64 count = docCount<Naklad_1>(ft.nz_a.path);
    qint64 i = 0;
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto ls) {
      if (progress && count > 0) progress(2, 25 + int(25 * i / count));
      ++i;
      const int32_t kod = z.kod();
      if (z.n() < 1 || !z.f1() || !z.f2() || !inRange(kod) || !(sh == -1 || z.h() == sh)) return;
      const int32_t d = DMYToPackDate(z.d(), z.m(), z.g());
      if (d < b || d >= e) return;
      const double rate = RGValRub == 0 ? z.kurs() : 1.0;
      for (const Prihod_2& t : ls()) {
        add(kod, RTK, t.kol());
        if (r31) add(kod, RTZ, t.kol() * t.cz() * rate);
        add(kod, RTR, t.kol() * t.czg() * rate);
      }
    });
  }
  if (progress) progress(3, 50);
  // In currency the money is divided by today's rate, whatever its date's.
  const double today = RGValRub == 1 ? shell::GetKursToday() : 1.0;
  // At a rate of 90 an amount of 9000 becomes 100; with a rate of 0 it stays 9000 rather than
  // being divided.
  auto money = [&](double v) { return RGValRub == 1 && today != 0 ? v / today : v; };
  TypedFile<TAccountRec> m(ft.balans);
  m.open();
  const qint64 n = m.count();
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& r : m.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (r.n() < 0) continue;
      const int32_t d = DMYToPackDate(r.d(), r.m(), r.g());
      if (d < b || d >= e) continue;
      // One operation can fill two rows. With sh at -1, a payment from client 1200 to client 1300
      // goes to money in for 1200 and to money out for 1300; with an account chosen, the other
      // side must be that account.
      if (inRange(r.KodI()) && (sh == -1 || r.KodP() == sh)) add(r.KodI(), PD, money(r.Sum()));
      if (inRange(r.KodP()) && (sh == -1 || r.KodI() == sh)) add(r.KodP(), RD, money(r.Sum()));
    }
  m.close();
}

// Scans the whole table once for each group from 101 to 200. A client whose group lies outside
// that range gets no row and is not in the grand total either, since the total grows only with
// printed rows.
void TKlients::Print() {
  PrintFN = QStringLiteral("oborot-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  TKlientDir& dir = KlientDir();
  QStringList& out = MemoPrint;
  out.clear();
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Обороты с клиентами по учетному счету ") + dir.NameKS(sh) + QStringLiteral(" /") +
             QString::number(sh) + QLatin1Char('/');
  out << QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) +
             QLatin1Char('.');
  out << (RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях")) << QString();
  QString h1 = QStringLiteral("Клиент         ").leftJustified(30), h2(30, QLatin1Char(' '));
  for (int c = 0; c < 8; ++c)
    if (Chosen[size_t(c)]) {
      h1 += QString::fromUtf8(Captions[c][0]).leftJustified(11);
      h2 += QString::fromUtf8(Captions[c][1]).leftJustified(11);
    }
  out << h1 << h2 << QString();
  auto columns = [&](const std::array<double, 8>& v) {
    QString l;
    for (int c = 0; c < 8; ++c) {
      if (!Chosen[size_t(c)]) continue;
      const bool qty = c == PTK || c == RTK;
      l += QString::number(v[size_t(c)], 'f', qty ? KolDigits2(v[size_t(c)]) : 2).rightJustified(11);
    }
    return l;
  };
  std::array<double, 8> all{};
  for (int32_t g = 101; g <= 200; ++g) {
    // Runs from 75 at group 101 to 75 + 99 / 4 = 99 at group 200.
    if (progress) progress(4, 75 + (g - 101) / 4);
    std::array<double, 8> sub{};
    for (int32_t kod = kFirst; kod <= kLast; ++kod) {
      const std::array<double, 8>& v = Table[size_t(kod - kFirst)];
      bool any = false;
      for (int c = 0; c < 8; ++c) any = any || (Chosen[size_t(c)] && v[size_t(c)] != 0);
      // Only chosen columns make a client worth printing, and the group is looked up only after
      // that test passes.
      if (!any || dir.GrupKl(kod) != g) continue;
      out << QStringLiteral("    ") + dir.NameKS(kod).leftJustified(25, QLatin1Char(' '), true) + QLatin1Char(' ') +
                 columns(v);
      for (int c = 0; c < 8; ++c) {
        // Unchosen columns are added up too; columns() leaves them out when it prints.
        sub[size_t(c)] = StoreReal48(sub[size_t(c)] + v[size_t(c)]);
        all[size_t(c)] = StoreReal48(all[size_t(c)] + v[size_t(c)]);
      }
    }
    // The subtotal needs a chosen column above zero, so a group whose sums are 0 or negative
    // prints its client rows without one.
    bool positive = false;
    for (int c = 0; c < 8; ++c) positive = positive || (Chosen[size_t(c)] && sub[size_t(c)] > 0);
    if (positive)
      out << QString()
          << QStringLiteral("  Итого: ") + dir.NameKS(g).leftJustified(20, QLatin1Char(' '), true) + QLatin1Char(' ') +
                 columns(sub)
          << QString();
  }
  out << QString() << QStringLiteral("  Всего") + QString(23, QLatin1Char(' ')) + columns(all) << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

bool TObVdAc::Work() {
  // The right is asked about only while FlagVideoS is set, and before the storage is approached.
  if (globals().FlagVideoS && !operList().IsDopRight(76, true)) return false;
  return settlementStorage().RunOnStoreFiles([this] {
    PrintFN = QStringLiteral("oth-") + ComponentName + QStringLiteral(".txt");
    const TParamRec& p = ParamRec();
    money::TMoneyJournal j;
    j.StGListSetData();
    money::RunVedom(j, EncodeDateSafe(p.db, p.mb, p.gb), EncodeDateSafe(p.de, p.me, p.ge), PrintFN);
  });
}

}  // namespace lmw::reports
