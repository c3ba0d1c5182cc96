#pragma once
// Where the goods catalogue keeps what it reads and writes: the store's files
// (goods file, stock files, options.ini) or the database. Every step that
// differs between the two is a method here; the file side and the database
// side sit next to each other in the goods core's .cpp files.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "store/NamedLists.h"

namespace lmw {
struct Baz;
class TBzElem;
struct TLogRep;
class TStatRec;
struct TListPrice;
struct StoreFile;
struct GoodsIdentity;
class TStGCollect;
class TStGItem;
}  // namespace lmw

namespace lmw::goods {

class TPriceBuild;
class InfoTDBuf;
struct InfoTCardOptions;
using GroupSet = std::array<uint8_t, 26>;

class GoodsStorage {
 public:
  virtual ~GoodsStorage() = default;

  // ---- The price list build ----
  virtual void loadAccountNames(std::array<QString, 101>& names) = 0;
  virtual void readRates(double (&vk)[3]) = 0;  // throws on a read error
  virtual void writeRates(const double (&vk)[3]) = 0;
  // True when the goods lists are read from the database's report tables
  // (no store lock is then taken).
  virtual bool readsGoodsFromDatabase() const = 0;
  virtual void selectTov(TPriceBuild& b, std::vector<TListPrice>& out) = 0;
  virtual void selectTovPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) = 0;
  virtual void loadLastPrhDates(TPriceBuild& b, std::vector<TListPrice>& rows) = 0;
  // The supplier of the last receipt (kept by the database only).
  virtual void loadOrgPrh(TPriceBuild& b, const std::vector<TListPrice>& rows) = 0;
  virtual void appendReportLog(const TLogRep& r) = 0;

  // ---- The goods lists and cards ----
  virtual std::vector<TBzElem> loadFastInfo(int sh, bool withZeros) = 0;
  virtual std::vector<TBzElem> loadInfoTList() = 0;
  virtual std::vector<TBzElem> loadInfoTInitList() = 0;
  // Either list as items of the window's list in load order, each made once
  // where it stays (in one block that list keeps) and shown to Made as it is.
  using InfoTMade = std::function<void(const TBzElem&)>;
  virtual std::vector<TStGItem> loadInfoTItems(TStGCollect& keepIn, bool init, const InfoTMade& made) = 0;
  // The stock of a card on each account, as lines, with the totals.
  virtual void accountLines(const TBzElem& e, const StoreFile& file, bool init, QStringList& L, double& Q,
                            double& R) = 0;
  // Whether the card may be deleted, asked where the database knows it.
  virtual void refreshDeletable(TBzElem& e) = 0;
  virtual void codeStock(const std::vector<const TBzElem*>& list, const Baz& b, InfoTDBuf& buf, std::vector<double>& q,
                         std::vector<double>& r, double& Q, double& R) = 0;
  virtual QStringList distributionCard(TBzElem& e, const InfoTCardOptions& o,
                                       const std::vector<const TBzElem*>& items) = 0;
  virtual int32_t labelDate(double datReal) = 0;
  // The empty packed date and 0 are one value where the database keeps it.
  virtual void normaliseDates(GoodsIdentity& g) = 0;
  virtual void appendGoodsRecord(Baz rec) = 0;
  virtual bool rewriteGoodsRecord(const Baz& rec) = 0;
  virtual bool storePriceListFlag(const Baz& goods, bool flag) = 0;
  virtual void deleteGoods(const std::vector<const TBzElem*>& marked) = 0;
  virtual void loadInitGoods(std::vector<TBzElem>& initRows, bool& fromDatabase) = 0;
  // The goods lines of the store's documents are goods of the list too where
  // the store keeps document files.
  virtual bool documentLinesAreGoods() const = 0;
  virtual bool saveNamedList(TGrupNameList NamedLists::*table) = 0;
  // The price list window's goods into the list given (emptied first).
  virtual void loadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into) = 0;
  std::vector<TBzElem> loadPriceSetGoods(int sh, int kind);
  virtual void loadStatCounts(std::map<QString, TStatRec>& L) = 0;
  virtual void rememberStat(int code, int value) = 0;
  virtual bool usesStatCounts() const = 0;

  // ---- Options of the goods windows ----
  // Integers of the goods options (the cloud keeps them in options.ini).
  virtual int readOptInt(const QString& section, const QString& key, int def) = 0;
  virtual void writeOptInt(const QString& section, const QString& key, int value) = 0;
  virtual bool readOptBool(const QString& section, const QString& key, bool def) = 0;
  virtual void writeOptBool(const QString& section, const QString& key, bool value) = 0;
  // The price list window's fields (the cloud keeps them in options.ini) and size.
  virtual QString readPriceFormString(const QString& section, const QString& key, const QString& def) = 0;
  virtual void writePriceFormString(const QString& section, const QString& key, const QString& value) = 0;
  virtual bool readPriceFormBool(const QString& section, const QString& key, bool def) = 0;
  virtual void writePriceFormBool(const QString& section, const QString& key, bool value) = 0;
  virtual void readFormSize(const QString& section, int& w, int& h) = 0;
  virtual void writeFormSize(const QString& section, int w, int h) = 0;

  // ---- Values kept by the database only (the file side keeps none) ----
  virtual int32_t infoInt(int32_t code, const QString& key) = 0;
  virtual void setInfo(int32_t code, const QString& key, int32_t value) = 0;
  // The marks of the net's price lists; false where nothing keeps them.
  virtual bool keepsNetMarks() const = 0;
  // The legal details of the facets are kept (and edited) in the files only.
  virtual bool keepsFacetDetails() const = 0;
  // The list editors take the store's window lock where the files are shared.
  virtual bool listEditorsLock() const = 0;

  // ---- The attribute editors ----
  // Each editor window loads and saves its rows either way (its SetDataFile
  // and SetDataSQL); the storage runs the side that holds the goods.
  virtual void loadAttrRows(const std::function<void()>& fileSide, const std::function<void()>& sqlSide) = 0;
  virtual void saveAttrRows(const std::function<void()>& fileSide, const std::function<void()>& sqlSide) = 0;
  virtual bool attrSaveTakesStoreLock() const = 0;
  // Whether the editors may set the goods' values (bar codes, names, prices)
  // into the lines of the stored documents: the store's document files carry
  // their own copy of them; the database's lines are not rewritten so.
  virtual bool setsValuesInDocuments() const = 0;
  // The notes' import by the makers' codes serves the database's goods.
  virtual bool importsNotes() const = 0;

  // ---- The quick stock window ----
  // A buyer's last sales are read from the store's invoice files; the
  // database side offers none.
  virtual bool showsLastSales() const = 0;
};

// The storage of the configuration in force (asked on each call: the mode is
// read from the configuration, which the tests change between cases).
GoodsStorage& goodsStorage();

}  // namespace lmw::goods
