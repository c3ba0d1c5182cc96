#pragma once
// Where the counterparty directory keeps what it reads and writes: the
// store's files (klient.dat, the accounts file, the opening balances files,
// options.ini) or the database. Every step that differs between the two is
// a method here; the file side and the database side sit next to each other
// in the directory's .cpp files.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/DateTime.h"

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
