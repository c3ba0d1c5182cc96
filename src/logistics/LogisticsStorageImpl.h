/*
 * Declares the file side and the database side of LogisticsStorage, between which
 * logisticsStorage() chooses. Neither class has data members, so one static object of each can
 * serve every caller and nothing is remembered between calls. The base's methods other than
 * RunTwin and the destructor are pure: a new one there needs an override in both classes, or the
 * static objects no longer compile. Where the file side has nothing to do, its override is written
 * out here and gives a neutral answer.
 */
#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "logistics/LogisticsStorage.h"

namespace lmw {

// Forward declarations are enough here, since the signatures use these types only by reference or
// inside function and vector parameters. Code that touches their members must include the store's
// record headers itself.
struct Naklad_1;
struct Prihod_2;
template <class R>
class TypedFile;
// Runs f with the store's two invoice files open under the read lock.
void withInvoiceFiles(const std::function<void(TypedFile<Naklad_1>&, TypedFile<Prihod_2>&)>& f);

// The overrides with a body here touch no file. Those that fill a list leave the caller's vector
// as it came, without clearing it, so a caller that reuses a vector must empty it first.
class FileLogisticsStorage final : public LogisticsStorage {
 public:
  // Runs its own twin at once, on the caller's thread, and drops the other unrun; the database
  // class does the reverse.
  void RunSide(StoreTwin file, StoreTwin) override { file(); }
  PickerTotals pickerTotals(TDateTime, TDateTime, int32_t, const QString&) override { return {}; }
  QString pickerGroups(int32_t) override { return {}; }
  // Drops the groups without a message, and pickerGroups goes on answering with an empty text, so
  // a value set here cannot be read back.
  void setPickerGroups(int32_t, const QString&) override {}
  QStringList branches() override { return {}; }
  void loadDistr(const QString&, std::vector<TRecKlDistr>&) override {}
  // Sums each invoice from its lines, while the database side takes the sum from its query; both
  // then add up the payments in the same way.
  void loadDolg(int32_t kl, std::vector<TRecDogList>& rows) override;
  QString invoiceNote(int32_t) override { return {}; }
  // The false tells the caller that the note was not kept.
  bool setInvoiceNote(int32_t, const QString&) override { return false; }
  TDateTime invoiceDateAndOrg(int32_t n, int32_t& org) override;
  void forEachSaleTotals(TDateTime from, TDateTime to,
                         const std::function<void(const Naklad_1&, int, double)>& f) override;
  // Never calls the function, so totals that a caller gathers in it stay at their starting values.
  void forEachPickedTransfer(TDateTime, TDateTime,
                             const std::function<void(int32_t, int32_t, int32_t, int, double)>&) override {}
  // Sets all three counts, because the caller's variables may hold nothing meaningful before the
  // call.
  void nab12Counts(int32_t, int& all, int& mark1, int& mark2) override { all = mark1 = mark2 = 0; }
  void setNabor(int32_t, int32_t, int32_t) override {}
  QString groupText(int32_t) override { return {}; }
  void pickCandidates(const PickQuery&, std::vector<PickCandidate>&) override {}
  // Gives the same answer as for a stage that somebody else holds, so a caller cannot tell the two
  // cases apart by the result.
  bool claimPick(int32_t, int32_t, int32_t) override { return false; }
  void finishPick(int32_t, int32_t) override {}
  void addBoxes(int32_t, int32_t) override {}
  void setOneBox(int32_t) override {}
  void pickReport(TDateTime, TDateTime, std::vector<PickRepRow>&) override {}
  QString pickersOf(int32_t) override { return {}; }
  // Neither the header nor the lines are written: the caller keeps whatever it passed in.
  void loadInvoice(int32_t, Naklad_1&, std::vector<Prihod_2>&) override {}
  int32_t serialOf(int32_t, TDateTime, TDateTime) override { return 0; }
  bool markPrinted(int32_t, TDateTime) override { return false; }
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override;
  bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) override;
  // The rows are pointers into the caller's own list, which must not grow or shrink during the
  // call. TNCar::SaveData passes the addresses of its Rows this way.
  int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) override;
  bool loadDayStat(TDateTime from, TDateTime to, int32_t sh, std::vector<DayStatDoc>& docs) override;
  void loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) override;
  void forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                        const std::function<void(const TRecEditCount&)>& f) override;
  // The function has to run before this returns and not be kept for later: TNCar::RunList passes a
  // lambda that holds references to its local variables.
  void forEachLine(const std::vector<const TRecNCar*>& rows,
                   const std::function<void(const TRecNCar&, const Prihod_2&)>& f) override;
  std::vector<TRecTrend> loadTrends(bool cars) override;
  void saveTrends(bool cars, const std::vector<TRecTrend>& list) override;
  std::vector<TRecCarDrive> loadCarDrives() override;
  void saveCarDrive(const TRecCarDrive& r) override;
  int32_t newUniverId() override;
  void loadPaths(TDateTime from, TDateTime to, int32_t fcode, std::vector<TRecPath>& rows) override;
  bool acceptPath(TRecPath& rec, int32_t pos, int32_t fcode, QString& err) override;
  bool deletePath(int32_t pos, QString& err) override;
  bool setClientCoords(int32_t kod, double n, double e) override;
  void loadSheetInvoices(const QString& text, std::vector<TZagNkl>& rows) override;
  QString infoText(int32_t code, const QString& key) override;
};

// Not final, unlike the file side, so a class can derive from it and replace single steps, then be
// put in place with setLogisticsStorage.
class SqlLogisticsStorage : public LogisticsStorage {
 public:
  void RunSide(StoreTwin, StoreTwin sql) override { sql(); }
  PickerTotals pickerTotals(TDateTime from, TDateTime to, int32_t picker, const QString& groups) override;
  QString pickerGroups(int32_t picker) override;
  void setPickerGroups(int32_t picker, const QString& groups) override;
  QStringList branches() override;
  void loadDistr(const QString& branch, std::vector<TRecKlDistr>& rows) override;
  // Catches standard exceptions itself and then leaves the rows empty, so a failed read looks to
  // the caller like a client without invoices.
  void loadDolg(int32_t kl, std::vector<TRecDogList>& rows) override;
  QString invoiceNote(int32_t n) override;
  bool setInvoiceNote(int32_t n, const QString& text) override;
  TDateTime invoiceDateAndOrg(int32_t n, int32_t& org) override;
  void forEachSaleTotals(TDateTime from, TDateTime to,
                         const std::function<void(const Naklad_1&, int, double)>& f) override;
  void forEachPickedTransfer(TDateTime from, TDateTime to,
                             const std::function<void(int32_t, int32_t, int32_t, int, double)>& f) override;
  void nab12Counts(int32_t id, int& all, int& mark1, int& mark2) override;
  void setNabor(int32_t doc, int32_t stage, int32_t picker) override;
  QString groupText(int32_t id) override;
  void pickCandidates(const PickQuery& q, std::vector<PickCandidate>& rows) override;
  bool claimPick(int32_t doc, int32_t stage, int32_t picker) override;
  void finishPick(int32_t doc, int32_t picker) override;
  void addBoxes(int32_t doc, int32_t boxes) override;
  void setOneBox(int32_t doc) override;
  void pickReport(TDateTime from, TDateTime to, std::vector<PickRepRow>& rows) override;
  QString pickersOf(int32_t doc) override;
  void loadInvoice(int32_t doc, Naklad_1& head, std::vector<Prihod_2>& lines) override;
  int32_t serialOf(int32_t nn, TDateTime dat, TDateTime datPr) override;
  bool markPrinted(int32_t doc, TDateTime at) override;
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override;
  bool saveStep(TRecNCar& row, const QString& field1, const QString& field2) override;
  // The field names say what to store, so the new values must already be in the rows' records:
  // TNCar::SaveData copies each car code there before it calls with "car_code".
  int saveSteps(std::vector<TRecNCar*>& rows, const QString& field1, const QString& field2) override;
  bool loadDayStat(TDateTime from, TDateTime to, int32_t sh, std::vector<DayStatDoc>& docs) override;
  void loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) override;
  void forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                        const std::function<void(const TRecEditCount&)>& f) override;
  void forEachLine(const std::vector<const TRecNCar*>& rows,
                   const std::function<void(const TRecNCar&, const Prihod_2&)>& f) override;
  std::vector<TRecTrend> loadTrends(bool cars) override;
  void saveTrends(bool cars, const std::vector<TRecTrend>& list) override;
  std::vector<TRecCarDrive> loadCarDrives() override;
  void saveCarDrive(const TRecCarDrive& r) override;
  int32_t newUniverId() override;
  void loadPaths(TDateTime from, TDateTime to, int32_t fcode, std::vector<TRecPath>& rows) override;
  bool acceptPath(TRecPath& rec, int32_t pos, int32_t fcode, QString& err) override;
  bool deletePath(int32_t pos, QString& err) override;
  bool setClientCoords(int32_t kod, double n, double e) override;
  void loadSheetInvoices(const QString& text, std::vector<TZagNkl>& rows) override;
  QString infoText(int32_t code, const QString& key) override;
};

}  // namespace lmw
