/*
 * Keeps the opening balances of each organisation: reads and writes them as whole sets, sums them
 * for a client, group or account, and prepares the rows of their editor. The free functions pass
 * the call to the storage in force; the file side has one file for each organisation, the database
 * side goes through DataModClients. A save replaces the organisation's whole set, so callers must
 * hand over all the records that are to remain. One list shared by the program serves
 * LoadInitOstList, FindInitOst and SaveInitOstList until FreeInitOstList drops it.
 */
#include "clients/InitOst.h"
#include "clients/ClientStorageImpl.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Null means that no list is loaded. References given out by InitOstList and LoadInitOstList die
// when the list is loaded again or freed.
std::unique_ptr<std::vector<TInitOstElem>>& listPtr() {
  static std::unique_ptr<std::vector<TInitOstElem>> l;
  return l;
}

// A group or client sums its own record and those of its direct members.
bool belongs(int32_t rec, int32_t Kod) {
  if (rec == Kod) return true;
  return Kod > 100 && KlientDir().GrupKlDir(rec) == Kod;
}

// Organisation 0 starts with the balances kept before organisations existed.
void copyTotalToFirst(int32_t Org) {
  if (Org != 0) return;
  const QString total = InitOstPath(1000), first = InitOstPath(0);
  // An existing file of organisation 0 is never overwritten, so the copy is made once at most.
  if (!fs::exists(total) || fs::exists(first)) return;
  try {
    fs::copyFileKeepDate(total, first);
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));  // the read goes on with what is there
  }
}

}  // namespace

QString InitOstPath(int32_t Org) {
  QString p = fileTable().initost.path;
  if (Org != 1000) {
    // Organisation 1000 keeps the plain name; number 5 turns initost.dat into initost5.dat. The
    // last match is taken, so a folder of the same name earlier in the path is left alone, and 11
    // is the length of the name replaced.
    const qsizetype at = p.lastIndexOf(QStringLiteral("initost.dat"), -1, Qt::CaseInsensitive);
    if (at >= 0) p.replace(at, 11, QStringLiteral("initost%1.dat").arg(Org));
  }
  return p;
}

std::vector<TInitOst> ReadInitOstRecs(int32_t Org, bool Lock) { return clientStorage().readInitOstRecs(Org, Lock); }

std::vector<TInitOst> SqlClientStorage::readInitOstRecs(int32_t Org, bool) {
  std::vector<TInitOst> out;
  std::vector<TInitOstElem> rows;
  DataModClients().SelectInitDolg(Org, rows);
  out.reserve(rows.size());
  for (const TInitOstElem& e : rows) out.push_back(e.Rec);
  return out;
}

std::vector<TInitOst> FileClientStorage::readInitOstRecs(int32_t Org, bool Lock) {
  std::vector<TInitOst> out;
  std::optional<FlatStoreLockerIfFree> lock;
  if (Lock) lock.emplace(FlatLockRead);
  // Must come before the open below: that creates an empty file when there is none, and the old
  // balances would then no longer be copied.
  copyTotalToFirst(Org);
  TypedFile<TInitOst> file(InitOstPath(Org));
  if (!file.tryOpen()) {
    file.rewrite();  // a missing file starts empty
    return out;
  }
  out = file.readMany(0, file.count());
  return out;
}

void WriteInitOstRecs(int32_t Org, const std::vector<TInitOst>& recs, bool Lock) { clientStorage().writeInitOstRecs(Org, recs, Lock); }

void SqlClientStorage::writeInitOstRecs(int32_t Org, const std::vector<TInitOst>& recs, bool) {
  auto& dm = DataModClients();
  // Failures show as a change of this counter. Taking it before the first statement keeps earlier
  // errors from counting against this save.
  const int errors = dm.errorCount();
  dm.DeleteInitDolg(Org, false);
  for (const TInitOst& r : recs) {
    if (dm.errorCount() != errors) break;
    dm.InsertInitDolg(Org, r, false);
  }
  if (dm.errorCount() == errors) dm.CommitW();
  // Asked again because the commit itself may have failed; the rollback then covers the delete and
  // the inserts together.
  if (dm.errorCount() != errors) {
    dm.RollBackW();
    throw std::runtime_error(
        (QStringLiteral("Начальный долг не сохранен, прежние данные оставлены: ") + dm.lastError()).toStdString());
  }
  return;
}

void FileClientStorage::writeInitOstRecs(int32_t Org, const std::vector<TInitOst>& recs, bool Lock) {
  std::optional<FlatStoreLockerIfFree> lock;
  if (Lock) lock.emplace(FlatLockWrite);
  // Readers that opened the old file keep reading it whole; the new one
  // takes its name only when complete.
  const QString path = InitOstPath(Org), tmp = path + QStringLiteral(".new");
  try {
    fs::RecordFile f(tmp, TInitOst::kSize);
    f.rewrite();
    for (const TInitOst& r : recs) f.append(r.data());
    // The records must be on disk before the rename, or a power loss could leave the real name on
    // an incomplete file.
    f.sync();
    f.close();
    if (std::rename(tmp.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0)
      throw fs::IoError(QStringLiteral("Не удалось заменить файл"), path, errno);
  } catch (...) {
    // The rename is the last step, so on any failure before it the old file is untouched and only
    // the temporary one has to go.
    std::remove(tmp.toLocal8Bit().constData());
    throw;
  }
}

double GetInitDolgKS(int32_t Kod, int32_t Org, bool Lock) {
  return clientStorage().initDolgKS(Kod, Org, Lock);
}

double SqlClientStorage::initDolgKS(int32_t Kod, int32_t Org, bool) {
  // Codes 101 to 499 and those from 1001 take the group query; 100, 500 and 1000 still take the
  // single one.
  const bool grouped = (Kod > 100 && Kod < 500) || Kod > 1000;
  return grouped ? DataModClients().GetInitDolgGrup(Kod, Org) : DataModClients().GetInitDolg(Kod, Org);
}

double FileClientStorage::initDolgKS(int32_t Kod, int32_t Org, bool Lock) {
  double sum = 0;
  for (const TInitOst& r : readInitOstRecs(Org, Lock)) {
    // For account 7 with records of 100 and 50 the answer is 100; for a code above 100 all
    // matching records are added up.
    if (Kod <= 100) {
      if (r.Kod() == Kod) return r.SumOstR();  // an account: its first record
    } else if (belongs(r.Kod(), Kod)) {
      sum += r.SumOstR();
    }
  }
  return sum;
}

double GetInitDolgSel(int32_t Org) {
  const std::set<QString>& marked = MarkedKlList();
  return clientStorage().initDolgSel(Org, marked);
}

double SqlClientStorage::initDolgSel(int32_t Org, const std::set<QString>& marked) {
  return DataModClients().GetInitDolgSet(Org, QStringList(marked.begin(), marked.end()));
}

double FileClientStorage::initDolgSel(int32_t Org, const std::set<QString>& marked) {
  double sum = 0;
  // The marked codes are kept as decimal text, so the record's number is turned into text to be
  // looked up.
  for (const TInitOst& r : readInitOstRecs(Org, true))
    if (marked.count(QString::number(r.Kod()))) sum += r.SumOstR();
  return sum;
}

std::vector<TInitOstElem>& InitOstList() {
  if (!listPtr()) listPtr() = std::make_unique<std::vector<TInitOstElem>>();
  return *listPtr();
}

std::vector<TInitOstElem>& LoadInitOstList(bool Lock, int32_t Org) {
  // The old list is gone before the read starts; if the read throws, an empty list is left.
  listPtr() = std::make_unique<std::vector<TInitOstElem>>();
  std::vector<TInitOstElem>& l = *listPtr();
  for (const TInitOst& r : ReadInitOstRecs(Org, Lock)) l.push_back(TInitOstElem::CreateNew(r, QString()));
  return l;
}

double FindInitOst(int32_t Code) {
  // Unlike InitOstList, this creates no list: with none loaded, each code simply has a balance of
  // 0.
  if (!listPtr()) return 0;
  for (const TInitOstElem& e : *listPtr())
    if (e.Rec.Kod() == Code) return e.Rec.SumOstR();
  return 0;
}

void FreeInitOstList() { listPtr().reset(); }

// The list of the same organisation must be loaded first: with none, InitOstList makes an empty
// one and the stored balances are replaced by nothing.
void SaveInitOstList(bool Lock, int32_t Org) {
  std::vector<TInitOst> recs;
  for (const TInitOstElem& e : InitOstList())
    if (InitOstCodeStored(e.Rec.Kod()) && (e.Rec.SumOstR() != 0 || e.Rec.SumOstV() != 0)) recs.push_back(e.Rec);
  WriteInitOstRecs(Org, recs, Lock);
}

// ---- the editor's rows ----

std::vector<TInitOstElem> ReadInitOst(int32_t Org) {
  std::vector<TInitOstElem> rows;
  for (const TInitOst& r : ReadInitOstRecs(Org, true)) rows.push_back(TInitOstElem::CreateNew(r, QString()));
  std::unordered_map<int32_t, size_t> at;  // the first row of each code
  // emplace ignores a code already present, so a duplicate record keeps its row but gets no name.
  // Indexes are held because the push_back calls below may move the rows.
  for (size_t i = 0; i < rows.size(); ++i) at.emplace(rows[i].Rec.Kod(), i);
  rows.push_back(TInitOstElem::CreateNewGrSh());
  TKlientDir& dir = KlientDir();
  const QString indent = QStringLiteral("     ");
  // Names the stored rows found in the directory and adds a row for each entry that has no record,
  // unless its name is blank.
  auto named = [&](const TStGCollect& buf, bool account) {
    for (int i = 0; i < buf.Count(); ++i) {
      const TKlElemOpt* k = buf.As<TKlElemOpt>(i);
      if (auto it = at.find(k->Kod); it != at.end()) {
        // The cut comes after the indent, leaving 5 blanks and up to 100 characters of the name.
        rows[it->second].Name = (indent + k->Name).left(105);
      } else if (!TrimCtlRight(k->Name).isEmpty()) {
        TInitOstElem e = account ? TInitOstElem::CreateNewSh(k->Kod, k->Name)
                                 : TInitOstElem::CreateNewKl(k->Kod, k->Gr, k->Name);
        e.Name = e.Name.left(105);
        rows.push_back(e);
      }
    }
  };
  named(dir.StGBufKl, false);
  for (int i = 0; i < dir.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = dir.StGBufGr.As<TKlElemOpt>(i);
    if (!at.count(g->Kod)) rows.push_back(TInitOstElem::CreateNewGr(g->Kod, g->Name));
  }
  named(dir.StGBufSh, true);
  return rows;
}

bool InitOstIsHeading(const TInitOstElem& e) { return e.Rec.Kod() == e.Gr; }

// Sorts by group number, puts a group's heading ahead of its members, then compares the names by
// their Windows-1251 bytes.
int CompareInitOst(const TInitOstElem& a, const TInitOstElem& b) {
  if (a.Gr != b.Gr) return a.Gr < b.Gr ? -1 : 1;
  const bool ha = InitOstIsHeading(a), hb = InitOstIsHeading(b);
  if (ha != hb) return ha ? -1 : 1;
  // Rows of equal names all stay: the first goes ahead.
  return cp::toCp1251(a.Name) > cp::toCp1251(b.Name) ? 1 : -1;
}

// One signed amount is spread over two columns: 50 shows in column 3 and -50 as 50 in column 4,
// with a dash in the other; zero gives two dashes.
QString InitOstCellText(const TInitOstElem& e, int col) {
  static const QString dash = QStringLiteral("        -");
  const double s = e.Rec.SumOstR();
  switch (col) {
    case 1: return QString::number(e.Rec.Kod()).rightJustified(7);
    case 2: return e.Name;
    case 3: return s > 0 ? FmtKolType(12, 2, QStringLiteral("n"), s) : dash;
    case 4: return s < 0 ? FmtKolType(12, 2, QStringLiteral("n"), -s) : dash;
  }
  return {};
}

bool InitOstInGrid(TInitOstElem& e, int col, const QString& text) {
  if (col != 3 && col != 4) return false;
  // Parsing twice with different defaults tells a typed 0 from bad text: "abc" gives 0 and 1 and
  // is refused, "12.5" gives 12.5 both times.
  const double a = StrToFloatDefDot(text.trimmed(), 0), b = StrToFloatDefDot(text.trimmed(), 1);
  if (a != b) return false;  // not a number: the amount stays
  // Column 4 takes amounts without their sign, so 50 typed there is stored as -50 and
  // InitOstCellText shows it in the same column.
  e.Rec.setSumOstR(col == 3 ? a : -a);
  return true;
}

void SaveInitOstRows(int32_t Org, const std::vector<const TInitOstElem*>& rows, bool Lock) {
  std::vector<TInitOst> recs;
  // Rows with both amounts within 0.005 of zero are left out, which removes their stored records:
  // 0.004 goes, 0.01 stays.
  for (const TInitOstElem* e : rows)
    if (InitOstCodeStored(e->Rec.Kod()) && (std::abs(e->Rec.SumOstR()) > 0.005 || std::abs(e->Rec.SumOstV()) > 0.005))
      recs.push_back(e->Rec);
  WriteInitOstRecs(Org, recs, Lock);
}

}  // namespace lmw
