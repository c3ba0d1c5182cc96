/*
 * Keeps the trusted persons in memory in List and moves them to and from the database or the data
 * folder's text file, as globals().FlagSQL says. LoadDL fills List, and the lookups, edits and
 * drop-down lists then work on that copy. AddNew and SetName change memory only, so SaveDL must
 * follow for the change to last, while SaveRec saves by itself.
 */
#include "docs/TrustedPersons.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/TextLines.h"
#include "db/DataMod.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"

namespace lmw {

void TTrustedPersons::LoadDL() {
  // Cleared before anything can fail: after a missing query or a file error the list is empty, not
  // the old one.
  List.clear();
  if (globals().FlagSQL) {
    fb::Query* q = DataMod().SelectFileDL();
    if (!q) return;
    for (q->open(); !q->eof(); q->next())
      List.push_back(TRecDL::CreateNew(q->asInt(QStringLiteral("CODE")), q->asText(QStringLiteral("NAME")),
                                       q->asText(QStringLiteral("DNAME")), q->asText(QStringLiteral("PAS1")),
                                       q->asText(QStringLiteral("PAS2")), q->asText(QStringLiteral("PAS3")),
                                       q->asText(QStringLiteral("DOPCODE"))));
    q->close();
    return;
  }
  const QString path = fileTable().filedl.path;
  // The lock kind is chosen before the lock is held, so the file is looked for again under it.
  // Only a file still missing then is created, and List stays empty.
  FlatStoreLocker lock(QFile::exists(path) ? FlatLockRead : FlatLockWrite);
  if (!QFile::exists(path)) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось создать файл ") + path, path, 0);
    return;
  }
  QStringList lines;
  if (!ReadTextLines(path, lines)) throw fs::IoError(QStringLiteral("Не удалось прочитать файл ") + path, path, 0);
  List = ParseFileDL(lines);
}

void TTrustedPersons::SaveDL() {
  if (globals().FlagSQL) {
    for (const TRecDL& p : List) DataMod().UpdateFileDL(p);
    return;
  }
  const QString path = fileTable().filedl.path;
  FlatStoreLocker lock(FlatLockWrite);
  // A new whole file takes the old one's place: a failed write leaves the old.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  QByteArray text;
  for (const QString& l : FileDLLines(List)) text += cp::toCp1251(l) + "\r\n";
  f.write(text);
  // commit() also reports an earlier failed write, which is why the write above is not checked.
  if (!f.commit()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
}

// The pointer leads into List itself and goes stale once List is reloaded or grows, as in AddNew.
// An unknown code gives null.
TRecDL* TTrustedPersons::FindDL(int32_t code) {
  auto it = std::find_if(List.begin(), List.end(), [code](const TRecDL& p) { return p.Code == code; });
  return it == List.end() ? nullptr : &*it;
}

int32_t TTrustedPersons::NewCode() const {
  int32_t top = 0;
  for (const TRecDL& p : List) top = std::max(top, p.Code);
  // Codes given here start at 20000: an empty list or a top code of 57 gives 20000, a top code of
  // 20003 gives 20004.
  return std::max<int32_t>(20000, top + 1);
}

TRecDL& TTrustedPersons::AddNew() {
  const int32_t code = NewCode();
  List.push_back(TRecDL::CreateNew(code, QStringLiteral("Доверенное лицо %1").arg(code), QStringLiteral("менеджер"),
                                   QString(), QString(), QString(), QString()));
  // The reference is good only until List next grows or is reloaded.
  return List.back();
}

void TTrustedPersons::SaveRec(size_t i, const QString& name, const QString& dname, const QString& pas1,
                              const QString& pas2, const QString& pas3, const QString& dopCode) {
  if (i >= List.size()) return;
  // The record is rebuilt from the edits but keeps its code, so whatever refers to the person by
  // code still finds it. The whole list is then saved, not just this row.
  List[i] = TRecDL::CreateNew(List[i].Code, name, dname, pas1, pas2, pas3, dopCode);
  SaveDL();
}

void TTrustedPersons::SetName(size_t i, const QString& name) {
  if (i < List.size()) List[i].Name = name.trimmed().left(50);
}

QList<std::pair<QString, int32_t>> TTrustedPersons::ListDL() const {
  QList<std::pair<QString, int32_t>> out;
  for (const TRecDL& p : List) out.append({p.Name, p.Code});
  return out;
}

QList<std::pair<QString, int32_t>> TTrustedPersons::FilterItems() const {
  QList<std::pair<QString, int32_t>> out = ListDL();
  // The pseudo code -10 stands for no filter; it cannot meet a code from NewCode, which starts at
  // 20000.
  out.append({QStringLiteral("(все)"), -10});
  // A sorted box: "(все)" sorts before the letters.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace lmw
