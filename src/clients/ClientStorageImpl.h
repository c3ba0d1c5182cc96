/*
 * Declares the file side and the database side of the storage from one macro, so that both carry
 * the same list of overrides. Callers reach them through clientStorage(), which keeps one object
 * of each and hands out a base reference. A pure method added to ClientStorage must also go into
 * the macro and be written for both sides: until then the classes stay abstract and
 * clientStorage() cannot create them. The macro is undefined at the end, so it does not reach the
 * files that include this header.
 */
#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "clients/ClientStorage.h"

namespace lmw {

// The name alone is enough here, because dirCardFile only returns a pointer; code that looks
// inside the structure needs its full definition.
struct StoreFile;

// The methods both sides write, named once.
#define LMW_CLIENT_STORAGE_SIDE \
 public: \
  KlAddResult addKlient(int view, Pk& card) override; \
  bool saveKlient(int view, const Pk& card) override; \
  Pk reloadKlient(int view, const Pk& shown) override; \
  void keepPositionOnGroupChange(Pk& card, int32_t code) override; \
  bool deleteGroup(int32_t code) override; \
  bool reloadsGroupsAfterDelete() const override; \
  bool setFieldOnAll(KlGroupField field, const Pk& sel, const std::vector<int32_t>& listed) override; \
  void addMissingAccountSlots(std::vector<TKlElem>& rows) override; \
  void showLastError() override; \
  void loadKlNewClients(std::vector<TKlElem>& out, const std::function<bool(const Pk&)>& keep) override; \
  bool saveKlNewCard(int32_t kod, const TKlNewCard& card) override; \
  std::vector<TKlNewDoc> loadKlNewDocs(int32_t kod, TDateTime datB, TDateTime datE) override; \
  std::vector<TNkElem> loadKlNewDocItems(const TKlNewDoc& d) override; \
  bool keepsTags() const override; \
  QString klTag(int32_t tagNo, int32_t code) override; \
  void saveKlTag(int32_t tagNo, int32_t code, const QString& value) override; \
  bool loadKlTagList(std::map<QString, TRecTreeKl>& L) override; \
  void forEachInvoice(int32_t buyer, const std::function<void(TDateTime, double)>& f) override; \
  std::vector<TInitOst> readInitOstRecs(int32_t org, bool lock) override; \
  void writeInitOstRecs(int32_t org, const std::vector<TInitOst>& recs, bool lock) override; \
  double initDolgKS(int32_t kod, int32_t org, bool lock) override; \
  double initDolgSel(int32_t org, const std::set<QString>& marked) override; \
  TDolgResult calcDolgKl(int32_t kod, TDateTime dat, bool lock) override; \
  bool testOldDolgKl(int32_t kod) override; \
  double mainBonusSum(int32_t kod) override; \
  void writeOffMainBonus(int32_t docN, int32_t kod, TDateTime day, double sum) override; \
  std::vector<TRecPakt> loadPakt(TDateTime from, TDateTime to, const TPaktFilter& f) override; \
  std::set<int32_t> loadMercuryLink() override; \
  void loadDirBuffer(TKlientDir& dir, KlDirBuf buf) override; \
  bool reloadsCheaply() const override; \
  bool slotsWithoutRecords() const override; \
  Pk dirCard(TKlientDir& dir, int32_t code) override; \
  void useDirCard(TKlientDir& dir, int32_t code, const std::function<void(const Pk&)>& use) override; \
  bool dirOrgCard(TKlientDir& dir, int32_t n, Pk& card) override; \
  bool refuseCardFileService() override; \
  bool keepsSalePercents() const override; \
  bool keepsLocalAccountRights() const override; \
  void sizeDebtTables(std::vector<TDolgInfo>& clients, std::vector<TDolgInfo>& groups) override; \
  void collectDebts(TMagGrupDolg& m) override; \
  bool growsGroupLimits() const override; \
  void loadPayDates(std::map<int32_t, TRecDatPay>& dates, std::map<int32_t, TRecPrimPay>& notes) override; \
  QString savePayDate(int32_t kod, TDateTime d) override; \
  QString deletePayDate(int32_t kod) override; \
  QString savePayNote(int32_t kod, const QString& note) override; \
  QString deletePayNote(int32_t kod) override; \
  void keepOldDebts(TDateTime day, std::vector<TDolgInfo>& groups) override; \
  void storeClientDebts(const std::vector<TDolgInfo>& debts) override; \
  void storeClientDebtsOfDay(const std::vector<TDolgInfo>& debts, TDateTime day) override; \
  void loadDebtTeams(QString& comName, QStringList& teams) override; \
  void readKlientBoxes(const QString& section, KlientBoxes& b) override; \
  void writeOptBools(const QString& section, const std::vector<std::pair<QString, bool>>& values) override; \
  int readWinOpt(const QString& section, const QString& key, int def) override; \
  void writeWinOpt(const QString& section, const QString& key, int value) override; \
  void endWinOptReads() override;

// Holds no data members, so nothing is carried in the object from one call to the next; state
// lives in the files, the directory passed in or the globals. The methods that take a lock flag,
// readInitOstRecs for one, lock the store themselves only when it is true.
class FileClientStorage final : public ClientStorage {
  // The list opens with public:, so what follows it stays public until the private: below.
  LMW_CLIENT_STORAGE_SIDE
 private:
  // The card file of a code the directory's buffer knows, after the
  // buffer's refresh; null for a code it does not know.
  static const StoreFile* dirCardFile(TKlientDir& dir, int32_t code);
};

// Also without data members. The balance methods leave their lock argument unnamed: the store's
// lock guards files, and here the work goes to the database modules instead, which are fetched
// anew in each call.
class SqlClientStorage final : public ClientStorage {
  LMW_CLIENT_STORAGE_SIDE
};

#undef LMW_CLIENT_STORAGE_SIDE

}  // namespace lmw
