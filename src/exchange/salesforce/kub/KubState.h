#pragma once
// The working state of the КУБ exchange: the goods-group sets, the accounts
// and territory codes of the working branch and its two branches, the
// exchange period, the outbox and the package number, and the sorted lists
// the table writers share (the reference registry, the goods lists, the
// clients the tables mention, the outside order numbers). The window fills
// it from its controls; the profile "mobKUB.ini" [1] in COMMON keeps it.
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "exchange/salesforce/kub/KubGoodsList.h"
#include "exchange/salesforce/kub/KubRefList.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "model/exchange/RecKUB.h"

namespace lmw::sfa {

// The profile's keys as stored.
struct KubProfile {
  int Sh = 0, Sh1 = 0, Sh2 = 0, ShMoney = 0, Org01 = 0, Org02 = 0;
  QString CodeF1, CodeF2, CodeR = QStringLiteral("RU00601"), CodeR1, CodeR2, NotKl, MobDir, PadDir;
  QString SetGr, SetTO, SetFas, SetGrK;

  // Missing keys: the workstation's warehouse and money accounts and
  // organisation, "RU00601" for CodeR.
  static KubProfile Load();
  // Written under the store's write lock; false when the file could not be
  // written.
  bool Save() const;
};

struct KubState {
  GroupSet SetGr, SetTO, SetFas;
  int32_t Sh = 0, Sh1 = 0, Sh2 = 0;
  int32_t ShMoney = 0, Org01 = 0, Org02 = 0;
  int32_t CodeF1 = -1, CodeF2 = -1;
  QString CodeR = QStringLiteral("RU00601"), CodeR1, CodeR2;
  QString StNotKl = QStringLiteral(";;");
  QString SetGrK;
  QString CodeF, SysID, OutBox, PakNum;
  TDateTime DatBegin = 0, DatEnd = 0, OstDatB = 0, OstDatE = 0;
  bool FlagAutoRep = false;

  // Keys compare as text without letter case; a second equal key is
  // ignored, so the first writer to mention an object makes its row.
  KubRefList ListTab1;
  // The goods cards by code, in the order of the codes' texts.
  KubGoodsList ListB, ListTO;
  TextKeyMap<bool> ListCodeKl, ListOrder;

  // Adds the reference row of a key once: a key met before (letter case
  // aside) is not looked up in the sorted list again. The rows gather
  // apart and join ListTab1 together at FlushRefs (which the writers call
  // as they end): one sort of the new keys instead of a search each.
  template <class Make>
  void AddRef(const QString& key, Make make) {
    AddRefSeen(key, key.toLower(), make);
  }
  // The same with the key's lower-case form made by the caller.
  template <class Make>
  void AddRefSeen(const QString& key, const QString& seen, Make make) {
    if (Tab1Seen.contains(seen)) return;
    Tab1Seen.insert(seen);
    Tab1Pending.emplace_back(key, ListTab1.keep(make()));
  }
  // The row of a key its writer makes once (a document's), without the
  // check: should another writer have made it before, the list keeps that
  // one (a second equal key is ignored), as the check would have.
  void AddRefOnce(QString key, const TRecKUB& row) { Tab1Pending.emplace_back(std::move(key), ListTab1.keep(row)); }
  // The same with the row's line written by its maker into the list's
  // room (ListTab1.rowRoom, then keep), its key its first field as it
  // stands.
  void AddRefOnce(KubRefRow row) { Tab1Pending.emplace_back(QString(), row); }
  void FlushRefs() {
    ListTab1.addMany(std::move(Tab1Pending));
    Tab1Pending.clear();
  }
  QSet<QString> Tab1Seen;
  std::vector<KubRefList::Entry> Tab1Pending;
  // A client the tables mention, once into ListCodeKl.
  void AddCodeKl(int32_t kod) {
    if (CodeKlSeen.contains(kod)) return;
    CodeKlSeen.insert(kod);
    ListCodeKl.add(QString::number(kod), true);
  }
  bool HasCodeKl(int32_t kod) const { return CodeKlSeen.contains(kod); }
  void ClearCodeKl() {
    ListCodeKl.clear();
    CodeKlSeen.clear();
  }
  QSet<int32_t> CodeKlSeen;

  // The run's progress (0..100) and its log lines, when a window listens.
  std::function<void(int)> progress;
  std::function<void(const QString&)> log;

  // The profile's values as a package starts: the codes trimmed, CodeF :=
  // CodeR, a branch number that is no number -1, StNotKl := ";" + NotKl +
  // ";", SysID from the base name.
  void Apply(const KubProfile& p);
};

}  // namespace lmw::sfa
