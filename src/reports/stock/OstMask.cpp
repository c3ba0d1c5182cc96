/*
 * Groups the stock of an account by pieces of text found in goods names. TRepOstMask::Work merges
 * cards of equal code and price, labels each row with a mask, and sorts by that label so that a
 * change of mask between neighbours can trigger a subtotal. TRepOstPattern::Work first stores the
 * pattern list, then makes one row per pattern line and lets add put each stocked batch into the
 * first pattern that fits. In both reports the order of the list decides where a name goes when
 * several texts match.
 */
#include "reports/stock/OstMask.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "reports/stock/StockNowText.h"
#include "reports/framework/FlatIndex.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/QueryWalk.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// The absolute value is tested, so a negative stock counts as stock too and takes part in both
// reports.
bool nonZero(double q) { return std::fabs(q) > 1e-12; }

// A card's code and price as one key, each compared as reals are by ==.
struct CodePriceKey {
  uint64_t model = 0, price = 0;
  bool operator==(const CodePriceKey&) const = default;
};
struct CodePriceHash {
  // The code is spread before the price is mixed in, so the two parts are not interchangeable in
  // the hash.
  size_t operator()(const CodePriceKey& k) const { return spreadBits(spreadBits(k.model) ^ k.price); }
};

}  // namespace

// Only the first 255 characters are used, and a closing separator is added so that the last part
// is cut like the others. "ab;;c" gives "AB", "" and "C"; "a; b" gives "A" and " B", whose leading
// space has to be in the goods name as well. An empty text gives one empty mask.
QStringList TRepOstMask::MaskList(const QString& text) {
  QStringList l;
  QString t = text.left(255);
  if (!t.endsWith(QLatin1Char(';'))) t += QLatin1Char(';');
  while (!(t.trimmed().isEmpty() && !t.contains(QLatin1Char(';')))) {
    const int i = t.indexOf(QLatin1Char(';'));
    if (i < 0) break;
    l << t.left(i).toUpper();
    t = t.mid(i + 1);
  }
  return l;
}

QString TRepOstMask::FindMask(const QString& name) const {
  const QString n = name.toUpper();
  // Empty masks are skipped because any name contains an empty text. The first hit wins: with
  // "ЧАЙ" listed before "ЧАЙ ЗЕЛ" the second never gets a row. A name that fits no mask returns an
  // empty text, which forms a group of its own.
  for (const QString& m : ListMask)
    if (!m.isEmpty() && n.contains(m)) return m;
  return {};
}

// Orders by mask first, which keeps each group together for the subtotals, and by name within it.
// An empty mask ranks lowest, so the unmatched goods are printed first.
bool TRepOstMask::StGRepCompXE(const TBzElem& a, const TBzElem& b) {
  const QByteArray pa = cp::toCp1251(a.More().Prim), pb = cp::toCp1251(b.More().Prim);
  if (pa != pb) return pa > pb;
  return cp::toCp1251(a.b.name()) > cp::toCp1251(b.b.name());
}

void TRepOstMask::Work() {
  ListMask = MaskList(EdMask);
  StGRep.clear();
  rowsLooked_ = 0;
  // The row of each code and price, so that a card merges into its row
  // without a walk over every row listed before it.
  FlatIndex<CodePriceKey, uint32_t, CodePriceHash> rowOf;
  {
    // The lock and the progress window last for this block only; sorting and printing work on the
    // rows in memory.
    FlatStoreLocker lock(FlatLockRead);
    ScopedVideo shown(video);
    TypedFile<Baz> baza(fileTable().baza.path);
    KccFile kcc = KccFile::live();
    baza.open();
    kcc.open();
    const qint64 n = baza.count();
    for (qint64 from = 1; from < n; from += 1024) {
      const std::vector<Baz> cards = baza.readMany(from, std::min<qint64>(1024, n - from));
      for (size_t k = 0; k < cards.size(); ++k) {
        const qint64 i = from + qint64(k);
        if (progress && i % 1024 == 0) progress(int(std::lround(double(i) * 100 / double(n + 1))));
        const Baz& b = cards[k];
        const double q = kcc.GetKccKol(Sh, b.uk());
        if (!nonZero(q)) continue;
        // A code or price that is no number equals no row: such a card is its own.
        const double model = b.model(), price = b.p_c();
        if (model == model && price == price) {
          // The index stored is the position the new row is about to take, so a fresh key must be
          // followed by exactly one push_back. An index is kept rather than a pointer because the
          // vector moves its rows as it grows.
          const auto [at, fresh] = rowOf.emplace({realKeyBits(model), realKeyBits(price)}, uint32_t(StGRep.size()));
          if (!fresh) {
            ++rowsLooked_;
            // Only the quantity is added; name and mask stay those of the first card. Stocks of 3
            // and 4 for one code at 120.00 become a row of 7, while the same code at 125.00 gets
            // its own row.
            StGRep[*at].KolSel += q;
            continue;
          }
        }
        TBzElem r = TBzElem::Create01(b, 0, 0, 0);
        r.KolSel = q;
        r.EditMore().Prim = FindMask(b.name());
        StGRep.push_back(std::move(r));
      }
    }
    baza.close();
    kcc.close();
  }
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const TBzElem& x, const TBzElem& y) { return StGRepCompXE(y, x); });

  const Globals& g = globals();
  auto kol = [&](double v) { return FmtKolZero(12, g.DigitsKol, QStringLiteral("- "), v); };
  auto cen = [&](double v) { return FmtKolZero(12, g.DigCen, QStringLiteral("- "), v); };
  PrintFN = QStringLiteral("ost_msk-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString()
      << QStringLiteral(" Остатки товаров по маске наименования ") + DateToShortStr(fromQDate(sys::clock().today()))
      << QString();
  QString ks;
  KSSetToStr(Sh, Set100{}, ks);
  out << ks << QString();
  out << QStringLiteral("Маска ").rightJustified(11) + QStringLiteral("Наименование          ").rightJustified(51) +
             QStringLiteral("Кол-во").rightJustified(12) + QStringLiteral("Цена").rightJustified(12);
  double gk = 0, gs = 0, tk = 0, ts = 0;
  // Closes the running group and zeroes its sums for the next one; the grand totals tk and ts are
  // left alone.
  auto group = [&] {
    out << QString() << QStringLiteral(" Итого по группе : ").rightJustified(62) + kol(gk) + cen(gs)
        << QStringLiteral("-----------");
    gk = gs = 0;
  };
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TBzElem& r = StGRep[i];
    // Subtotals are printed when the next mask begins, hence the check for the first row, which
    // has no group before it.
    if (i > 0 && r.More().Prim != StGRep[i - 1].More().Prim) group();
    out << QLatin1Char(' ') + r.More().Prim.leftJustified(10).left(10) + QLatin1Char(' ') +
               r.b.name().leftJustified(50).left(50) + kol(r.KolSel) + cen(r.b.p_c());
    // The sums are quantity times price: 3 at 10.00 and 2 at 5.00 give a quantity of 5 and a sum
    // of 40.00.
    gk += r.KolSel, gs += r.KolSel * r.b.p_c();
    tk += r.KolSel, ts += r.KolSel * r.b.p_c();
  }
  // The last group has no following row to close it. With no rows at all this prints a single
  // subtotal with nothing in it.
  group();
  out << QString() << QStringLiteral(" Итого : ").rightJustified(62) + kol(tk) + cen(ts) << QString() << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
  // From here on FindMask finds nothing until the next Work fills the list again.
  ListMask.clear();
}

QString PatternFilePath() { return fs::joinPath(globals().DirBase, QStringLiteral("DAT/pattern.txt")); }

QStringList LoadPatternFile() {
  QFile f(PatternFilePath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = cp::fromCp1251(f.readAll());
  // One closing line break is removed, as splitting would otherwise add an empty last line.
  // "a\r\nb\r\n" gives two lines; empty lines in the middle are kept.
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  if (text.isEmpty()) return {};
  return text.split(QStringLiteral("\r\n"));
}

bool SavePatternFile(const QStringList& lines) {
  try {
    FlatStoreLocker lock(FlatLockWrite);
    QDir().mkpath(QFileInfo(PatternFilePath()).absolutePath());
    QSaveFile f(PatternFilePath());
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray data;
    for (const QString& l : lines) data += cp::toCp1251(l) + "\r\n";
    // A short write is cancelled, which leaves the previous file in place.
    if (f.write(data) != data.size()) {
      f.cancelWriting();
      return false;
    }
    // The new content takes the file's name only here. An exception from the lock or the
    // conversion ends in the handler below and is reported as false like other failures.
    return f.commit();
  } catch (...) {
    return false;
  }
}

// Returns at the first pattern that fits, so a batch is counted once at most, and one that fits
// none is left out of the totals. The last sum uses opt2 and falls back to p_c when opt2 is zero:
// 4 pieces with p_c 10 and opt2 12 add 40 and 48.
void TRepOstPattern::add(const Baz& b, double q) {
  const QString name = b.name().toUpper();
  for (TRecPattern& r : StGRep) {
    const QString p = r.Name.toUpper();
    if (p.isEmpty() || !name.contains(p)) continue;
    r.Kol += q;
    r.Sum += q * b.p_c();
    r.SumSale += q * (b.opt2() != 0 ? b.opt2() : b.p_c());
    return;
  }
}

void TRepOstPattern::Work(bool sql) {
  // Runs before the read lock is taken below, since it needs the write lock itself. The report
  // goes on whether or not the list could be written.
  SavePatternFile(MemoPattern);
  StGRep.clear();
  // Rows keep the order of the list. A blank line also gets a row, which add passes over.
  for (const QString& l : MemoPattern) StGRep.push_back(TRecPattern::CreateNew(l.trimmed()));
  {
    ScopedVideo shown(video);
    if (sql) {
      forEachRow(DataModGoods().SelectBazaFromRepWithCount(SelSh, KccSet{}, true), nullptr, [&](const fb::Query& q) {
        Baz b = TDmGoods::FieldsToBaz(q);
        // The quantity is put into the card so that the test and the sum below use the same
        // number.
        b.setKl(TDmGoods::FieldsToBazaKol(q));
        if (b.model() < 1000 || !nonZero(b.kl())) return;
        add(b, b.kl());
      });
    } else {
      FlatStoreLocker lock(FlatLockRead);
      TypedFile<Baz> baza(fileTable().baza.path);
      KccFile kcc = KccFile::live();
      baza.open();
      kcc.open();
      const qint64 n = baza.count();
      for (qint64 from = 0; from < n; from += 1024)
        for (const Baz& b : baza.readMany(from, std::min<qint64>(1024, n - from))) {
          const double q = kcc.GetKccKol(SelSh, b.uk());
          if (nonZero(q)) add(b, q);
        }
      baza.close();
      kcc.close();
    }
  }
  Print();
}

void TRepOstPattern::Print() {
  const Globals& g = globals();
  PrintFN = QStringLiteral("pattern-") + ComponentName + QStringLiteral(".txt");
  auto row = [&](const QString& name, double k, double s, double ss) {
    return name + FmtKolType(15, g.DigitsKol, QStringLiteral("f"), k) + FmtNumDash(15, g.DigCen, s) +
           FmtNumDash(15, g.DigCen, ss);
  };
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral("Наименование").rightJustified(40) + QStringLiteral("Количество").rightJustified(15) +
             QStringLiteral("Сумма").rightJustified(15) + QStringLiteral("Сумма с уч.ск.").rightJustified(15)
      << QString();
  double k = 0, s = 0, ss = 0;
  for (const TRecPattern& r : StGRep) {
    // A row goes only when quantity and sum are both zero. 2 pieces at 10 against -2 at 12 leave a
    // quantity of 0 but a sum of -4, and that row stays.
    if (CBoxNull && !nonZero(r.Kol) && !nonZero(r.Sum)) continue;
    out << row(r.Name.leftJustified(40).left(40), r.Kol, r.Sum, r.SumSale);
    k += r.Kol, s += r.Sum, ss += r.SumSale;
  }
  out << QString() << row(QStringLiteral("Итого").rightJustified(40), k, s, ss) << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

}  // namespace lmw::reports
