/*
 * Keeps the month's plans in ListPlan and shows those that pass the conditions as copies in Rows.
 * Loading and the edits change ListPlan and then call the virtual VideoListPlan, which rebuilds
 * Rows, so pointers or indexes into Rows do not outlive an edit. Changes reach the disk only
 * through SavePlan or CopyPlanFile, and both need the file name that LoadPlan sets.
 */
#pragma once
// The shared journal's operations, for the two journals' sources.
#include <QFile>
#include <algorithm>

#include "clients/KlCondOnce.h"
#include "model/clients/KlientLookup.h"
#include "reports/analytics/plans/PlanFiles.h"
#include "reports/analytics/plans/PlanJournal.h"

namespace lmw::reports {

template <class Elem>
void TPlanJournal<Elem>::LoadPlan(TDateTime month) {
  ListPlan.clear();
  Rows.clear();
  SelDat = month;
  NameFilePlan = PlanMonthFile(PlanDir, month);
  NameFilePlanCopy = PlanOldFile(NameFilePlan);
  for (const Rec& r : PlanRecords<Rec>(ReadPlanBytes(NameFilePlan))) ListPlan.add(GetIndex(r), Make(r));
  VideoListPlan();
}

template <class Elem>
bool TPlanJournal<Elem>::SavePlan() {
  if (NameFilePlan.isEmpty()) return false;
  QByteArray bytes;
  // The whole list is written, including entries the current conditions keep out of the grid.
  for (const auto& [key, e] : ListPlan) AppendRecord(bytes, e.Rec);
  SavePlanBytes(NameFilePlan, bytes);
  return true;
}

template <class Elem>
void TPlanJournal<Elem>::CopyPlanFile(const QString& source) {
  if (NameFilePlan.isEmpty() || source.isEmpty()) return;
  QFile f(source);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(("Не удалось открыть " + source + ": " + f.errorString()).toStdString());
  SavePlanBytes(NameFilePlan, f.readAll());
  // Reloading drops the edits in ListPlan that were not saved; the file just replaced stays as
  // ".old".
  LoadPlan(SelDat);
}

template <class Elem>
bool TPlanJournal<Elem>::Passes(const Elem& e, const KlCondOnce& klPasses) const {
  // 1000 in SelMg or SelGr lets every manager or goods group through; other values must equal the
  // entry's code.
  return (SelMg == 1000 || e.Rec.MgCode() == SelMg) && (SelGr == 1000 || e.Rec.GrCode() == SelGr) &&
         klPasses(e.Rec.KlCode());
}

template <class Elem>
void TPlanJournal<Elem>::VideoListPlan() {
  Rows.clear();
  // A client's plans of several managers and nets: its group asked once.
  const KlCondOnce klPasses = KlCondOnce::group(SelKl);
  for (const auto& [key, e] : ListPlan)
    if (Passes(e, klPasses)) Rows.push_back(e);
  SortRows();
}

template <class Elem>
void TPlanJournal<Elem>::SortRows() {
  // Rows that tie, such as one client's plans for two networks, keep the order of ListPlan because
  // the sort is stable.
  std::stable_sort(Rows.begin(), Rows.end(), [](const Elem& a, const Elem& b) {
    if (a.Rec.MgCode() != b.Rec.MgCode()) return a.Rec.MgCode() < b.Rec.MgCode();
    if (a.Rec.GrCode() != b.Rec.GrCode()) return a.Rec.GrCode() < b.Rec.GrCode();
    return KeyTextLess(a.KlName, b.KlName);
  });
}

template <class Elem>
bool TPlanJournal<Elem>::InsPlan(const Rec& r) {
  if (ListPlan.contains(GetIndex(r))) {
    PlanDuplicateMessage();
    return false;
  }
  ListPlan.add(GetIndex(r), Make(r));
  VideoListPlan();
  return true;
}

template <class Elem>
bool TPlanJournal<Elem>::EditPlan(const QString& oldKey, const Rec& r) {
  auto it = ListPlan.find(oldKey);
  if (it == ListPlan.end()) return false;
  const Rec old = it->second.Rec;
  // The old entry leaves before the duplicate test, otherwise an edit that changes only sums and
  // keeps its key, say "5=1000=42=1000", would collide with itself. The record was copied above
  // because erasing invalidates the iterator.
  ListPlan.erase(it);
  if (ListPlan.contains(GetIndex(r))) {
    ListPlan.add(oldKey, Make(old));
    PlanDuplicateMessage();
    VideoListPlan();
    return false;
  }
  ListPlan.add(GetIndex(r), Make(r));
  VideoListPlan();
  return true;
}

template <class Elem>
void TPlanJournal<Elem>::DelPlan(const QStringList& keys) {
  for (const QString& k : keys) {
    auto it = ListPlan.find(k);
    if (it != ListPlan.end()) ListPlan.erase(it);
  }
  VideoListPlan();
}

template <class Elem>
void TPlanJournal<Elem>::DividePlan(const QString& key, bool divide) {
  auto it = ListPlan.find(key);
  if (it == ListPlan.end() || !PlanIsGroup(it->second.Rec.KlCode())) return;
  // A copy, because the entry is erased before the loop makes the clients' plans from it.
  const Rec group = it->second.Rec;
  ListPlan.erase(it);
  const auto clients = PlanGroupClients(group.KlCode());
  for (const auto& [kod, mg] : clients) {
    Rec r = group;
    r.setKlCode(kod);
    r.setMgCode(mg);
    if (divide) DivideSums(r, int(clients.size()));
    // A client that already has a plan under this key keeps it, and its share is not passed to the
    // others: with 10 clients and a sum of 1000, each new plan gets 100 even if two clients are
    // skipped.
    if (!ListPlan.contains(GetIndex(r))) ListPlan.add(GetIndex(r), Make(r));
  }
  VideoListPlan();
}

}  // namespace lmw::reports
