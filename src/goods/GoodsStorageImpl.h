/*
 * Puts one interface over two places of storage, so the goods code calls a GoodsStorage without
 * asking which mode is on. goodsStorage() makes one object of each class on its first call, keeps
 * both for the run and picks between them by FlagSQL at every call. Neither class declares fields,
 * so nothing read through one object is remembered for the next call or for the other side. Some
 * overrides do the work themselves; others only answer yes or no, and the caller branches on the
 * answer.
 */
#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "goods/GoodsStorage.h"

namespace lmw::goods {

// A method added as pure virtual to GoodsStorage must be overridden here and in SqlGoodsStorage:
// with one missing, the class stays abstract and the static object in goodsStorage() does not
// compile.
class FileGoodsStorage final : public GoodsStorage {
 public:
  void loadAccountNames(std::array<QString, 101>& names) override;
  void readRates(double (&vk)[3]) override;
  void writeRates(const double (&vk)[3]) override;
  bool readsGoodsFromDatabase() const override;
  void selectTov(TPriceBuild& b, std::vector<TListPrice>& out) override;
  void selectTovPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) override;
  void loadLastPrhDates(TPriceBuild& b, std::vector<TListPrice>& rows) override;
  void loadOrgPrh(TPriceBuild& b, const std::vector<TListPrice>& rows) override;
  void appendReportLog(const TLogRep& r) override;
  std::vector<TBzElem> loadFastInfo(int sh, bool withZeros) override;
  std::vector<TBzElem> loadInfoTList() override;
  std::vector<TBzElem> loadInfoTInitList() override;
  std::vector<TStGItem> loadInfoTItems(TStGCollect& keepIn, bool init, const InfoTMade& made) override;
  void accountLines(const TBzElem& e, const StoreFile& file, bool init, QStringList& L, double& Q, double& R) override;
  void refreshDeletable(TBzElem& e) override;
  void codeStock(const std::vector<const TBzElem*>& list, const Baz& b, InfoTDBuf& buf, std::vector<double>& q, std::vector<double>& r, double& Q, double& R) override;
  QStringList distributionCard(TBzElem& e, const InfoTCardOptions& o, const std::vector<const TBzElem*>& items) override;
  int32_t labelDate(double datReal) override;
  void normaliseDates(GoodsIdentity& g) override;
  void appendGoodsRecord(Baz rec) override;
  bool rewriteGoodsRecord(const Baz& rec) override;
  bool storePriceListFlag(const Baz& goods, bool flag) override;
  void deleteGoods(const std::vector<const TBzElem*>& marked) override;
  // Leaves initRows as it was and only clears the flag. LoadListBzFull then opens initbaza and
  // numbers the items by their record.
  void loadInitGoods(std::vector<TBzElem>& initRows, bool& fromDatabase) override;
  // True makes LoadListBzFull go on from the opening stock to the receipt lines (stage 2) and the
  // invoice lines (stage 3), adding just the codes not yet in its set.
  bool documentLinesAreGoods() const override;
  bool saveNamedList(TGrupNameList NamedLists::*table) override;
  using GoodsStorage::loadPriceSetGoods;
  // Overriding this overload hides the base one that returns a vector, so the using line above
  // brings it back for calls made on this class itself.
  void loadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into) override;
  void loadStatCounts(std::map<QString, TStatRec>& L) override;
  void rememberStat(int code, int value) override;
  bool usesStatCounts() const override;
  int readOptInt(const QString& section, const QString& key, int def) override;
  void writeOptInt(const QString& section, const QString& key, int value) override;
  bool readOptBool(const QString& section, const QString& key, bool def) override;
  void writeOptBool(const QString& section, const QString& key, bool value) override;
  QString readPriceFormString(const QString& section, const QString& key, const QString& def) override;
  void writePriceFormString(const QString& section, const QString& key, const QString& value) override;
  bool readPriceFormBool(const QString& section, const QString& key, bool def) override;
  void writePriceFormBool(const QString& section, const QString& key, bool value) override;
  void readFormSize(const QString& section, int& w, int& h) override;
  void writeFormSize(const QString& section, int w, int h) override;
  // Gives 0 for any code and key, so a caller cannot tell a value that is absent from a stored 0.
  int32_t infoInt(int32_t code, const QString& key) override;
  // Drops the value without an error: after setInfo(7, key, 5), infoInt(7, key) still gives 0.
  void setInfo(int32_t code, const QString& key, int32_t value) override;
  bool keepsNetMarks() const override;
  bool keepsFacetDetails() const override;
  bool listEditorsLock() const override;
  // Calls fileSide before returning and leaves sqlSide untouched. An empty fileSide would throw
  // std::bad_function_call, while an empty sqlSide does no harm here.
  void loadAttrRows(const std::function<void()>& fileSide, const std::function<void()>& sqlSide) override;
  void saveAttrRows(const std::function<void()>& fileSide, const std::function<void()>& sqlSide) override;
  // Only an answer: no lock is taken in this method, so the code that saves has to take it.
  bool attrSaveTakesStoreLock() const override;
  bool setsValuesInDocuments() const override;
  bool importsNotes() const override;
  bool showsLastSales() const override;
};

class SqlGoodsStorage final : public GoodsStorage {
 public:
  void loadAccountNames(std::array<QString, 101>& names) override;
  void readRates(double (&vk)[3]) override;
  void writeRates(const double (&vk)[3]) override;
  // FillListBz asks this through ListBzReadsSql: true loads by query and sorts, false scans the
  // goods file under the read lock.
  bool readsGoodsFromDatabase() const override;
  void selectTov(TPriceBuild& b, std::vector<TListPrice>& out) override;
  void selectTovPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out) override;
  void loadLastPrhDates(TPriceBuild& b, std::vector<TListPrice>& rows) override;
  void loadOrgPrh(TPriceBuild& b, const std::vector<TListPrice>& rows) override;
  void appendReportLog(const TLogRep& r) override;
  std::vector<TBzElem> loadFastInfo(int sh, bool withZeros) override;
  std::vector<TBzElem> loadInfoTList() override;
  std::vector<TBzElem> loadInfoTInitList() override;
  std::vector<TStGItem> loadInfoTItems(TStGCollect& keepIn, bool init, const InfoTMade& made) override;
  void accountLines(const TBzElem& e, const StoreFile& file, bool init, QStringList& L, double& Q, double& R) override;
  void refreshDeletable(TBzElem& e) override;
  void codeStock(const std::vector<const TBzElem*>& list, const Baz& b, InfoTDBuf& buf, std::vector<double>& q, std::vector<double>& r, double& Q, double& R) override;
  QStringList distributionCard(TBzElem& e, const InfoTCardOptions& o, const std::vector<const TBzElem*>& items) override;
  int32_t labelDate(double datReal) override;
  void normaliseDates(GoodsIdentity& g) override;
  void appendGoodsRecord(Baz rec) override;
  bool rewriteGoodsRecord(const Baz& rec) override;
  bool storePriceListFlag(const Baz& goods, bool flag) override;
  void deleteGoods(const std::vector<const TBzElem*>& marked) override;
  // Runs while LoadListBzFull holds the read lock. The place of a row becomes the item's Nom, and
  // skipped duplicates leave gaps: if row 1 repeats the code of row 0, the items kept are numbered
  // 0, 2 and so on. The order of the rows therefore matters.
  void loadInitGoods(std::vector<TBzElem>& initRows, bool& fromDatabase) override;
  // False ends LoadListBzFull after the opening stock, so its progress never reaches stages 2 and
  // 3.
  bool documentLinesAreGoods() const override;
  bool saveNamedList(TGrupNameList NamedLists::*table) override;
  using GoodsStorage::loadPriceSetGoods;
  void loadPriceSetGoods(int sh, int kind, std::vector<TBzElem>& into) override;
  void loadStatCounts(std::map<QString, TStatRec>& L) override;
  void rememberStat(int code, int value) override;
  bool usesStatCounts() const override;
  int readOptInt(const QString& section, const QString& key, int def) override;
  void writeOptInt(const QString& section, const QString& key, int value) override;
  bool readOptBool(const QString& section, const QString& key, bool def) override;
  void writeOptBool(const QString& section, const QString& key, bool value) override;
  QString readPriceFormString(const QString& section, const QString& key, const QString& def) override;
  void writePriceFormString(const QString& section, const QString& key, const QString& value) override;
  bool readPriceFormBool(const QString& section, const QString& key, bool def) override;
  void writePriceFormBool(const QString& section, const QString& key, bool value) override;
  void readFormSize(const QString& section, int& w, int& h) override;
  void writeFormSize(const QString& section, int w, int h) override;
  // Passes each call on to SelectInfoValInt and caches nothing here.
  int32_t infoInt(int32_t code, const QString& key) override;
  void setInfo(int32_t code, const QString& key, int32_t value) override;
  bool keepsNetMarks() const override;
  bool keepsFacetDetails() const override;
  bool listEditorsLock() const override;
  void loadAttrRows(const std::function<void()>& fileSide, const std::function<void()>& sqlSide) override;
  // The mirror of the file side: sqlSide runs at once and must not be empty, fileSide is ignored.
  void saveAttrRows(const std::function<void()>& fileSide, const std::function<void()>& sqlSide) override;
  bool attrSaveTakesStoreLock() const override;
  bool setsValuesInDocuments() const override;
  bool importsNotes() const override;
  bool showsLastSales() const override;
};

}  // namespace lmw::goods
