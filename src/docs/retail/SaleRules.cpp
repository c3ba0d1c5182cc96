/*
 * Works out which discount, markup, deferral or list membership applies to a client, a goods item
 * or a sum. The file look-ups go through readList, which makes a missing file, locks the store
 * when no lock is held and returns the records for a scan in file order. The scale by sum and the
 * purchase totals come from storage objects that hide whether files or the database are in use.
 * The general discount is shared through saleState(), which LoadSetSale fills and SaveSetSale
 * writes out. InstallSaleLookups connects these functions to the hooks of the editors and
 * settlements.
 */
#include "docs/retail/SaleRules.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "db/dm/Journals.h"
#include "db/journals/ModelLists.h"
#include "docs/invoices/Nakl.h"
#include "docs/money/MoneySettle.h"
#include "docs/retail/SaleFiles.h"
#include "docs/retail/SaleStorage.h"
#include "model/clients/KlientCard.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsLists.h"

namespace lmw {

namespace {

// The one record of "\dat\fsale.dat".
struct SaleSlot : StoreRecord<6> {
  LMW_R48(value, setValue, 0)
};

// A list file read by a look-up: a missing file is made first (under the
// write lock), then it is read under the lock in force or the read lock.
template <class R>
std::vector<R> readList(const StoreFile& f) {
  // This has to come before the read lock: creating a file needs the write lock, which
  // EnsureSaleFile takes only when no lock is held yet.
  EnsureSaleFile(f);
  FlatStoreLockerIfFree read(FlatLockRead);
  return ReadSaleFile<R>(f);
}

// The first record of the client in a TSale file, or null.
std::optional<TSale> firstOf(const StoreFile& f, int32_t code, bool lock) {
  std::optional<FlatStoreLocker> held;
  // Held until the function returns, so the conditional lockers inside readList find a lock in
  // force and take none. A caller already inside a lock bracket passes false.
  if (lock) held.emplace(FlatLockWrite);
  for (const TSale& r : readList<TSale>(f))
    if (r.Code() == code) return r;
  return std::nullopt;
}

// Delphi's reading of a two-digit year: within fifty years of today.
int fullYear(int yy) {
  const int base = sys::clock().today().year() - 50;
  // Puts yy in the century of base, then moves it up if it falls too early. With today in 2025,
  // base is 1975: 80 gives 1980, while 30 gives 1930 and then 2030.
  int y = yy + base / 100 * 100;
  if (y < base) y += 100;
  return y;
}

// A date typed as "dd.mm.yy" or "dd.mm.yyyy"; invalid when it is none.
QDate readShortDate(const QString& text) {
  const QString t = text.trimmed();
  const QStringList parts = t.split(globals().DateSeparator);
  if (parts.size() != 3) return {};
  int32_t d, m, y;
  if (!ReadWholeNumber(parts[0], d) || !ReadWholeNumber(parts[1], m) || !ReadWholeNumber(parts[2], y)) return {};
  // The length of the text decides, not the value, so a year typed with four characters is taken
  // as it stands.
  if (parts[2].trimmed().size() <= 2) y = fullYear(y);
  // QDate is invalid for a day that does not exist, such as 31.02, so the caller needs only
  // isValid().
  return QDate(y, m, d);
}

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

void EnsureSaleFile(const StoreFile& f) {
  if (globals().FlagCD || QFileInfo::exists(f.path)) return;
  FlatStoreLockerIfFree lock(FlatLockWrite);
  // Tested again under the lock: another workstation may have made and filled the file since the
  // first test, and the commit below would replace it with an empty one.
  if (QFileInfo::exists(f.path)) return;
  QSaveFile out(f.path);
  if (!out.open(QIODevice::WriteOnly) || !out.commit())
    throw fs::IoError(QStringLiteral("Ошибка создания файла"), f.path, 0);
}

void WriteSaleFileBytes(const StoreFile& f, const char* data, qint64 size) {
  // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed write
  // leaves the old contents in place.
  QSaveFile out(f.path);
  if (!out.open(QIODevice::WriteOnly) || (size > 0 && out.write(data, size) != size) || !out.commit())
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), f.path, 0);
}

TSaleState& saleState() {
  static TSaleState s;
  return s;
}

void ResetSaleState() { saleState() = TSaleState(); }

void LoadSetSale() {
  TSaleState& s = saleState();
  s.SetSale = 0;
  FlatStoreLocker lock(FlatLockWrite);
  const StoreFile& f = fileTable().fsale;
  TypedFile<SaleSlot> t(f);
  if (!t.tryOpen()) {
    // With FlagCD set nothing is created, and the discount stays at the 0 assigned above.
    if (globals().FlagCD) return;
    t.rewrite();
    t.append(SaleSlot());
  }
  if (t.count() > 0) s.SetSale = t.read(0).value();
  t.close();
}

void SaveSetSale() {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<SaleSlot> t(fileTable().fsale);
  if (!t.tryOpen()) t.rewrite();
  SaleSlot v;
  v.setValue(saleState().SetSale);
  t.write(0, v);
  t.close();
}

double GetSysSaleProc(double DocSum) { return sysSaleStorage().Proc(DocSum); }

template <>
double SysSaleStorageSide<StoreSide::Sql>::Proc(double DocSum) {
  return SysSaleProc(DataModJournals().LoadSysSale(), DocSum);
}

template <>
double SysSaleStorageSide<StoreSide::File>::Proc(double DocSum) {
  double res = 0;
  // Each match overwrites the one before, so the last match in file order wins. With thresholds 0,
  // 1000 and 5000 giving 0, 3 and 5 percent, a sum of 5000 gets 3 and 5000.01 gets 5.
  for (const TSysSale& r : readList<TSysSale>(fileTable().fsyssale))
    if (r.Sum() < DocSum) res = r.Sale();
  return res;
}

// Compares two periods and uses the larger total. For "3/2" on 15 May, prev covers March and
// April, cur covers 1 to 15 May plus CurSum, and the percent comes from column 3.
double GetAccumSaleKl(int32_t Kod, int16_t KS, double CurSum) {
  if (Kod == 1001) return 0;
  const QString text = AttrKS(KS).okkod01().trimmed();
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  int32_t col = 0, months = 0;
  // Without a slash the column is 0, which no case below matches, so the result is 0.
  if (!ReadWholeNumber(slash < 0 ? QString() : text.left(slash), col)) col = 0;
  const QString after = text.mid(slash + 1);
  if (!ReadWholeNumber(after, months)) months = 0;
  const QDate today = sys::clock().today();
  QDate start = today;
  // A date such as "2/01.04.2025" does not read as a whole number, so months is 0 and the text is
  // tried as a date.
  if (months == 0) {
    const QDate d = readShortDate(after);
    if (d.isValid()) start = d;
  }
  QDate periodStart = firstOfMonth(today.addMonths(-months));
  QDate curStart = firstOfMonth(today);
  // A start date in the past makes both bounds equal, so all sales since then count in cur and
  // prev stays 0. A start of today or later falls back to the current month.
  if (today > start) periodStart = curStart = start;

  const TDateTime datB = fromQDate(periodStart), datCur = fromQDate(curStart), datE = fromQDate(today);
  // The file storage adds to these two, so they must start at 0.
  double prev = 0, cur = 0;
  retail::saleStorage().AccumSaleSums(Kod, KS, datB, datCur, datE, prev, cur);
  cur += CurSum;
  const double x = std::max(prev, cur);

  double res = 0;
  for (const TSysSaleBank& r : readList<TSysSaleBank>(fileTable().fsyssb)) {
    if (!(r.Sum() < x)) continue;
    switch (col) {
      case 1: res = r.Sale1(); break;
      case 2: res = r.Sale2(); break;
      case 3: res = r.Sale3(); break;
      case 4: res = r.Sale4(); break;
      case 5: res = r.Sale5(); break;
      // A column outside 1 to 5 leaves the percent at 0.
      default: break;
    }
  }
  return res;
}

double GetSaleKl(int32_t Code, bool Lock) {
  const auto r = firstOf(fileTable().fsalekl, Code, Lock);
  return r ? r->Sale() : 0.0;
}

double GetTovSale(double LineSum, double Code) {
  double res = 0;
  // Rows of other goods are skipped; among the rows of this code the last threshold strictly below
  // LineSum decides.
  for (const TTovSale& r : readList<TTovSale>(fileTable().ftovsale))
    if (r.NN() == Code && r.Sum() < LineSum) res = r.Sale();
  return res;
}

bool TestTovSale(double Code) {
  for (const TTovSale& r : readList<TTovSale>(fileTable().ftovsale)) {
    if (r.NN() == Code) return true;
    // A greater code means the goods has no rows further on, which holds only while the file is
    // sorted by code.
    if (r.NN() > Code) return false;
  }
  return false;
}

bool IsKlInBlackList(int32_t Code, bool Lock) { return firstOf(fileTable().fbl, Code, Lock).has_value(); }

bool IsKlInWhiteList(int32_t Code, bool Lock) { return firstOf(fileTable().fwl, Code, Lock).has_value(); }

double GetNacKl(int32_t Code, bool Lock) {
  const auto r = firstOf(fileTable().fnackl, Code, Lock);
  return r ? r->Sale() : 0.0;
}

int32_t GetKredDays(int32_t Code, bool Lock) {
  const auto r = firstOf(fileTable().fkredkl, Code, Lock);
  // Whole days only: a stored 14.9 gives 14.
  return r ? static_cast<int32_t>(std::trunc(r->Sale())) : 0;
}

void InstallSaleLookups() {
  // The editors call these inside or outside a store bracket: the lock is
  // taken only when none is held.
  TSaleLookups& l = saleLookups();
  // The lock state is asked at each call, not at installation, so one hook serves callers inside
  // and outside a bracket.
  l.GetSaleKl = [](int32_t kod) { return GetSaleKl(kod, !flatStoreLockHeld()); };
  l.GetNacKl = [](int32_t kod) { return GetNacKl(kod, !flatStoreLockHeld()); };
  l.GetSysSaleProc = [](double sum) { return GetSysSaleProc(sum); };
  l.GetAccumSaleKl = [](int32_t kod, int32_t h, double sum) {
    return GetAccumSaleKl(kod, static_cast<int16_t>(h), sum);
  };
  // The hook takes the code first and GetTovSale the line sum first; both are double, so the
  // compiler would not notice a mix-up.
  l.GetTovSale = [](double nn, double lineSum) { return GetTovSale(lineSum, nn); };
  l.TestTovSale = [](double nn) { return TestTovSale(nn); };
  l.GrupKl = [](int32_t kod) { return GrupKl(kod); };
  l.IsKlInBlackList = [](int32_t kod) { return IsKlInBlackList(kod, !flatStoreLockHeld()); };
  l.IsKlInWhiteList = [](int32_t kod) { return IsKlInWhiteList(kod, !flatStoreLockHeld()); };
  // A new invoice starts with the general discount as stored now, and a
  // payer brings its payment deferral.
  l.LoadSetSale = [] {
    LoadSetSale();
    return saleState().SetSale;
  };
  l.GetKredDaysKl = [](int32_t kod) { return GetKredDays(kod, !flatStoreLockHeld()); };
  // The settlements with clients warn of a black-listed client too.
  money::blackListHook() = [](int32_t kod) { return IsKlInBlackList(kod, !flatStoreLockHeld()); };
}

}  // namespace lmw
