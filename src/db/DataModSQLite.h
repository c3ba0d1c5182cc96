#pragma once
// The local SQLite file DopInfKl.db of the common folder, shared by every
// workstation of the store in both storage modes: the lists of source
// documents of returns, the log of documents printed as fiscal receipts,
// the goods on promotion, and the cache of the veterinary certification
// service (its enterprises, stock entries, documents, units, producers and
// regionalisation conditions).
//
// The file opens on first use and stays open while the common folder is the
// same, for one thread's use. Every method catches its
// errors and gives its empty result without a message; the error is logged
// and kept in lastError(). Values are always bound, in the stored forms the
// file has always held: a double quote of a text becomes a blank, dates are
// "yyyy-mm-dd" texts, fractional numbers are rounded to three decimals.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "platform/lite/Lite.h"

namespace lmw {

class TRecMercuryKl;
class TRecMercuryOst;
class TRecMercuryDoc;
class TRecMercuryDocItem;
struct TLocalDocItem;

class TDataModSQLite {
 public:
  // The file in the common folder (globals().DirCommon) of the moment;
  // path, when given, instead (tests).
  explicit TDataModSQLite(const QString& path = QString());
  ~TDataModSQLite();
  TDataModSQLite(const TDataModSQLite&) = delete;
  TDataModSQLite& operator=(const TDataModSQLite&) = delete;

  using Table = std::unique_ptr<lite::Table>;  // none on failure

  // Source documents of return documents: the new list's own number, 0 on
  // failure.
  int32_t InsertTabKSF(const QString& SDocN, const QString& CorDocN);
  QString SelectTabKSF(int32_t DocNomKSF);
  // Documents printed as fiscal receipts: "1" for a logged one, else empty.
  bool InsertTabCheckLog(const QString& DocN, const QString& DocDat);
  QString SelectTabCheckLog(const QString& DocN, const QString& DocDat);
  // Goods on promotion: the codes as decimal texts, sorted.
  QStringList SelectActTov();
  bool TestActTov(int32_t Model);
  void UpdateActTov(int32_t Model);
  void DeleteActTov(int32_t Model);

  // The veterinary cache. A counterparty's enterprise is stored keeping the
  // stored business entity, and an own firm's business entity keeping the
  // stored enterprise (the window passes the entity in the enterprise
  // fields).
  void UpdateMercuryKl(const TRecMercuryKl& Rec);
  void UpdateMercuryOrg(const TRecMercuryKl& Rec);
  void DeleteMercuryKl(int32_t LocalCode);
  TRecMercuryKl SelectMercuryKl(int32_t CodeKl);
  Table SelectMercuryKl();
  Table SelectMercuryKlLink();
  // Every link's LOCAL_CODE, ITEMS_GUID and OWNER_GUID (columns 0, 1, 2)
  // handed one by one to row, in the table's order; false on failure.
  bool ReadMercuryKl(const std::function<void(const lite::Statement&)>& row);
  // A stock entry as the service sends it keeps the stored local link; a
  // local link keeps the service's name and quantity. Rec leaves with the
  // kept values in it.
  void UpdateMercuryTov(TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID);
  void UpdateMercuryTovLocal(TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID);
  void DeleteMercuryTovLocal(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID);
  // The entries with TOV_MERA_NAME and the producer's name PNAME; an entry
  // whose unit is unknown is left out.
  Table SelectMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID);
  // The same rows handed one by one to row, which reads the columns it
  // needs (a cache of many entries without a table of all of them); false
  // on failure, the rows before it handed on.
  bool ReadMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID,
                      const std::function<void(const lite::Statement&)>& row);
  // Only the entries of the goods codes given (sorted), by code and then
  // TOV_GUID, with the columns a document line takes from its entry, at
  // these places from 0: TOV_GUID, TOV_NAME, TOV_MERA_GUID, TOV_PROD_DAT,
  // TOV_EXP_DAT, TOV_KF, TOV_OST, LOCAL_CODE, INFO_TST, INFO_CE, INFO_MARK,
  // INFO_PACK, INFO_GUID, SUBPRODUCT_GUID, FLAG_STOP.
  bool ReadMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID, const std::vector<int32_t>& Codes,
                      const std::function<void(const lite::Statement&)>& row);
  // Whether the read above has the engine pick the codes (its JSON
  // functions); off, or on an engine without them, every entry is stepped
  // and the codes picked here (and MercuryDocsAmong asks number by number).
  void PickCodesInEngine(bool on) { codesInEngine_ = on; }
  // Storing a header again clears its regionalisation request id.
  void UpdateMercuryDocLocal(const TRecMercuryDoc& Rec);
  void DeleteMercuryDoc(int32_t DocNom);
  void UpdateMercuryDocResult(const TRecMercuryDoc& Rec);
  void UpdateMercuryDocRegionResult(const TRecMercuryDoc& Rec);
  // True also when the cache cannot be read.
  bool TestMercuryDoc(int32_t SelDocNom);
  // Those of the numbers given (sorted, each once) that TestMercuryDoc
  // finds, sorted, in one select; none when the cache cannot be read.
  std::optional<std::vector<int32_t>> MercuryDocsAmong(const std::vector<int32_t>& Noms);
  // Headers of a firm and account dated DatBegin <= day < DatEnd.
  Table SelectMercuryDoc(TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode, int32_t ShCode);
  void UpdateMercuryDocItemLocal(const TRecMercuryDocItem& Rec);
  // Lines (of one document or many), each stored as UpdateMercuryDocItemLocal
  // stores it, in their order; written several to a statement, a failing
  // statement's lines failing together and the others kept.
  void UpdateMercuryDocItemsLocal(std::span<const TRecMercuryDocItem> Recs);
  // The same with the texts given in their stored form.
  void UpdateMercuryDocItemsStored(std::span<const TLocalDocItem> Recs);
  void DeleteMercuryDocItem(const TRecMercuryDocItem& Rec);
  void UpdateMercuryDocItemResult(int32_t DocNom, const TRecMercuryDocItem& Rec);
  Table SelectMercuryDocItem(int32_t SelDocNom);
  void UpdateMercuryMera(const QString& MeraGUID, const QString& MeraName);
  void UpdateMercuryEnt(const QString& EntGUID, const QString& EntName);
  void DeleteMercuryRegion(const QString& RecID);
  void InsertMercuryRegion(const QString& RecID, const QString& CondGUID);
  Table SelectMercuryRegion(const QString& RecID);

  // Runs f with the cache's statements in one immediate transaction, each
  // store's own read-and-replace a savepoint within it: a run of many
  // writes takes the file's lock once and pays one journal and one sync,
  // and no other workstation comes between its reads and its writes. What
  // f wrote is kept only when f returns (an error f raises undoes the
  // batch and goes on to the caller); false when the batch could not be
  // opened or committed. A batch within a batch is part of the outer one.
  bool InBatch(const std::function<void()>& f);

  const QString& lastError() const { return lastError_; }
  int errorCount() const { return errorCount_; }

  // The stored forms of values.
  static QString QuoteLocalText(const QString& s);  // double quotes to blanks, at most 255 characters
  // The UTF-8 bytes QuoteLocalText gives for the text of the UTF-8 bytes
  // utf8 (bytes that are no UTF-8 read as QString::fromUtf8 reads them),
  // appended to out.
  static void QuoteLocalUtf8(std::string_view utf8, std::string& out);
  static QString QuoteLocalDate(TDateTime d);       // "yyyy-mm-dd"
  // Whether QuoteLocalText gives the text itself.
  static bool LocalTextAsIs(QStringView s);
  // QuoteLocalDate's ten characters written to out, for the years 1000 to
  // 9999; false, with nothing written, for any other date.
  static bool LocalDateInto(char* out, TDateTime d);
  static double LocalNum3(double x);                // three decimals
  static TDateTime ParseLocalDate(const QString& s);  // 0 when empty or unreadable
  static TDateTime ParseLocalDate(std::string_view utf8);  // the same of a text's UTF-8 bytes

 private:
  // Opens the file when needed, with the veterinary tables made when
  // missing; whether MERCURY_KL is there. False on any error.
  bool OpenLocalDB();
  bool EnsureTabKSF();
  bool EnsureTabCheckLog();
  bool EnsureTabListActTov();
  bool ensureTable(const char* method, const QString& name, const QString& ddl);
  void openFile();
  // Runs f, catching every error: false then, with the error kept.
  bool guard(const char* method, const std::function<void()>& f);
  // Runs f in one immediate transaction after OpenLocalDB (a read and the
  // replace it decides, which no other workstation can come between).
  void inImmediate(const char* method, const std::function<void()>& f);
  // One statement or one select of the cache, after OpenLocalDB; a write's
  // values given as a list, or runs of one statement, run i's values bound
  // by bind(st, i), each run failing or kept alone.
  void write(const char* method, const QString& sql, std::initializer_list<lite::Value> args);
  void write(const char* method, const QString& sql, size_t rows,
             const std::function<void(lite::Statement&, size_t)>& bind);
  Table select(const char* method, const QString& sql, std::initializer_list<lite::Value> args);

  QString path_;
  QString openPath_;  // the file LocalDB has open
  lite::Db LocalDB;
  bool mercuryChecked_ = false;
  bool codesInEngine_ = true;
  int batchDepth_ = 0;
  bool batchPresent_ = false;  // MERCURY_KL seen within the open batch
  QString lastError_;
  int errorCount_ = 0;
};

// The one module of the program, created at start-up.
TDataModSQLite& DataModSQLite();

}  // namespace lmw
