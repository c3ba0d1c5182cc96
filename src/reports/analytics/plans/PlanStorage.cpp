// The plans' two storage sides: the passes over the sales and the money
// operations, the plan-fact plans, and the lists of teams and branches.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/Prefetch.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "db/TableRecords.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/plans/PlanFiles.h"
#include "reports/framework/RepCopy.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsLists.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

namespace {

bool planInMonths(TDateTime month, TDateTime from, TDateTime to) { return month >= from && month < to; }

const QString& planFaktPath(int code) { return code == 2 ? fileTable().plfaknac.path : fileTable().planfakt.path; }

std::vector<PlanFaktFileRec> planFaktRecords(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(("Не удалось открыть " + path + ": " + f.errorString()).toStdString());
  return PlanRecords<PlanFaktFileRec>(f.readAll());
}

// Teams: the trimmed second classification text of each group 101..450 the
// test admits, each once.
void addPlanTeams(QStringList& teams, const std::function<bool(int32_t)>& exists) {
  for (int32_t code = 101; code <= 450; ++code) {
    if (!exists(code)) continue;
    const TKlElemOpt* e = KlientDir().FastAttrKS(code);
    const QString t = e ? e->Prim02.trimmed() : QString();
    if (!t.isEmpty() && !teams.contains(t)) teams << t;
  }
}

}  // namespace

namespace {

int g_planSalesParts = 0;

// The headers a part of the pass reads at the least and a round of it at
// the most: fewer would cost more in the threads' start than their reads;
// more, memory kept. Past four parts the reads wait on memory, not cores.
constexpr qint64 kPlanHeadsPerPart = 8192;
constexpr qint64 kPlanPartsAtMost = 4;
// A round is read in pieces of about this many headers, each taken by the
// next part free.
constexpr qint64 kPlanHeadsPerPiece = 2048;

// The bytes of a line the sums read (its group, quantity and prices), and
// how many documents ahead of the one handed on their lines are asked for.
constexpr int kPlanFiguresAt = 248, kPlanFiguresEnd = 291;
constexpr size_t kPlanAskAhead = 2;

// A header the pass keeps, with its place in the file.
struct PlanHead {
  qint64 at;
  Naklad_1 head;
};

}  // namespace

void setPlanSalesParts(int parts) { g_planSalesParts = std::max(0, parts); }

void AnalyticsStorage::PlanSales(TDateTime from, TDateTime to, bool useCopy, const PlanProgress& progress,
                                 const PlanSaleFn& fn) {
  PlanSaleLines(from, to, useCopy, progress, [&fn](const Naklad_1& z, std::span<const Prihod_2> lines) {
    for (const Prihod_2& t : lines) fn(z, t);
  });
}

template <>
void AnalyticsStorageSide<StoreSide::File>::PlanSaleLines(TDateTime from, TDateTime to, bool useCopy,
                                                          const PlanProgress& progress, const PlanSaleLinesFn& fn) {
  // Declared before the lock: the lock is given back first, then the copy.
  RepCopySwitch copy;
  if (useCopy) copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  TypedFile<Naklad_1> z(ft.nz_a.path);
  z.open();
  // The lines looked at where they lie (under the lock, through the lines
  // file's kept mapping), not copied: fn keeps none.
  RecordSpan<Prihod_2> t(ft.nt_a.path, SpanMode::Mapped);
  const qint64 n = z.count();
  // A round of headers is read in pieces at once, each piece its own
  // headers only, taken by the parts as they come free, and the period's
  // posted ones kept; fn then has their lines in the file's order, as one
  // walk gives them: each piece's as soon as the caller finds it and every
  // piece before it over, while the threads still read. A part whose thread
  // waits for a core holds up the round by its piece alone. The lists are
  // kept for the next pass: its headers take no fresh memory.
  const int parts = g_planSalesParts > 0
                        ? g_planSalesParts
                        : sys::partsOnCores(std::min(kPlanPartsAtMost, (n + kPlanHeadsPerPart - 1) / kPlanHeadsPerPart));
  const auto piecesOf = [parts](qint64 heads) {
    return size_t(std::max<qint64>(parts, (heads + kPlanHeadsPerPiece - 1) / kPlanHeadsPerPiece));
  };
  thread_local std::vector<std::vector<PlanHead>> keptHere;
  std::vector<std::vector<PlanHead>>& kept = keptHere;  // the caller's, in every part
  kept.resize(piecesOf(std::min(n, qint64(parts) * kPlanHeadsPerPart)));
  std::vector<std::optional<TypedFile<Naklad_1>>> own(static_cast<size_t>(parts));
  const QString zPath = ft.nz_a.path;
  // Whether a month is in the period, kept for the part's next document:
  // the invoices come mostly in date order.
  struct Month {
    int month = -1;
    bool in = false;
  };
  std::vector<Month> months(static_cast<size_t>(parts));
  if (progress) progress(0, int(n));
  qint64 shown = 0;
  // Where the lines are mapped, the figures' cache lines of the lines a few
  // documents ahead are asked for while fn takes these: a cold walk then
  // waits on several lines' memory at once, not on each in turn.
  const unsigned char* mappedLines = t.mapped();
  const qint64 lineCount = t.count();
  const auto ask = [&](const Naklad_1& h) {
    const qint64 b = std::max<qint64>(h.bp() + 1, 0), e = std::min<qint64>(h.ep() + 1, lineCount);
    for (qint64 i = b; i < e; ++i) {
      const unsigned char* line = mappedLines + i * Prihod_2::kSize;
      prefetchLine(line + kPlanFiguresAt);
      prefetchLine(line + kPlanFiguresEnd - 1);
    }
  };
  // On the caller's thread alone: fn, progress and the lines' mapping are
  // the caller's.
  const auto handOn = [&](const std::vector<PlanHead>& piece) {
    for (size_t j = 0; j < piece.size(); ++j) {
      const PlanHead& k = piece[j];
      if (mappedLines && j + kPlanAskAhead < piece.size()) ask(piece[j + kPlanAskAhead].head);
      if (progress && k.at / 256 != shown / 256) progress(int(k.at / 256 * 256), int(n));
      shown = k.at;
      const std::span<const Prihod_2> lines = headLinesIn(t, k.head);
      if (!lines.empty()) fn(k.head, lines);
    }
  };
  for (qint64 round = 0; round < n; round += qint64(parts) * kPlanHeadsPerPart) {
    const qint64 inRound = std::min(n - round, qint64(parts) * kPlanHeadsPerPart);
    const size_t pieces = piecesOf(inRound);
    const auto pieceFrom = [&](size_t i) { return round + inRound * qint64(i) / qint64(pieces); };
    sys::InPiecesInOrder(
        parts, pieces,
        [&](int p, size_t i) {
          std::vector<PlanHead>& out = kept[i];
          out.clear();
          const qint64 first = pieceFrom(i), end = pieceFrom(i + 1);
          if (first >= end) return;
          TypedFile<Naklad_1>* zp = &z;
          if (p > 0) {
            if (!own[size_t(p)]) own[size_t(p)].emplace(zPath).open();
            zp = &*own[size_t(p)];
          }
          Month& last = months[size_t(p)];
          // Read a chunk at a time into a buffer the part's thread keeps: a
          // read window would read on into the next piece's headers.
          thread_local std::vector<Naklad_1> buf;
          buf.resize(size_t(std::min(kWalkChunk, end - first)));
          for (qint64 c = first; c < end; c += kWalkChunk) {
            const qint64 count = std::min(kWalkChunk, end - c);
            zp->file().readDirect(c, count, buf.data());
            for (qint64 k = 0; k < count; ++k) {
              const Naklad_1& h = buf[size_t(k)];
              if (!(h.n() > 0 && h.f1() && h.f2())) continue;
              const int month = int(h.m()) | int(h.g()) << 8;
              if (month != last.month) {
                last.month = month;
                last.in = planInMonths(EncodeDateSafe(1, h.m(), h.g()), from, to);
              }
              if (last.in) out.push_back({c + k, h});
            }
          }
        },
        [&](size_t i) { handOn(kept[i]); });
  }
  z.close();
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::PlanSaleLines(TDateTime from, TDateTime to, bool,
                                                         const PlanProgress& progress, const PlanSaleLinesFn& fn) {
  if (progress) progress(10, 100);
  const TDataModCore::TGrSet none{};
  forEachRow(DataModReports().SelectRepNklNoBuf(from, to, -1, 1000, -1, -1, QString(), QString(), none, none, false,
                                                false, nullptr, false, false),
             nullptr, [&](const fb::Query& q) {
               const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
               if (!(z.n() > 0 && planInMonths(EncodeDateSafe(1, z.m(), z.g()), from, to))) return;
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               fn(z, {&t, 1});
             });
}

template <>
void AnalyticsStorageSide<StoreSide::File>::PlanPayments(TDateTime from, TDateTime to, bool useCopy,
                                                         const PlanProgress& progress, const PlanPaymentFn& fn) {
  RepCopySwitch copy;
  if (useCopy) copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  QFile f(fileTable().balans.path);
  if (!f.exists()) return;
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(("Не удалось открыть " + f.fileName() + ": " + f.errorString()).toStdString());
  const std::vector<TAccountRec> recs = PlanRecords<TAccountRec>(f.readAll());
  for (size_t i = 0; i < recs.size(); ++i) {
    if (progress && i % 256 == 0) progress(int(i), int(recs.size()));
    const TAccountRec& b = recs[i];
    if (b.n() >= 0 && planInMonths(EncodeDateSafe(1, b.m(), b.g()), from, to)) fn(b.KodI(), b.Sum());
  }
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::PlanPayments(TDateTime from, TDateTime to, bool,
                                                        const PlanProgress& progress, const PlanPaymentFn& fn) {
  if (progress) progress(10, 100);
  forEachRow(DataModReports().SelectRepBalansNoBuf(from, to, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (b.n() >= 0 && planInMonths(EncodeDateSafe(1, b.m(), b.g()), from, to)) fn(b.KodI(), b.Sum());
  });
}

template <>
void AnalyticsStorageSide<StoreSide::File>::LoadPlanSums(int code, PlanSums& sums) {
  for (auto& s : sums) s.second = 0;
  const QString& path = planFaktPath(code);
  if (!QFile::exists(path)) return;
  FlatStoreLocker lock(FlatLockRead);
  const std::vector<PlanFaktFileRec> recs = planFaktRecords(path);
  for (auto& [key, sum] : sums)
    for (const PlanFaktFileRec& r : recs)
      if (r.StCode().trimmed() == key) {
        sum = r.PlanSum();
        break;
      }
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::LoadPlanSums(int code, PlanSums& sums) {
  for (auto& [key, sum] : sums) sum = DataModSalesForce().SelectPlanFakt(key, code).PlanSum;
}

template <>
void AnalyticsStorageSide<StoreSide::File>::SavePlanSum(int code, const QString& key, double sum) {
  const QString& path = planFaktPath(code);
  FlatStoreLocker lock(FlatLockWrite);
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite))
    throw std::runtime_error(("Не удалось открыть " + path + ": " + f.errorString()).toStdString());
  // A saved key is updated in place, a new one appended: one record a key.
  const std::vector<PlanFaktFileRec> recs = PlanRecords<PlanFaktFileRec>(f.readAll());
  qint64 at = qint64(recs.size());
  for (size_t i = 0; i < recs.size(); ++i)
    if (recs[i].StCode().trimmed() == key) {
      at = qint64(i);
      break;
    }
  PlanFaktFileRec r = at < qint64(recs.size()) ? recs[size_t(at)] : PlanFaktFileRec{};
  r.setStCode(key);
  r.setPlanSum(sum);
  if (!f.seek(at * PlanFaktFileRec::kSize) ||
      f.write(reinterpret_cast<const char*>(r.data()), PlanFaktFileRec::kSize) != PlanFaktFileRec::kSize ||
      !f.flush())
    throw std::runtime_error(("Не удалось записать " + path + ": " + f.errorString()).toStdString());
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::SavePlanSum(int code, const QString& key, double sum) {
  DataModSalesForce().InsertPlanFakt(TRecPF{key, sum}, code);
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::SaveNextPlans(int, const PlanSums&) {
  return false;
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::SaveNextPlans(int code, const PlanSums& sums) {
  for (const auto& [key, sum] : sums) DataModSalesForce().InsertPlanFakt(TRecPF{key, sum}, code);
  return true;
}

template <>
void AnalyticsStorageSide<StoreSide::File>::PlanFaktChoices(QStringList& teams, QStringList&) {
  addPlanTeams(teams, [](int32_t) { return true; });
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::PlanFaktChoices(QStringList& teams, QStringList& branches) {
  // The groups and their tags at once, not a statement or two a code.
  TDmClients& dm = DataModClients();
  const std::set<int32_t> groups = dm.SelectKlCodes(3);
  addPlanTeams(teams, [&](int32_t code) { return groups.count(code) > 0; });
  auto add = [&](const QString& t) {
    if (!t.trimmed().isEmpty() && !branches.contains(t)) branches << t;
  };
  for (const QString& t : dm.SelectGroupTagsOf(1, 101, 450)) add(t);
  for (int32_t tag : {500, 501, 502}) add(dm.SelectKlTag(tag, 101));
}

template <>
void AnalyticsStorageSide<StoreSide::File>::GroupBranches(std::map<int32_t, QString>&) {}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::GroupBranches(std::map<int32_t, QString>& tag1) {
  std::map<QString, TRecTag> tags;
  DataModClients().SelectKlTags(tags);
  for (const auto& [key, t] : tags)
    if (t.TagCode == 1) tag1[t.KlCode] = t.Name;
}

}  // namespace lmw::reports
