#pragma once
// The documents part of the data module: headers and lines of receipts,
// revaluation acts, sales invoices and transfers, their numbers, searches
// and mappers.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModDocs().
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
struct Vdok_1;
struct TRecItogSum;
struct DocTable;
class TlColumnSet;
template <class Rec>
struct DocColumn;

class TDmDocs : public virtual TDataModCore {
 public:
  // ---- Document number counters ----
  int32_t GetLastN(int32_t Ind, int32_t Delta);
  int32_t GetLastNOrg(int32_t Org, int32_t Delta);
  bool SetLastNOrg(int32_t Org, int32_t NewVal);
  // The organisation's generator exists after this (made here, or by
  // another workstation at the same moment); false when it cannot be.
  bool createLastNOrg(int32_t Org, bool setToOne);
  bool lastNOrgExists(int32_t Org);

  // ---- Document-save transaction: header re-read and rewrite ----
  // Inside TransDocSave (StartTDocSave first); errors reach the caller.
  Naklad_1 SelectDocNkl(int32_t DocN);
  Vdok_1 SelectDocVnk(int32_t DocN);
  Prihod_1 SelectDocPrh(int32_t DocN);
  Prihod_1 SelectDocRePr(int32_t DocN);
  void UpdateDocNkl(const Naklad_1& RecZ);
  void UpdateDocVnk(const Vdok_1& RecZ);
  void UpdateDocPrh(const Prihod_1& RecZ);
  void UpdateDocRePr(const Prihod_1& RecZ);
  // A new sales invoice with its lines and totals inserted in TransDocSave,
  // so that the posting that follows commits or rolls back with it. The
  // record gets the number the table gave it; the new id is returned.
  int32_t InsertNklForDoc(Naklad_1& RecZ, const std::vector<Prihod_2>& lines);

  // Document searches: queries handed to the caller, not opened; the caller
  // opens, reads and closes them. nullptr on error.
  fb::Query* SelectRepNklForFind(int32_t DocN, TDateTime DatB, TDateTime DatE, int32_t ShCode);
  fb::Query* SelectRepPrhForFind();
  fb::Query* SelectRepRePrForFind();
  fb::Query* SelectRepVnkForFind();

  // Document mappers: records into the parameters of a statement (which
  // must have them all) and the current row of a query into records. They
  // catch nothing: a missing column or a value out of a field's range raises.
  static void PrhZagToParams(const Prihod_1& RecZ, fb::Query& Q);
  static void NklZagToParams(const Naklad_1& RecZ, fb::Query& Q, bool FlagUpdate);
  static void VnkZagToParams(const Vdok_1& RecZ, fb::Query& Q);
  static void TlToParams(const Prihod_2& RecTl, fb::Query& Q);
  static Prihod_1 FieldsToZagPrh(const fb::Query& Q);
  static Naklad_1 FieldsToZagNkl(const fb::Query& Q);
  static Naklad_1 FieldsToZagNklDadez(const fb::Query& Q);
  static Vdok_1 FieldsToZagVnk(const fb::Query& Q);
  // The line readers leave the two fields no table stores (the row number
  // and the old unit) as they are in the record given.
  static Prihod_2 FieldsToRecTl(const fb::Query& Q);
  static void FieldsToRecTl(const fb::Query& Q, Prihod_2& RecTl);
  // A fresh line with the columns of Cols read as FieldsToRecTl reads them.
  static Prihod_2 FieldsToRecTl(const fb::Query& Q, const TlColumnSet& Cols);
  static Prihod_2 FieldsToRecTlDadez(const fb::Query& Q);
  static void FieldsToRecTlDadez(const fb::Query& Q, Prihod_2& RecTl);
  static void FieldsToRecTlSuperDadez(const fb::Query& Q, Prihod_2& RecTl);
  // The goods, group, quantity and price of a line (NN, S, KOL, CZG), read
  // as FieldsToRecTl reads them, from a query of these columns.
  static void FieldsToRecTlSale(const fb::Query& Q, Prihod_2& RecTl);
  static TRecItogSum FieldsToRecItogSum(const fb::Query& Q);
  static double FieldsToTlCen(const fb::Query& Q);
  static double FieldsToTlSum(const fb::Query& Q);
  static double FieldsToTlCz(const fb::Query& Q);
  static double FieldsToTlCzg(const fb::Query& Q);
  static double FieldsToTlKol(const fb::Query& Q);
  static double FieldsToTlKmp2(const fb::Query& Q);
  static int32_t FieldsToTlS(const fb::Query& Q);
  static double FieldsToTlProcNDS(const fb::Query& Q);
  static int32_t FieldsToNklID(const fb::Query& Q);
  static int32_t FieldsToZagH(const fb::Query& Q);
  static int32_t FieldsToK_p(const fb::Query& Q);
  static double FieldsToCen(const fb::Query& Q);
  static double FieldsToSum(const fb::Query& Q);
  static double FieldsToCz(const fb::Query& Q);
  static double FieldsToCzg(const fb::Query& Q);

  // New documents. The header inserts take a new id from the table's
  // generator, store the four totals and give the record the number the
  // table stored; 0 on failure. The archive inserts skip a document whose
  // number and date are archived already (0). With FlagCommit false the
  // caller commits (CommitW) or rolls back (RollBackW).
  int32_t InsertPrh(Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertAkt(Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertNkl(Naklad_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertVnk(Vdok_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  int32_t InsertArhPrh(const Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                       bool FlagCommit);
  int32_t InsertArhNkl(const Naklad_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                       bool FlagCommit);
  int32_t InsertArhVnk(const Vdok_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                       bool FlagCommit);
  // One line into the line table of DocCode (1 PT, 2 ATL, 3 VT, 4 NT, 101
  // PT_ARH, 103 VT_ARH, 104 NT_ARH); a failure is shown to the operator and
  // gives false.
  bool InsertTl(int32_t DocCode, int32_t NewID, const Prihod_2& RecT, bool FlagCommit);
  // Saves a new document whole: header with the totals over its lines, then
  // every line, in one transaction. Either all of it is stored (the id comes
  // back and the record holds the stored number) or nothing is (0, the
  // reason in lastError()). A number another workstation stores at the same
  // moment is given up for the next free one, a bounded number of times: the
  // record then holds the number it was stored under.
  int32_t SaveNewPrh(Prihod_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewAkt(Prihod_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewNkl(Naklad_1& RecZ, const std::vector<Prihod_2>& lines);
  int32_t SaveNewVnk(Vdok_1& RecZ, const std::vector<Prihod_2>& lines);
  // Rewrites the unposted receipt OldNom: its lines and header go and the
  // new header with its lines comes in, in one transaction. On any failure
  // (also when no unposted receipt OldNom is stored) nothing changes: 0.
  int32_t ReplacePrh(int32_t OldNom, Prihod_1& RecZ, const std::vector<Prihod_2>& lines);

  // ---- Reading and changing documents ----
  // Receipts (PZ/PT), revaluation acts (AZ/ATL, with the PZ_ names), sales
  // invoices (NZ/NT) and transfers (VZ/VT). A header read sets n to 0 first
  // and leaves the other fields alone when the number does not exist. The
  // one-column updaters take a key from a fixed list; any other key does
  // nothing at all (not even connect).
  void SelectPrh(int32_t DocN, Prihod_1& RecZ);
  void SelectRePr(int32_t DocN, Prihod_1& RecZ);
  void SelectNkl(int32_t DocN, Naklad_1& RecZ);
  void SelectVnk(int32_t DocN, Vdok_1& RecZ);
  void SelectNklSF(int32_t NomSF, Naklad_1& RecZ);
  fb::Query* SelectPrhItems(int32_t DocN);
  fb::Query* SelectPrhItemsTrans(int32_t DocN, fb::Transaction& T);
  fb::Query* SelectRePrItems(int32_t DocN);
  fb::Query* SelectNklItems(int32_t DocN);
  fb::Query* SelectNklItemsTrans(int32_t DocN, fb::Transaction& T);
  fb::Query* SelectVnkItems(int32_t DocN);
  // The lines of every document numbered DocB..DocE in one statement, each
  // document's as its own items query gives them, with its header's columns
  // (its number among them).
  fb::Query* SelectPrhItemsRange(int32_t DocB, int32_t DocE);
  fb::Query* SelectNklItemsRange(int32_t DocB, int32_t DocE);
  fb::Query* SelectVnkItemsRange(int32_t DocB, int32_t DocE);
  int32_t SelectPrhRowCount(int32_t ID);
  int32_t SelectNklRowCount(int32_t ID);
  int32_t SelectVnkRowCount(int32_t ID);
  void UpdatePrh(const Prihod_1& RecZ);
  void UpdateRePr(const Prihod_1& RecZ);
  // Never touches the print mark and print time.
  void UpdateNkl(const Naklad_1& RecZ);
  void UpdateVnk(const Vdok_1& RecZ);
  void UpdatePrhSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  void UpdateRePrSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  void UpdateNklSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  void UpdateVnkSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg, bool FlagCommit);
  // Only a document not posted is deleted.
  void DeletePrh(int32_t Nom);
  void DeleteRePr(int32_t Nom);
  void DeleteNkl(int32_t Nom);
  void DeleteVnk(int32_t Nom);
  // Every document dated before Dat.
  void DeletePrhByDate(TDateTime Dat);
  void DeleteRePrByDate(TDateTime Dat);
  void DeleteNklByDate(TDateTime Dat);
  void DeleteVnkByDate(TDateTime Dat);
  int32_t SelectMaxNomPrh();
  int32_t SelectMaxNomRePr();
  int32_t SelectMaxNomNkl();
  int32_t SelectMaxNomVnk();
  void UpdatePrhLong(const QString& FieldID, int32_t DocNom, int32_t NewVal);
  void UpdatePrhString(const QString& FieldID, int32_t DocNom, const QString& NewVal);
  void UpdatePrhDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal);
  void UpdateNklLong(const QString& FieldID, int32_t DocNom, int32_t NewVal);
  void UpdateNklString(const QString& FieldID, int32_t DocNom, const QString& NewVal);
  void UpdateNklDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal);
  void UpdateNklDouble(const QString& FieldID, int32_t DocNom, double NewVal);
  void UpdateVnkLong(const QString& FieldID, int32_t DocNom, int32_t NewVal);
  void UpdateVnkString(const QString& FieldID, int32_t DocNom, const QString& NewVal);
  void UpdateVnkDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal);
  // Lines of a goods code in every document; the text members write in T.
  void UpdatePrhTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateRePrTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateNklTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdateVnkTlLong(const QString& FieldID, int32_t Model, int32_t NewVal);
  void UpdatePrhTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  void UpdateRePrTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  void UpdateNklTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  void UpdateVnkTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T);
  // Invoice reads.
  TDateTime SelectNklDatTrans(int32_t DocN, fb::Transaction& T);
  int32_t SelectNklTypeTrans(int32_t DocN, fb::Transaction& T);
  TGrSet SelectNklGrSet(int32_t ID);
  TGrSet SelectNklGrSetTrans(int32_t ID, fb::Transaction& T);
  // SelectNklGrSet of every invoice whose ID lies in IdB..IdE, by ID, in one
  // statement; an invoice without lines is absent (its set is empty).
  std::map<int32_t, TGrSet> SelectNklGrSetRange(int32_t IdB, int32_t IdE);
  fb::Query* SelectNklGrSet12(int32_t ID);
  void SelectNklSumGV(int32_t ID, double& SumG, double& SumV, double& SumCost);
  void SelectNklItog(int32_t ID, int32_t SelSek, double& ItKol, double& ItMip2, int32_t& ItRowCount);
  // Invoice rewrite: the stored invoice OldNom (not expended) is deleted
  // and RecZ with its lines inserted in one transaction, so that a failure
  // keeps the stored copy. The new id, or 0 when nothing changed.
  int32_t ReplaceNkl(int32_t OldNom, Naklad_1& RecZ, const std::vector<Prihod_2>& lines);
  // ---- end of reading and changing documents ----

 private:
  template <class Rec>
  int32_t insertHeader(const char* method, const DocTable& t, const std::vector<DocColumn<Rec>>& cols,
                       void (*toParams)(const Rec&, fb::Query&), Rec& RecZ, const TRecItogSum& totals, bool FlagCommit,
                       bool toArchive);
  template <class Rec, class Insert>
  int32_t saveNewDocument(Rec& RecZ, const std::vector<Prihod_2>& lines, int32_t lineCode, Insert insert,
                          int32_t (TDmDocs::*maxNom)());
};

// This part of the one data module (DataMod()).
TDmDocs& DataModDocs();

}  // namespace lmw
