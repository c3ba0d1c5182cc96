#include "logistics/NStep.h"
#include "logistics/LogisticsStorageImpl.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/RecordsClient.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime docDate(const Naklad_1& z) { return EncodeDateSafe(z.d(), z.m(), 2000 + z.g()); }

bool before(const TRecNCar& a, const TRecNCar& b) {
  if (docDate(a.Rec) != docDate(b.Rec)) return docDate(a.Rec) < docDate(b.Rec);
  return a.Rec.n() < b.Rec.n();
}

TRecNCar rowOf(const Naklad_1& z, int32_t pos, double sum) {
  Pk kl;
  AttrKS(z.kod(), kl);
  if (z.kod() == 1001) kl.setName(z.pl());
  return TRecNCar::CreateNew(z, pos, sum, 0, 0, 0, kl, QString(), QString());
}

// The step fields a journal stores, copied from one header to another.
bool copyField(Naklad_1& to, const Naklad_1& from, const QString& f) {
  if (f == QLatin1String("car_code")) to.setCar_code(from.car_code());
  else if (f == QLatin1String("ICar1")) to.setICar1(from.ICar1());
  else if (f == QLatin1String("st_1")) to.setSt_1(from.st_1());
  else if (f == QLatin1String("tst_1")) to.setTst_1(from.tst_1());
  else if (f == QLatin1String("st_3")) to.setSt_3(from.st_3());
  else if (f == QLatin1String("tst_3")) to.setTst_3(from.tst_3());
  else if (f == QLatin1String("DatR")) to.setDatR(from.DatR());
  else if (f == QLatin1String("box_count")) to.setBox_count(from.box_count());
  else return false;
  return true;
}

void storeSql(const Naklad_1& z, const QString& f) {
  auto& dm = DataModDocs();
  const int32_t n = z.n();
  if (f == QLatin1String("car_code")) dm.UpdateNklLong(f, n, z.car_code());
  else if (f == QLatin1String("ICar1")) dm.UpdateNklLong(f, n, z.ICar1());
  else if (f == QLatin1String("st_1")) dm.UpdateNklLong(f, n, z.st_1());
  else if (f == QLatin1String("tst_1")) dm.UpdateNklDate(f, n, z.tst_1());
  else if (f == QLatin1String("st_3")) dm.UpdateNklLong(f, n, z.st_3());
  else if (f == QLatin1String("tst_3")) dm.UpdateNklDate(f, n, z.tst_3());
  else if (f == QLatin1String("DatR")) dm.UpdateNklDate(f, n, z.DatR());
  else if (f == QLatin1String("box_count")) dm.UpdateNklLong(f, n, z.box_count());
}

}  // namespace

void TNStep::SetDefaultRange(TDateTime today) {
  datb = std::trunc(today);
  date = datb + 1;
}

void TNStep::Load() {
  Rows.clear();
  logisticsStorage().loadSteps(std::trunc(datb), std::trunc(date), Rows);
  std::stable_sort(Rows.begin(), Rows.end(), before);
}

void SqlLogisticsStorage::loadSteps(TDateTime b, TDateTime e, std::vector<TRecNCar>& Rows) {
  forEachRow(DataModJournals().SelectRepNklSumForMag(b, e, 1000), nullptr, [&](fb::Query& q) {
    Rows.push_back(rowOf(TDmDocs::FieldsToZagNkl(q), 0, TDmDocs::FieldsToCzg(q)));
  });
}

void FileLogisticsStorage::loadSteps(TDateTime b, TDateTime e, std::vector<TRecNCar>& Rows) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  if (!hz.tryOpen()) return;
  if (!tl.tryOpen()) {
    hz.close();
    return;
  }
  const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
  for (size_t i = 0; i < heads.size(); ++i) {
    const Naklad_1& z = heads[i];
    const TDateTime d = docDate(z);
    if (z.n() <= 0 || d < b || !(d < e)) continue;
    double sum = 0;
    for (const Prihod_2& t : ReadDocumentLines(tl, z)) sum += t.kol() * t.czg();
    Rows.push_back(rowOf(z, static_cast<int32_t>(i), sum));
  }
  hz.close();
  tl.close();
}

QString TNStep::NameOf(int code) {
  if (code < 1 || code > 200) return {};
  return namedLists().CarNames[static_cast<size_t>(code - 1)].Name().trimmed();
}

void TNStep::SaveRec(size_t row, const QString& field1, const QString& field2) {
  if (row >= Rows.size()) return;
  logisticsStorage().saveStep(Rows[row], field1, field2);
}

void SqlLogisticsStorage::saveStep(const TRecNCar& r, const QString& field1, const QString& field2) {
  storeSql(r.Rec, field1);
  if (!field2.isEmpty()) storeSql(r.Rec, field2);
}

void FileLogisticsStorage::saveStep(const TRecNCar& r, const QString& field1, const QString& field2) {
  const Naklad_1& src = r.Rec;
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  // The record may have moved on another workstation: check its number.
  qint64 at = r.Pos;
  if (at < 0 || at >= hz.count() || hz.read(at).n() != src.n()) {
    at = -1;
    for (qint64 i = 0; i < hz.count(); ++i)
      if (hz.read(i).n() == src.n()) {
        at = i;
        break;
      }
  }
  if (at >= 0) {
    Naklad_1 z = hz.read(at);
    copyField(z, src, field1);
    if (!field2.isEmpty()) copyField(z, src, field2);
    hz.write(at, z);
  }
  hz.close();
}

}  // namespace lmw
