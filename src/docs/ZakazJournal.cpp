/*
 * Reads, filters, edits and exports shop orders kept as fixed records in one of two journal files,
 * chosen by Index. Load copies the orders of the period DatB to DatE into Items, and the table
 * cells, the CSV export and SaveSelZakaz work on that copy. An order's Ind is its record position
 * in the file and ties the copy to its stored place, so both ways of writing go through it. File
 * access takes the flat store lock, and the files must exist before Load, which EnsureFiles sees
 * to.
 */
#include "docs/ZakazJournal.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "docs/DocStandartStorage.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

QString zakazJournalMoney(double v, int dec) { return QString::number(v, 'f', std::max(dec, 0)); }
QString zakazJournalDateText(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }

// Compares by date, then number, then name, so that orders sharing a date and number still have a
// settled order.
bool zakazJournalBefore(const TRecZakaz& a, const TRecZakaz& b) {
  if (a.DocDat() != b.DocDat()) return a.DocDat() < b.DocDat();
  if (a.DocNom() != b.DocNom()) return a.DocNom() < b.DocNom();
  return a.Name() < b.Name();
}

}  // namespace

QString TZakazJournal::FilePath() const { return Index == 2 ? fileTable().mzakaz2.path : fileTable().mzakaz.path; }

void TZakazJournal::EnsureFiles() {
  const FileTable& ft = fileTable();
  // The usual case, both files present, costs no lock. Otherwise each file is tested again under
  // the write lock, so that one just made by another workstation is not emptied by rewrite().
  if (QFile::exists(ft.mzakaz.path) && QFile::exists(ft.mzakaz2.path)) return;
  FlatStoreLocker lock(FlatLockWrite);
  for (const StoreFile* f : {&ft.mzakaz, &ft.mzakaz2})
    if (!QFile::exists(f->path)) {
      TypedFile<TRecZakaz> t(*f);
      t.rewrite();
      t.close();
    }
}

void TZakazJournal::SetDefaultPeriod(TDateTime today) {
  const QDate d = toQDate(today);
  const QDate first(d.year(), d.month(), 1);
  // On 10 March the period is 1 March up to but not including 1 April; on 9 March it starts on 1
  // February with the same end.
  DatB = fromQDate(d.day() > 9 ? first : first.addMonths(-1));
  DatE = fromQDate(first.addMonths(1));
}

void TZakazJournal::Load() {
  Items.clear();
  const int ticked = int(std::count(PayFilter.begin(), PayFilter.end(), true));
  // No box ticked and all three ticked both mean no filter; orders with a payment state outside 0
  // to 2 are then listed as well.
  const bool filter = ticked != 0 && ticked != 3;
  // Times of day are cut off, so the period runs over whole days.
  const TDateTime b = std::trunc(DatB), e = std::trunc(DatE);
  {
    // The block ends the lock before the sort, so other workstations wait only for the reading.
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TRecZakaz> f(FilePath());
    f.open();
    for (const TRecZakaz& z : f.readMany(0, f.count())) {
      if (z.Ind() < 0 || z.FlagDel() || z.DocDat() < b || !(z.DocDat() < e)) continue;
      // The range test must come before the lookup, since PayS comes from the file and indexes an
      // array of three.
      if (filter && (z.PayS() < 0 || z.PayS() > 2 || !PayFilter[size_t(z.PayS())])) continue;
      Items.push_back(z);
    }
    f.close();
  }
  std::stable_sort(Items.begin(), Items.end(), zakazJournalBefore);
}

TRecZakaz TZakazJournal::NewZakaz(TDateTime now) {
  TRecZakaz z;
  const TDateTime today = std::trunc(now);
  // A negative Ind marks the order as not stored yet, and StoreZakaz then appends it.
  z.setInd(-1);
  z.setDocDat(today);
  z.setPayT(1);
  z.setTransDat(today + 1);
  // Half a day, that is noon, on the day after the order.
  z.setTransTime(0.5);
  return z;
}

void TZakazJournal::StoreZakaz(TRecZakaz& z) {
  // In a mode that keeps no shop orders nothing is written and z stays unchanged.
  if (!docStandartStorage().KeepsShopOrders()) return;
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecZakaz> f(FilePath());
  f.open();
  // The file's end is taken under the write lock, so two workstations cannot append at the same
  // position. The new Ind goes back to the caller through z, and a second store then overwrites
  // the same record.
  if (z.Ind() < 0 || z.Ind() >= f.count()) z.setInd(static_cast<int32_t>(f.count()));
  f.write(z.Ind(), z);
  f.close();
}

bool TZakazJournal::SaveSelZakaz(size_t row) {
  if (row >= Items.size()) return false;
  const TRecZakaz& z = Items[row];
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecZakaz> f(FilePath());
  f.open();
  bool ok = false;
  if (z.Ind() >= 0 && z.Ind() < f.count()) {
    const TRecZakaz stored = f.read(z.Ind());
    // The list may be older than the file, so date and number are compared with the stored record
    // under the same write lock that covers the write. On a mismatch nothing is written.
    if (stored.DocDat() == z.DocDat() && stored.DocNom() == z.DocNom()) {
      f.write(z.Ind(), z);
      ok = true;
    }
  }
  f.close();
  return ok;
}

QString TZakazJournal::CellText(size_t row, int col) const {
  if (row >= Items.size()) return {};
  const TRecZakaz& z = Items[row];
  switch (col) {
    case 0: return QString::number(row + 1).rightJustified(3);
    case 1: return zakazJournalDateText(z.DocDat());
    case 2: return z.Name();
    case 3: return zakazJournalMoney(z.Sum(), globals().DigCen).rightJustified(10);
    // PayT counts from 1 and the names from 0: PayT 1 shows ActNames[0], PayT 200 shows
    // ActNames[199]. A value outside the range gives an empty cell instead of a read past the
    // list.
    case 4: return z.PayT() >= 1 && z.PayT() <= 200 ? namedLists().ActNames[size_t(z.PayT() - 1)].Name() : QString();
    case 5: {
      static const char* s[] = {"не оплачено", "оплачено", "частично"};
      return z.PayS() >= 0 && z.PayS() <= 2 ? QString::fromUtf8(s[z.PayS()]) : QString();
    }
    case 6:
      return z.OkFlag() == 1 ? toQDateTime(z.OkDat()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
    case 7: {
      static const char* s[] = {"(нет)", "карточка", "открытка"};
      return z.CodeCard() >= 0 && z.CodeCard() <= 2 ? QString::fromUtf8(s[z.CodeCard()]) : QString();
    }
    case 8: return z.TransT() == 0 ? QStringLiteral("курьер") : z.TransT() == 1 ? QStringLiteral("самовывоз") : QString();
    case 9: return z.TransName();
    case 10: return z.Prim1();
    case 11: return z.Prim2();
  }
  return {};
}

void TZakazJournal::ExportCsv(const QString& path) const {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  // Each value brings its own closing semicolon, so a line also ends with one. The text a"b
  // becomes "a""b"; in the file.
  auto q = [](const QString& v) { return QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\";"); };
  for (const TRecZakaz& z : Items) {
    QString line = q(zakazJournalDateText(z.DocDat())) + q(zakazJournalMoney(z.Sum(), globals().DigCen));
    for (const QString& v : {z.Name(), z.ZName(), z.ZTel(), z.PName(), z.PTel(), z.TransAdres()})
      line += q(TrimStrMode(v, 5));
    f.write(cp::toCp1251(line) + "\r\n");
  }
}

// The field is matched by its exact name, case included; an unknown one gives an empty string.
QVariant TZakazJournal::FormValue(const TRecZakaz& z, const QString& field) {
  if (field == QLatin1String("Name")) return z.Name();
  if (field == QLatin1String("Prim1")) return z.Prim1();
  if (field == QLatin1String("Prim2")) return z.Prim2();
  if (field == QLatin1String("TransName")) return z.TransName();
  if (field == QLatin1String("ZName")) return z.ZName();
  if (field == QLatin1String("ZTel")) return z.ZTel();
  if (field == QLatin1String("PName")) return z.PName();
  if (field == QLatin1String("PTel")) return z.PTel();
  if (field == QLatin1String("TransAdres")) return z.TransAdres();
  if (field == QLatin1String("PayS")) {
    if (z.PayS() == 1) return QStringLiteral("оплачено");
    if (z.PayS() == 2) return QStringLiteral("частично оплачено");
    // Every state other than 1 and 2 counts as unpaid here, and the sum is padded to seven places:
    // 950.5 prints as " 950.50".
    return QStringLiteral("НЕ оплачено/стоимость заказа ") + QString::number(z.Sum(), 'f', 2).rightJustified(7);
  }
  if (field == QLatin1String("CodeCard"))
    return z.CodeCard() == 1 ? QStringLiteral("карточка") : z.CodeCard() == 2 ? QStringLiteral("открытка") : QString();
  if (field == QLatin1String("TransDat")) return zakazJournalDateText(z.TransDat());
  // TransTime is a fraction of a day: 0.5 prints as 12:00.
  if (field == QLatin1String("TransTime")) return toQDateTime(z.TransTime()).toString(QStringLiteral("hh:mm"));
  if (field == QLatin1String("TransCall")) return z.TransCall() == 1 ? QStringLiteral("да") : QString();
  if (field == QLatin1String("TransFlag")) {
    static const char* s[] = {"SMS", "звонок", "фото"};
    return z.TransFlag() >= 0 && z.TransFlag() <= 2 ? QString::fromUtf8(s[z.TransFlag()]) : QString();
  }
  return QString();
}

}  // namespace lmw
