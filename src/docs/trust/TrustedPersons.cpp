/*
 * Holds the list of trusted persons in memory and works on it by index, code or name. Loading and
 * saving go through trustStorage(); additions and names typed in the grid stay in memory until
 * SaveDL or SaveRec stores the whole list.
 */
#include "docs/trust/TrustedPersons.h"
#include "docs/trust/TrustStorage.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/TextLines.h"
#include "db/DataModCore.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

void TTrustedPersons::LoadDL() {
  // Cleared first, so a load that raises leaves an empty list and not the previous one.
  List.clear();
  List = trustStorage().LoadDL();
}

void TTrustedPersons::SaveDL() { trustStorage().SaveDL(List); }

TRecDL* TTrustedPersons::FindDL(int32_t code) {
  auto it = std::find_if(List.begin(), List.end(), [code](const TRecDL& p) { return p.Code == code; });
  return it == List.end() ? nullptr : &*it;
}

int32_t TTrustedPersons::NewCode() const {
  int32_t top = 0;
  for (const TRecDL& p : List) top = std::max(top, p.Code);
  // An empty list gives 20000; a largest code of 20004 gives 20005.
  return std::max<int32_t>(20000, top + 1);
}

TRecDL& TTrustedPersons::AddNew() {
  const int32_t code = NewCode();
  List.push_back(TRecDL::CreateNew(code, QStringLiteral("Доверенное лицо %1").arg(code), QStringLiteral("менеджер"),
                                   QString(), QString(), QString(), QString()));
  // The reference is good until the list next grows or is reloaded.
  return List.back();
}

void TTrustedPersons::SaveRec(size_t i, const QString& name, const QString& dname, const QString& pas1,
                              const QString& pas2, const QString& pas3, const QString& dopCode) {
  if (i >= List.size()) return;
  // The person is built anew but keeps the code, by which powers of attorney refer to the person.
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
  out.append({QStringLiteral("(все)"), -10});
  // A sorted box: "(все)" sorts before the letters.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace lmw
