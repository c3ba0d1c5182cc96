// A posted transfer put into the defects journal: one record of document
// type 1 per line, the earlier records of the document marked deleted when
// it is added again.
#include <QFile>
#include <cmath>

#include "base/Globals.h"
#include "base/Dates.h"
#include "base/MessageBox.h"
#include "base/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "docs/VNkl.h"
#include "docs/transfers/RejectJournal.h"
#include "model/NkElem.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

constexpr int32_t kDocTransfer = 1;

bool ofDocument(const TRecReject& r, int32_t n) { return r.DocNom() == n && r.DocT() == kDocTransfer && !r.FlagDel(); }

TRecReject recordOf(const Vdok_1& z, const Prihod_2& t, int32_t ind) {
  TRecReject r;
  r.setInd(ind);
  r.setFlagDel(false);
  r.setDocDat(EncodeDateSafe(z.d(), z.m(), z.g()));
  r.setDocNom(z.n());
  r.setKlCode(z.hi());
  r.setModel(static_cast<int32_t>(std::trunc(t.nn())));
  r.setName(t.name().left(120));
  r.setKol(std::fabs(t.kol()));
  r.setZCen(t.cz());
  r.setRCen(t.czg());
  r.setGr(t.s());
  r.setDocT(kDocTransfer);
  return r;
}

}  // namespace

void TVNkl::AddDocReject() {
  if (!zv.f1()) return;
  if (!MesQuestionWarn(QStringLiteral("Добавить документ в журнал учета брака ?"))) return;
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
    earlier = DataMod().TestReject(zv.n(), kDocTransfer);
  } else {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    for (qint64 i = 0; i < f.count() && !earlier; ++i) earlier = ofDocument(f.read(i), zv.n());
    f.close();
  }
  if (earlier && !MesQuestionWarn(QStringLiteral("Документ уже был добавлен в журнал учета брака. Изменить "
                                                  "существующие записи в журнале учета брака ?")))
    return;
  if (sql) {
    TDataMod& dm = DataMod();
    const int errors = dm.errorCount();
    if (earlier) dm.DelDocReject(zv.n(), kDocTransfer);
    bool ok = dm.errorCount() == errors;
    for (int i = 0; ok && i < StGBody().Count(); ++i) ok = dm.UpdateReject(recordOf(zv, BodyItem(i)->tl, -1)) > 0;
    if (!ok) {
      // Say that the journal was not (or only partly) written.
      dm.ShowLastError(QStringLiteral("Ошибка записи в журнал учета брака"));
      return;
    }
  } else {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    const qint64 count = f.count();
    if (earlier)
      for (qint64 i = 0; i < count; ++i) {
        TRecReject r = f.read(i);
        if (!ofDocument(r, zv.n())) continue;
        r.setFlagDel(true);
        f.write(i, r);
      }
    for (int i = 0; i < StGBody().Count(); ++i) {
      const qint64 at = f.count();
      f.write(at, recordOf(zv, BodyItem(i)->tl, static_cast<int32_t>(at)));
    }
    f.close();
  }
  ShowMessCode(90);
}

}  // namespace lmw
