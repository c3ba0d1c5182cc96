#pragma once
// The counterparties part of the data module: cards, opening debts, debt
// summaries and group tags.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModClients().
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <variant>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"
#include "model/clients/KlElem.h"
#include "store/records/RecordsClient.h"

namespace lmw {

class TRecTreeKl;
class TRecTag;
struct TDolgInfo;
struct TInitOst;
class TInitOstElem;
class TRecBufDolg;

class TDmClients : public virtual TDataModCore {
 public:
  // ---- Client debt summaries ----
  void DelDolgKl();
  void InsertDolgKl(const TDolgInfo& Rec);
  TDolgInfo SelectDolgKl(int32_t Kod);
  void DelDolgKlDat(TDateTime SelDat);
  void InsertDolgKlDat(const TDolgInfo& Rec, TDateTime SelDat);
  fb::Query* SelectDolgKlDat(TDateTime SelDat);
  // The whole save of the summary (or of a date's snapshot) in one
  // transaction: the old rows stay when any insert fails.
  bool ReplaceDolgKl(const std::vector<TDolgInfo>& Rows);
  bool ReplaceDolgKlDat(const std::vector<TDolgInfo>& Rows, TDateTime SelDat);

  // ---- Client group tags (SQL mode only) ----
  QString SelectKlTag(int32_t CodeTag, int32_t Code);
  QString SelectKlTag(int32_t CodeTag, int32_t Code, fb::Transaction& T);
  QString SelectGrKlTag(int32_t CodeTag, int32_t Code);
  // Every code's tag of one kind, as SelectKlTag reads it, in one statement.
  std::map<int32_t, QString> SelectKlTagsOf(int32_t CodeTag);
  // The tag of one kind of each group card of codes From..To that has a tag
  // row, in code order: what TestExistsKl(3, code) and SelectKlTag give code
  // by code, in two statements whatever the number of groups.
  std::vector<QString> SelectGroupTagsOf(int32_t CodeTag, int32_t From, int32_t To);
  // The same of two kinds of tag: each existing group's in From..To with a
  // tag of the first kind, that and its tag of the second (empty without
  // one), in code order, in three statements.
  std::vector<std::pair<QString, QString>> SelectGroupTagPairs(int32_t CodeTag1, int32_t CodeTag2, int32_t From,
                                                               int32_t To);
  // The lists are keyed by the node's ID (resp. CODE_TAG#KLIENT_KOD).
  void SelectKlTagList(std::map<QString, TRecTreeKl>& L);
  void SelectKlTags(std::map<QString, TRecTag>& L);
  void UpdateKlTag(int32_t CodeTag, int32_t Code, const QString& NewTag);

  // ---- Counterparties and opening debts ----
  // Kinds: 1 accounting accounts, 2 counterparties, 3 groups, 4 own
  // organisations.
  static void KlientToParams(int32_t TypeID, const Pk& RecKl, fb::Query& Q);
  // False when nothing was written (a code taken meanwhile, say).
  bool InsertKlient(int32_t TypeID, const Pk& RecKl, bool FlagCommit);
  void UpdateKlient(int32_t TypeID, const Pk& RecKl);
  // Reads on a read-committed transaction kept open for the module's life:
  // every committed change is seen at once. A missing card is logged and
  // leaves RecKl as it was.
  void SelectOneKlient(int32_t TypeID, int32_t CodeKl, Pk& RecKl);
  // Every card of the kind in one statement, on the transaction of the card
  // read above, each as that read gives it byte for byte (a fresh card per
  // row). A row whose fields do not convert is left out: read alone, it
  // gives its error there. False when the statement failed.
  bool SelectKlientCards(int32_t TypeID, const std::function<void(const Pk&)>& take);
  // How many card writes this process has made: a copy of the cards kept
  // for a run is stale once it moves.
  static uint64_t KlientCardWrites();
  QString SelectKlName(int32_t TypeID, int32_t CodeKl);
  bool TestExistsKl(int32_t TypeID, int32_t CodeKl);
  // The codes of one kind's cards, and each code's name as SelectKlName
  // reads it, in one statement each: for walks that would ask TestExistsKl
  // (and the name) of hundreds of codes one at a time.
  std::set<int32_t> SelectKlCodes(int32_t TypeID);
  std::map<int32_t, QString> SelectKlNames(int32_t TypeID);
  // Each card's second classification text (okkod02) as the whole card
  // read gives it, by code, in one statement.
  std::map<int32_t, QString> SelectKlOkkod02s(int32_t TypeID);
  void UpdateKlientLong(const QString& FieldID, int32_t CodeKl, int32_t CodeGr, int32_t NewVal);
  int32_t MaxKlientCode(int32_t TypeID);
  int32_t GetNewKlientCode(int32_t TypeID);
  int32_t GetNewGroupCode();
  void DeleteGroupKlient(int32_t CodeKl);
  using TShName = std::array<QString, 101>;
  TShName LoadShName(bool FlagKod);
  // Lists of one kind by code. The collection form takes any collection
  // with Insert(unique_ptr) and gives the largest code read.
  template <class Coll>
  int32_t SelectListKlient(int32_t TypeID, Coll& L, bool FlagGroup, bool FlagFull) {
    return selectListKlientInto(TypeID, [&](const Pk& kl) {
      if (FlagFull)
        L.Insert(std::make_unique<TKlElem>(TKlElem::Create(kl)));
      else
        L.Insert(std::make_unique<TKlElemOpt>(TKlElemOpt::Create(kl, FlagGroup)));
    });
  }
  void SelectListKlient(int32_t TypeID, std::map<QString, TKlElem>& L);
  // Fills ListBufKl: TypeElem 1 short elements, any other whole cards.
  void SelectListKlient(int32_t TypeID, int32_t TypeElem);
  void ClearListBufKl();
  int64_t GetVerKlient();

  void InsertInitDolg(int32_t OrgCode, const TInitOst& Rec, bool FlagCommit);
  // Keyed by the code's text; a code already there keeps its first row.
  void SelectInitDolg(int32_t OrgCode, std::map<QString, TRecBufDolg>& L);
  // Those of organisations OrgB..OrgE in one statement, L[org - OrgB] as the
  // one above gives it.
  void SelectInitDolgOrgs(int32_t OrgB, int32_t OrgE, std::vector<std::map<QString, TRecBufDolg>>& L);
  void SelectInitDolg(int32_t OrgCode, std::vector<TInitOstElem>& L);
  template <class Coll>
  void SelectInitDolgInto(int32_t OrgCode, Coll& L) {
    selectInitDolgRows(OrgCode, [&](const TInitOstElem& e) { L.Insert(std::make_unique<TInitOstElem>(e)); });
  }
  fb::Query* SelectInitDolg(int32_t OrgCode);
  double GetInitDolg(int32_t CodeKl, int32_t OrgCode);
  // The card's own debt and those of the counterparties under it.
  double GetInitDolgGrup(int32_t CodeKl, int32_t OrgCode);
  double GetInitDolgSet(int32_t OrgCode, const QStringList& Codes);
  // With FlagCommit false the caller commits, so a replacement of a firm's
  // debts (delete, inserts) is one transaction.
  void DeleteInitDolg(int32_t OrgCode, bool FlagCommit = true);
  // Client work centre: some fields of one card changed in one transaction.
  // The row is read with a lock, Change edits the fresh record, and it is
  // written back, so other workstations' changes to the rest stay. False
  // (nothing changed) when the card is missing or any step failed.
  bool UpdateKlientFields(int32_t TypeID, int32_t CodeKl, const std::function<void(Pk&)>& Change);
  // ---- end of counterparties and opening debts ----

  // Counterparty cards read one by one.
  std::vector<std::variant<TKlElemMid, TKlElem>> ListBufKl;

 private:
  // Counterparties.
  int32_t selectListKlientInto(int32_t TypeID, const std::function<void(const Pk&)>& take);
  void selectInitDolgRows(int32_t OrgCode, const std::function<void(const TInitOstElem&)>& take);
  // A select of a code and a text with one parameter, as code to text (at
  // most 255 characters); rows without a code are passed over.
  std::map<int32_t, QString> selectCodeTexts(const char* method, fb::Query& q, const QString& sql, const QString& param,
                                             int32_t value);
  // ---- end of counterparties ----
};

// This part of the one data module (DataMod()).
TDmClients& DataModClients();

}  // namespace lmw
