// A posted document put into the defects journal: one record per line, the
// earlier records of the document marked deleted when it is added again.
#include <QFile>
#include <cmath>

#include "base/Globals.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "docs/transfers/RejectJournal.h"
#include "docs/transfers/RejectStorage.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

bool AddDocToRejectJournal(const TRejectDoc& d) {
  if (!MesQuestionWarn(QStringLiteral("Добавить документ в журнал учета брака ?"))) return false;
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
  RejectStorage& st = rejectStorage();
  const bool earlier = st.HasDocument(d.DocNom, d.DocT);
  if (earlier && !MesQuestionWarn(QStringLiteral("Документ уже был добавлен в журнал учета брака. Изменить "
                                                  "существующие записи в журнале учета брака ?")))
    return false;
  if (!st.WriteDocument(d, earlier)) return false;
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
