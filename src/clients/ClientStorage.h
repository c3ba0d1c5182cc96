#pragma once
// Where the counterparty directory keeps what it reads and writes: the
// store's files (klient.dat, the accounts file, the opening balances files,
// options.ini) or the database. Every step that differs between the two is
// a method here; the file side and the database side sit next to each other
// in the directory's .cpp files.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

struct Pk;
struct TInitOst;
struct TDolgResult;
struct TPaktFilter;
struct KlientBoxes;
class TRecPakt;
class TRecTreeKl;
class TKlElem;
class TNkElem;
struct TKlNewCard;
struct TKlNewDoc;
enum class KlAddResult;
enum class KlGroupField;
enum class KlDirBuf;
class TKlientDir;
class TMagGrupDolg;
struct TDolgInfo;
class TRecDatPay;
class TRecPrimPay;

class ClientStorage {
 public:
  virtual ~ClientStorage() = default;

  // ---- Cards ----
  // A new card of the view (its code is chosen here) stored.
  virtual KlAddResult addKlient(int view, Pk& card) = 0;
  virtual bool saveKlient(int view, const Pk& card) = 0;
  // The card as stored now (for the card window's reload).
  virtual Pk reloadKlient(int view, const Pk& shown) = 0;
  // A card moved to another group keeps its stored position in the files.
  virtual void keepPositionOnGroupChange(Pk& card, int32_t code) = 0;
  // A group deleted; false when it is in use (the message is shown).
  virtual bool deleteGroup(int32_t code) = 0;
  // The group list is read again after a group is deleted.
  virtual bool reloadsGroupsAfterDelete() const = 0;
  // One field of the selected card given to every listed client; false when
  // nothing was done.
  virtual bool setFieldOnAll(KlGroupField field, const Pk& sel, const std::vector<int32_t>& listed) = 0;
  // The account slots a new database has no rows for are shown all the same.
  virtual void addMissingAccountSlots(std::vector<TKlElem>& rows) = 0;
  // True where an account slot without a stored record is a slot still to
  // be named (the database), false where the file holds every slot there is.
  virtual bool slotsWithoutRecords() const = 0;
  virtual void showLastError() = 0;

  // ---- The new clients' window ----
  // Every client card (codes above 1000) that keep accepts.
  virtual void loadKlNewClients(std::vector<TKlElem>& out, const std::function<bool(const Pk&)>& keep) = 0;
  // The card's fields stored; false when the card is not there.
  virtual bool saveKlNewCard(int32_t kod, const TKlNewCard& card) = 0;
  virtual std::vector<TKlNewDoc> loadKlNewDocs(int32_t kod, TDateTime datB, TDateTime datE) = 0;
  virtual std::vector<TNkElem> loadKlNewDocItems(const TKlNewDoc& d) = 0;

  // ---- Tags (the database keeps them; the files keep none) ----
  virtual bool keepsTags() const = 0;
  virtual QString klTag(int32_t tagNo, int32_t code) = 0;
  virtual void saveKlTag(int32_t tagNo, int32_t code, const QString& value) = 0;
  // The tag tree of the chooser; false where nothing keeps it.
  virtual bool loadKlTagList(std::map<QString, TRecTreeKl>& L) = 0;

  // ---- Money ----
  virtual void forEachInvoice(int32_t buyer, const std::function<void(TDateTime, double)>& f) = 0;
  virtual std::vector<TInitOst> readInitOstRecs(int32_t org, bool lock) = 0;
  virtual void writeInitOstRecs(int32_t org, const std::vector<TInitOst>& recs, bool lock) = 0;
  virtual double initDolgKS(int32_t kod, int32_t org, bool lock) = 0;
  virtual double initDolgSel(int32_t org, const std::set<QString>& marked) = 0;
  virtual TDolgResult calcDolgKl(int32_t kod, TDateTime dat, bool lock) = 0;
  virtual bool testOldDolgKl(int32_t kod) = 0;
  // The bonus balance and write-off in the main database (none in the files).
  virtual double mainBonusSum(int32_t kod) = 0;
  virtual void writeOffMainBonus(int32_t docN, int32_t kod, TDateTime day, double sum) = 0;
  virtual std::vector<TRecPakt> loadPakt(TDateTime from, TDateTime to, const TPaktFilter& f) = 0;
  // The local link table of the veterinary service (kept in the files' mode only).
  virtual std::set<int32_t> loadMercuryLink() = 0;

  // ---- The directory's buffers ----
  // One buffer of the directory read again: from the card files when their
  // time moved, from the database when its change counter did.
  virtual void loadDirBuffer(TKlientDir& dir, KlDirBuf buf) = 0;
  // Whether a reload is cheap enough for every lookup that may see a change:
  // the files only compare their times; the database runs a query, so its
  // lookups reload only after this workstation's own write or for a code the
  // buffer does not reach.
  virtual bool reloadsCheaply() const = 0;
  // One card as stored (an empty card where there is none): the database
  // reads it by its code; the files at its slot once a buffer knows it.
  virtual Pk dirCard(TKlientDir& dir, int32_t code) = 0;
  // The same card handed to use where it lies: the files' kept mapping
  // (under KlientCardsKept and the store's lock) shows it in place, where a
  // copy moved all its 1,882 bytes for the few fields a caller reads.
  virtual void useDirCard(TKlientDir& dir, int32_t code, const std::function<void(const Pk&)>& use) = 0;
  // Own organisation N (code N + 100) as stored, in card; false where the
  // files hold none (card is left as it was).
  virtual bool dirOrgCard(TKlientDir& dir, int32_t n, Pk& card) = 0;

  // ---- Services that rewrite the card file ----
  // Loading cards or coordinates from text files, the 1C export, deleting
  // the list and the group services work on klient.dat itself: the database
  // has no such file, so they are refused there (the message is shown).
  virtual bool refuseCardFileService() = 0;
  // The per-group discounts of a client (the database keeps them; the files keep none).
  virtual bool keepsSalePercents() const = 0;
  // Who may use an account is kept in the local table in the files' mode; the
  // database has its own rights.
  virtual bool keepsLocalAccountRights() const = 0;

  // ---- The debts of the shops' groups ----
  // Room for every client and group code: the database's largest codes; the
  // card file's length and 300 groups.
  virtual void sizeDebtTables(std::vector<TDolgInfo>& clients, std::vector<TDolgInfo>& groups) = 0;
  // The sums of every document before the day, by a scan of the files or by
  // the database's queries.
  virtual void collectDebts(TMagGrupDolg& m) = 0;
  // The database's mode fills the group limits file up to every group (under
  // the write lock); the files' mode only reads it.
  virtual bool growsGroupLimits() const = 0;
  // The promised pay dates and notes (the database keeps them; the files keep
  // none, the window holds them until it closes).
  virtual void loadPayDates(std::map<int32_t, TRecDatPay>& dates, std::map<int32_t, TRecPrimPay>& notes) = 0;
  // Each gives the reason the database refused it; empty when it was stored.
  virtual QString savePayDate(int32_t kod, TDateTime d) = 0;
  virtual QString deletePayDate(int32_t kod) = 0;
  virtual QString savePayNote(int32_t kod, const QString& note) = 0;
  virtual QString deletePayNote(int32_t kod) = 0;
  // The groups' overdue sums of the day stored and their 30-day averages read
  // back (the database only).
  virtual void keepOldDebts(TDateTime day, std::vector<TDolgInfo>& groups) = 0;
  // The clients' debts stored for the reports (the database only); raises
  // when the save failed, the old rows then stay.
  virtual void storeClientDebts(const std::vector<TDolgInfo>& debts) = 0;
  virtual void storeClientDebtsOfDay(const std::vector<TDolgInfo>& debts, TDateTime day) = 0;
  // The teams from the groups' tags and the name of the common one (the
  // database only: the files keep no tags).
  virtual void loadDebtTeams(QString& comName, QStringList& teams) = 0;

  // ---- Options of the directory's windows ----
  virtual void readKlientBoxes(const QString& section, KlientBoxes& b) = 0;
  virtual void writeOptBools(const QString& section, const std::vector<std::pair<QString, bool>>& values) = 0;
  virtual int readWinOpt(const QString& section, const QString& key, int def) = 0;
  virtual void writeWinOpt(const QString& section, const QString& key, int value) = 0;
  virtual void endWinOptReads() = 0;
};

// The storage of the configuration in force (asked on each call: the mode is
// read from the configuration, which the tests change between cases).
ClientStorage& clientStorage();

}  // namespace lmw
