#pragma once
// What the sales and the bonus planning journals share: the month list of
// plans keyed "manager=group=client=network" kept in its month file, the
// grid's copies of the entries that pass the journal's conditions, and the
// edits (insert, copy, edit, delete, the split of a client-group plan).
// QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"

namespace lmw {
class KlCondOnce;
}

namespace lmw::reports {

// "Запись с такими параметрами уже существует. Добавление запрещено !"
void PlanDuplicateMessage();
// The clients of the directory's client list in the group, by code, whose
// name is not blank: (code, first manager code).
std::vector<std::pair<int32_t, int32_t>> PlanGroupClients(int32_t group);
// Whether the code is a client group of the directory.
bool PlanIsGroup(int32_t code);
QString PlanClientName(int32_t code);

template <class Elem>
class TPlanJournal {
 public:
  using Rec = decltype(Elem::Rec);
  virtual ~TPlanJournal() = default;

  QString PlanDir;  // without the trailing separator
  TDateTime SelDat = 0;
  int32_t SelKl = -1, SelMg = 1000, SelGr = 1000;
  TextKeyMap<Elem> ListPlan{KeyCase::Insensitive};
  QString NameFilePlan, NameFilePlanCopy;
  std::vector<Elem> Rows;  // the grid: copies of the entries shown

  static QString GetIndex(const Rec& r) {
    return QString::number(r.MgCode()) + QLatin1Char('=') + QString::number(r.GrCode()) + QLatin1Char('=') +
           QString::number(r.KlCode()) + QLatin1Char('=') + QString::number(r.NetCode());
  }
  static Elem Make(const Rec& r) {
    Elem e;
    e.Rec = r;
    e.KlName = PlanClientName(r.KlCode());
    return e;
  }
  Rec NewRec() const {
    Rec r;
    r.setDat(SelDat);
    r.setMgCode(1000);
    r.setGrCode(1000);
    r.setKlCode(-1);
    r.setNetCode(1000);
    return r;
  }

  // The month's plans from its file (made empty when missing); two records
  // of one key load as the first.
  void LoadPlan(TDateTime month);
  // The month list in key order into the file, the previous one kept as
  // ".old"; nothing without a month.
  bool SavePlan();
  // Replaces the month's file by another plan file and reads it again.
  void CopyPlanFile(const QString& source);

  bool Passes(const Elem& e, const KlCondOnce& klPasses) const;
  // The grid from the month list by the conditions.
  virtual void VideoListPlan();
  // False (with the message) when the key is there already.
  bool InsPlan(const Rec& r);
  // The entry of oldKey becomes r; a key that is there already keeps the
  // old entry (facts zero) and is refused.
  bool EditPlan(const QString& oldKey, const Rec& r);
  void DelPlan(const QStringList& keys);
  // The client-group plan copied to each client of the group (divided: the
  // sums split in whole roubles), the group's plan removed.
  void DividePlan(const QString& key, bool divide);

 protected:
  // Divides what a split divides.
  virtual void DivideSums(Rec& r, int n) const = 0;
  virtual void SortRows();
};

}  // namespace lmw::reports
