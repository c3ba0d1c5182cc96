#pragma once
// Where the delivery steps of the sales invoices are read and written: the
// store's invoice files or the database. Both sides are in NStep.cpp.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/StoreSide.h"
#include "base/dates/DateTime.h"

namespace lmw {

class TRecNCar;
struct TRecEditCount;
class TRecKlDistr;
class TRecDogList;
struct Prihod_2;
struct Naklad_1;
class TRecTrend;
class TRecCarDrive;
struct TRecPath;
class TZagNkl;

// What a journal load asks of the storage; the filters on header fields
// common to both modes are applied by the journal itself.
struct StepFilter {
  TDateTime from = 0, to = 0;  // to excluded
  bool byDatR = false;         // the delivery date instead of the invoice date
  // Each invoice's weight, volume and value from its lines, and its purchase
  // value from its header, on the database too (the route forming; the
  // journal's rows there carry none).
  bool lineTotals = false;
  int32_t sh = -1;             // account, -1 all
  int32_t sek = -1;            // a section of the lines (database only), -1 none
  // The progress of the read: header record of all (the store), or a
  // percentage of 100 (the database).
  std::function<void(qint64 pos, qint64 max)> progress;
};

// The documents of the distribution to cars: posted, saved unposted and
// orders of a document kind (-1 all) dated from..to.
struct OrderFilter {
  TDateTime from = 0, to = 0;
  int32_t prov = -1;
  bool posted = true, unposted = false, orders = true;
  // The progress of the read: header record of all (the store only).
  std::function<void(qint64 pos, qint64 max)> progress;
};

// One posted invoice of the day statistics.
struct DayStatDoc {
  TDateTime datR = 0;
  int32_t car = 0;
  QString carName;
  int32_t boxes = 0, lines = 0, picker = 0;
  double weight = 0, packs = 0;
};

// A picker's totals over the lines of the invoices it picked.
struct PickerTotals {
  double lines = 0, kol = 0, weight = 0;
};

// The picking board's candidate invoices: posted, of the account, delivered
// from..to, without the excluded cars; with the delay issued more than 15
// minutes ago. One row per picking row of the invoice (none: one row of
// zeros).
struct PickQuery {
  TDateTime from = 0, to = 0;
  int32_t sh = 0;
  int32_t notCar[5] = {0, 0, 0, 0, 0};
  bool delay = false;
};
struct PickCandidate {
  int32_t n = 0, kod = 0, nabNom = 0, nabCode = 0, boxCount = 0, carCode = 0, rcount = 0;
  int32_t zone[4] = {0, 0, 0, 0};  // lines of zones 1..4
  TDateTime dat = 0, datR = 0, begin = 0, end = 0, printTime = 0;
  bool fprint = false;
};
// A finished picking row with the lines and quantity of its zone.
struct PickRepRow {
  int32_t docNom = 0, nabNom = 0, nabCode = 0, rcount = 0;
  double kol = 0;
};

class LogisticsStorage {
 public:
  virtual ~LogisticsStorage() = default;
  // A deed done one way over the store's files and another over the
  // database runs the one of this side (either may be empty: the statistics
  // read from the database alone, the exports of the files alone).
  virtual void RunSide(StoreTwin file, StoreTwin sql) = 0;
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }
  // The posted invoices of the filter, unsorted.
  virtual void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) = 0;
  // Stores the named fields of the row's invoice; the row then holds the
  // invoice as stored. False when the write failed (the row re-read).
  virtual bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) = 0;
  // The same for several rows at once: in file mode under one write lock
  // and one scan of the headers. The count of rows not stored.
  virtual int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) = 0;
  // The posted invoices delivered from..to with a forwarder of the list,
  // of an account (-1 all). False where the statistics cannot be read (the
  // store's files keep no direction names).
  virtual bool loadDayStat(TDateTime from, TDateTime to, int32_t sh, std::vector<DayStatDoc>& docs) = 0;
  // A picker's lines, quantity and weight of invoices dated from..to, of
  // the ";"-separated goods groups (blank: all); its groups as kept for it.
  virtual PickerTotals pickerTotals(TDateTime from, TDateTime to, int32_t picker, const QString& groups) = 0;
  virtual QString pickerGroups(int32_t picker) = 0;
  virtual void setPickerGroups(int32_t picker, const QString& groups) = 0;
  // The quantity corrections of invoices dated from..to, as stored; on the
  // database with byPickers one per picker of the invoice (as Code1), of
  // the ";"-separated goods groups (blank: all).
  virtual void forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                                const std::function<void(const TRecEditCount&)>& f) = 0;
  // The branches (tag 1 of the client groups), sorted, and the active
  // buyers of one; none in file mode.
  virtual QStringList branches() = 0;
  virtual void loadDistr(const QString& branch, std::vector<TRecKlDistr>& rows) = 0;
  // The distribution's documents, unsorted.
  virtual void loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) = 0;
  // Each line of the rows' invoices as stored, with its row.
  virtual void forEachLine(const std::vector<const TRecNCar*>& rows,
                           const std::function<void(const TRecNCar&, const Prihod_2&)>& f) = 0;

  // The client's posted invoices with what was paid against each, in load
  // order (debt-free ones included).
  virtual void loadDolg(int32_t kl, std::vector<TRecDogList>& rows) = 0;

  // The operator's notes of invoices (database only: false in file mode).
  virtual QString invoiceNote(int32_t n) = 0;
  virtual bool setInvoiceNote(int32_t n, const QString& text) = 0;
  // The date and own organisation of an invoice (org kept when none).
  virtual TDateTime invoiceDateAndOrg(int32_t n, int32_t& org) = 0;

  // Each posted complete invoice dated from..to with its line count and
  // sale sum; on the database the picked internal transfers too (picker,
  // issuing and receiving account, lines, sum; none in file mode).
  virtual void forEachSaleTotals(TDateTime from, TDateTime to,
                                 const std::function<void(const Naklad_1&, int, double)>& f) = 0;
  virtual void forEachPickedTransfer(TDateTime from, TDateTime to,
                                     const std::function<void(int32_t, int32_t, int32_t, int, double)>& f) = 0;

  // The journal's database picking: lines of the invoice (header id) in
  // all, in groups marked "{1}" and "{2}"; a picker on a stage row; the
  // names of the invoice's goods groups; none in file mode.
  virtual void nab12Counts(int32_t id, int& all, int& mark1, int& mark2) = 0;
  virtual void setNabor(int32_t doc, int32_t stage, int32_t picker) = 0;
  virtual QString groupText(int32_t id) = 0;

  // The picking board (database only; the store's side has no picking).
  virtual void pickCandidates(const PickQuery& q, std::vector<PickCandidate>& rows) = 0;
  // Takes the stage only where nobody holds it: false when another did.
  virtual bool claimPick(int32_t doc, int32_t stage, int32_t picker) = 0;
  virtual void finishPick(int32_t doc, int32_t picker) = 0;
  virtual void addBoxes(int32_t doc, int32_t boxes) = 0;
  // One box where the invoice has none.
  virtual void setOneBox(int32_t doc) = 0;
  virtual void pickReport(TDateTime from, TDateTime to, std::vector<PickRepRow>& rows) = 0;
  // The names of the invoice's pickers, ";"-joined.
  virtual QString pickersOf(int32_t doc) = 0;
  virtual void loadInvoice(int32_t doc, Naklad_1& head, std::vector<Prihod_2>& lines) = 0;
  virtual int32_t serialOf(int32_t nn, TDateTime dat, TDateTime datPr) = 0;
  // The print mark and its time; false when it was not stored.
  virtual bool markPrinted(int32_t doc, TDateTime at) = 0;

  // ---- Routes (src/logistics/routes) ----
  // The directions list, or with cars the car and driver list, in stored
  // order; the whole list stored in place of the old one.
  virtual std::vector<TRecTrend> loadTrends(bool cars) = 0;
  virtual void saveTrends(bool cars, const std::vector<TRecTrend>& list) = 0;
  // The drivers and vehicles (database only: none in file mode); a new id.
  virtual std::vector<TRecCarDrive> loadCarDrives() = 0;
  virtual void saveCarDrive(const TRecCarDrive& r) = 0;
  virtual int32_t newUniverId() = 0;
  // The live route sheets dated from..to (to excluded) with their invoice
  // numbers: the store's one file holds every archive, the database only
  // the archive fcode's.
  virtual void loadPaths(TDateTime from, TDateTime to, int32_t fcode, std::vector<TRecPath>& rows) = 0;
  // Stores a sheet: the store overwrites the record at pos (0..count-1) or
  // appends; the database updates the row rec.Ind (pos >= 0) or inserts
  // with the invoice rows. rec leaves as stored. False with a message text.
  virtual bool acceptPath(TRecPath& rec, int32_t pos, int32_t fcode, QString& err) = 0;
  // Deletes the sheet at pos (the store marks it, the database drops it).
  virtual bool deletePath(int32_t pos, QString& err) = 0;
  // The client's latitude and longitude into its card ("klient.dat" under
  // the write lock, or the database's row); false when there is no card.
  virtual bool setClientCoords(int32_t kod, double n, double e) = 0;
  // The sales invoice headers whose numbers ";n;m;" holds, with their sale
  // (Sum) and purchase (SumZ) totals and the markup (SumNac); the store in
  // file order, the database by id. Names are left to the caller.
  virtual void loadSheetInvoices(const QString& text, std::vector<TZagNkl>& rows) = 0;
  // A text of the key-value table (the carrier of the waybill under code
  // 500); empty in file mode, which keeps none.
  virtual QString infoText(int32_t code, const QString& key) = 0;
};

LogisticsStorage& logisticsStorage();
// Puts a storage (not owned) in place of the mode's own; nullptr restores it.
// Tests watch or fail the database's steps through it.
void setLogisticsStorage(LogisticsStorage* s);

}  // namespace lmw
