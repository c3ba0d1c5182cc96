// A posted document put into the defects journal: one record per line, the
// earlier records of the document marked deleted when it is added again.
#include <QFile>
#include <cmath>

#include "base/Globals.h"
#include "base/Dates.h"
#include "base/MessageBox.h"
#include "base/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "docs/transfers/VNkl.h"
#include "docs/transfers/RejectJournal.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

bool ofDocument(const TRecReject& r, int32_t n, int32_t docT) { return r.DocNom() == n && r.DocT() == docT && !r.FlagDel(); }

TRecReject recordOf(const TRejectDoc& d, const Prihod_2& t, int32_t ind) {
  TRecReject r;
  r.setInd(ind);
  r.setFlagDel(false);
  r.setDocDat(d.DocDat);
  r.setDocNom(d.DocNom);
  r.setKlCode(d.KlCode);
  r.setModel(static_cast<int32_t>(std::trunc(t.nn())));
  r.setName(t.name().left(120));
  r.setKol(std::fabs(t.kol()));
  r.setZCen(t.cz());
  r.setRCen(t.czg());
  r.setGr(t.s());
  r.setDocT(d.DocT);
  return r;
}

}  // namespace

bool AddDocToRejectJournal(const TRejectDoc& d) {
  if (!MesQuestionWarn(QStringLiteral("Добавить документ в журнал учета брака ?"))) return false;
  const bool sql = globals().FlagSQL;
  {
    // The record file exists in both modes: the journal window reads it.
    const QString path = fileTable().mreject.path;
    if (!QFile::exists(path)) {
      FlatStoreLocker lock(FlatLockWrite);
      if (!QFile::exists(path)) {
        TypedFile<TRecReject> f(fileTable().mreject);
        f.rewrite();
        f.close();
      }
    }
  }
  bool earlier = false;
  if (sql) {
    earlier = DataMod().TestReject(d.DocNom, d.DocT);
  } else {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    for (qint64 i = 0; i < f.count() && !earlier; ++i) earlier = ofDocument(f.read(i), d.DocNom, d.DocT);
    f.close();
  }
  if (earlier && !MesQuestionWarn(QStringLiteral("Документ уже был добавлен в журнал учета брака. Изменить "
                                                  "существующие записи в журнале учета брака ?")))
    return false;
  if (sql) {
    TDataMod& dm = DataMod();
    const int errors = dm.errorCount();
    if (earlier) dm.DelDocReject(d.DocNom, d.DocT);
    bool ok = dm.errorCount() == errors;
    for (size_t i = 0; ok && i < d.Lines.size(); ++i) ok = dm.UpdateReject(recordOf(d, d.Lines[i], -1)) > 0;
    if (!ok) {
      // Say that the journal was not (or only partly) written.
      dm.ShowLastError(QStringLiteral("Ошибка записи в журнал учета брака"));
      return false;
    }
  } else {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    const qint64 count = f.count();
    if (earlier)
      for (qint64 i = 0; i < count; ++i) {
        TRecReject r = f.read(i);
        if (!ofDocument(r, d.DocNom, d.DocT)) continue;
        r.setFlagDel(true);
        f.write(i, r);
      }
    for (const Prihod_2& t : d.Lines) {
      const qint64 at = f.count();
      f.write(at, recordOf(d, t, static_cast<int32_t>(at)));
    }
    f.close();
  }
  ShowMessCode(90);
  return true;
}

void TVNkl::AddDocReject() {
  if (!zv.f1()) return;
  TRejectDoc d;
  d.DocT = 1;
  d.DocNom = zv.n();
  d.DocDat = EncodeDateSafe(zv.d(), zv.m(), zv.g());
  d.KlCode = zv.hi();
  for (int i = 0; i < StGBody().Count(); ++i) d.Lines.push_back(BodyItem(i)->tl);
  AddDocToRejectJournal(d);
}

}  // namespace lmw
