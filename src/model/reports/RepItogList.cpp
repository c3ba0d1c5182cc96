/*
 * Builds the logistics rows by value from codes, stored records or file entries, cutting texts to
 * their widths on the way. Counters and quantities start at zero and are left to the caller. Car
 * names come from the shared named lists.
 */
#include "model/reports/RepItogList.h"

#include <QDateTime>
#include <QFileInfo>

#include "store/NamedLists.h"

namespace lmw {

namespace {
bool isCar(int32_t code) { return code >= 1 && code <= 200; }
// The list starts at 0, so code 200 reads element 199. Check isCar first: code 0 would become a
// huge unsigned index.
QString carName(int32_t code) { return namedLists().CarNames[static_cast<size_t>(code - 1)].Name(); }
}  // namespace

TRepItogList TRepItogList::Create(const QString& NewName, double NewNN) {
  TRepItogList r;
  r.NN = R48(NewNN);
  r.Name = NewName.left(80);
  r.Gr = 1;
  return r;
}

double TRepItogList::KolIt() const {
  double s = 0;
  // Rounding after each addition makes the result depend on column order, so one rounding at the
  // end could differ.
  for (int i = 1; i <= 200; ++i) s = R48(static_cast<long double>(s) + Kol[i]);
  return s;
}

TRepOfCar TRepOfCar::CreateNew(int32_t NewIndCar) {
  TRepOfCar r;
  r.IndCar = NewIndCar;
  r.Name = isCar(NewIndCar) ? carName(NewIndCar) : QStringLiteral("(нет)");
  return r;
}

TRecCarStat TRecCarStat::Create(int32_t NewCode) {
  TRecCarStat r;
  r.Code = NewCode;
  if (isCar(NewCode)) r.Name = PadCutRow(carName(NewCode), 25);
  return r;
}

TRREditCount TRREditCount::Create(const TRecEditCount& NewR) { return TRREditCount{NewR}; }

// The stored record has no place for the table's NN and Gr, so both are dropped.
TRREditCount TRREditCount::Create(const TRecEditCountSQL& NewR) {
  TRREditCount e;
  e.R.setD(NewR.D);
  e.R.setDocNom(NewR.DocNom);
  e.R.setCode1(NewR.Code1);
  e.R.setCode2(NewR.Code2);
  e.R.setTCode(NewR.TCode);
  e.R.setName(NewR.Name.left(120));
  e.R.setKol(NewR.Kol);
  e.R.setCen(NewR.Cen);
  e.R.setCodeSek(NewR.CodeSek);
  e.R.setEditD(NewR.EditD);
  return e;
}

TRecFile TRecFile::Create(const QFileInfo& SR) { return CreateNew(SR.fileName(), fromQDateTime(SR.lastModified())); }

TRecFile TRecFile::CreateNew(const QString& NewName, TDateTime NewD) { return TRecFile{NewName.left(255), NewD}; }

}  // namespace lmw
