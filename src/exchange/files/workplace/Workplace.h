#pragma once
// The workplace exchange of file-mode databases: the exchange set a database
// writes of its documents (folders "DAT" and "COMMON"), its import into
// another database with the counterparty and goods codes translated through
// the transfer tables, the synchronisation of those tables and the database
// number. Every run holds the store's write lock.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/files/IECond.h"

namespace lmw {
struct Naklad_1;
struct Prihod_1;
struct Prihod_2;
struct Vdok_1;
struct Work_1;
struct TAccountRec;
}  // namespace lmw

namespace lmw::exchange {

// Paths of an exchange set under its folder; "DAT" and "COMMON" are found
// whatever their letter case.
struct TWpSet {
  explicit TWpSet(const QString& dir);
  QString dir, dat, common;
  QString nz, nt, pz, pt, vz, vt, az, at, wz, wt, balans, klient, numwp, dcodekl, dcodenn, version;
};

// Progress by stages: position, maximum, stages, stage.
using WpProgress = std::function<void(qint64, qint64, int, int)>;

// The selection of the exchange windows over cond.
bool WpMoveNkl(const TIECond& c, const Naklad_1& r);
bool WpMovePrh(const TIECond& c, const Prihod_1& r);
bool WpMoveVnk(const TIECond& c, const Vdok_1& r);
bool WpMoveRePr(const TIECond& c, const Prihod_1& r);
bool WpMoveWork(const TIECond& c, const Work_1& r);
bool WpMoveAc(const TIECond& c, const TAccountRec& r);

// The export of the set into cond.Dir (its "DAT" and "COMMON" made there,
// the folder itself not): sixteen files, every document file made anew.
void ExportWorkplaceSet(const TIECond& cond, const WpProgress& progress = {});

// The database number of "\dat\numwp.dat" written as record 0 (the file
// must exist) and made the running program's at once.
void SaveNumWP(int32_t n);

// The used-number marks of one document kind (numbers 1..500000).
class TFreeNumbers {
 public:
  static constexpr int32_t kMax = 500000;
  TFreeNumbers() : marks_(kMax, 0) {}
  void Mark(int32_t n) {
    if (n >= 1 && n <= kMax) marks_[size_t(n - 1)] = 1;
  }
  // The lowest free number, marked used; with none left message 232 and
  // the number after the last handed out.
  int32_t FreeNom();
  int32_t LastFreeNom = 0;

 private:
  std::vector<uint8_t> marks_;
  int32_t from_ = 1;  // every number below is used
};

struct TDecodeNNItem {
  int32_t WP = 0;
  double Code = 0, LCode = 0;
};

// The import window's options.
struct TWpImportOptions {
  bool BuhCen = false, Dadez = false, StopStrange = false, NotDec = false, StopGrup = false;
};

// One import of a set (and its information); the translations live for
// the run only.
class TWorkplaceImport {
 public:
  TWorkplaceImport();
  ~TWorkplaceImport();
  TIECond cond;
  TWpImportOptions opt;
  WpProgress progress;

  // The set check of cond.Dir: numwp (210), versions (218, 219), messages
  // with visible; cond.WorkP gets the set's number (0 without).
  bool TestNumWP(bool visible);
  // The import; false when the set check failed. Throws on input/output
  // errors after releasing the lock and saving the goods table.
  bool Work();
  // The information lines on the set, empty when the check failed.
  QStringList Info();

  // ---- translation (inside a run) ----
  int32_t NewCodeKl(int32_t OldCode);
  double NewCodeNN(double OldCode);
  void SinhroKl();
  // ---- line treatments (the first line is the placeholder) ----
  void CompresTl(std::vector<Prihod_2>& l) const;
  void StopStrangeTl(std::vector<Prihod_2>& l) const;
  void StopStrangeGrup(std::vector<Prihod_2>& l) const;
  std::set<int32_t> SetOutGrup;
  int32_t ThisWP = 1;

  struct Run;

 private:
  std::unique_ptr<Run> run_;
};

// The import protocol "ie_prot.txt" of the temporary folder.
QString WpProtocolPath();

// The synchronisation with partner NewWP: every code this database knows
// recorded as translating to itself.
void SinhroWork(int32_t NewWP, const WpProgress& progress = {});

// ---- the client transfer table's editor ----

struct TDecodeKlElem {
  bool KeyDel = false;
  int32_t Ind = 0;
  int32_t WP = 0, Code = 0, LCode = 0;
  QString NameNew;
};
// Every record of "\dat\dcodekl.dat" in file order with the name of its
// LCode here (an input/output error when the table is missing); under the
// caller's lock.
std::vector<TDecodeKlElem> LoadDecodeKl(const std::function<void(int)>& percent = {});
// The table rewritten with the rows given, in their order.
void SaveDecodeKl(const std::vector<const TDecodeKlElem*>& rows);

// ---- orders ----

// The first integer of the store's "\dat\version.dat" against the
// folder's (0 when unreadable): 219 or 218 with visible when they differ.
bool TestOrdersVersion(const QString& dir, bool visible);
// An order: number above 0, the order mark f4 and, with a period, its date
// in DtB <= date < DtE.
struct TOrdersRun {
  QString Dir;
  TDateTime DtB = 0, DtE = 0;
  WpProgress progress;
  // The orders of the period into Dir's "DAT" (made when missing), the
  // store's version file after them; message 242.
  void Export();
  // The folder's orders of the period appended with the lowest free
  // numbers, codes unchanged; false when the version check failed;
  // message 243.
  bool Import();
  // The information lines over every order of the folder; empty when the
  // version check failed.
  QStringList Info();
};

}  // namespace lmw::exchange
