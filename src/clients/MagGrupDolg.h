#pragma once
// Debts of every counterparty at a date, split into the part within the
// client's credit days and the overdue part, the oldest unpaid invoice,
// and the group totals with their limits ("\dat\GrLimit.dat"). The window
// TFormMagGrupDolg shows them; "Обновление долгов клиентов" stores the
// summary in DOLGKL through SaveToDB.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/clients/RecGrupDolg.h"
#include "store/records/RecordFields.h"

namespace lmw {

// One group's record of "\dat\GrLimit.dat" (record N: group N).
struct TGrLimitRec : StoreRecord<393> {
  LMW_R48(LimitProc, setLimitProc, 0)
  LMW_STR(StInfo, setStInfo, 6, 255)
  LMW_BOOL(FlagB, setFlagB, 262)
  LMW_F64(LimitFull, setLimitFull, 385)
};
static_assert(sizeof(TGrLimitRec) == 393);

// Reads record kod; a missing record reads as zero.
TGrLimitRec ReadGrLimit(int32_t kod);
// Changes one group's record under the write lock (the file grows to hold it).
void WriteGrLimit(int32_t kod, const std::function<void(TGrLimitRec&)>& change);

// The "ДЗ" mark in an invoice's notes (prim followed by prim2).
bool HasDZMark(const QString& prim, const QString& prim2);

class KlProgress;

class TMagGrupDolg {
 public:
  std::vector<TDolgInfo> Dolg;    // by counterparty code
  std::vector<TDolgInfo> DolgIt;  // by group code
  TDateTime date = 0, datb = 0;
  TDateTime LimitDat = 0;  // cut-off of unpaid invoices (0: none)
  // Unpaid invoices by client and number (several with one key are kept).
  std::multimap<std::pair<int32_t, int32_t>, TRecDocMoney> ListDoc;
  std::map<int32_t, TRecDatPay> ListPay;
  std::map<int32_t, TRecPrimPay> ListPrimPay;
  std::map<int32_t, int32_t> ListDZ;
  QStringList ListProt;

  // Sizes the arrays from the client file or KLIENT.
  void Init();
  void RecalcDebts(TDateTime D);
  void CollectDebtsFile();
  void CollectDebtsSQL();
  void SumGroupDebts();

  TDateTime PayDateOf(int32_t kod) const;
  // The promised date and note, stored and then kept here; each gives the
  // reason the database refused it (nothing kept then), empty when stored.
  QString SetPayDate(int32_t kod, TDateTime d);
  QString DeletePayDate(int32_t kod);
  QString PayNoteOf(int32_t kod) const;
  QString SetPayNote(int32_t kod, const QString& note);
  QString DeletePayNote(int32_t kod);
  int32_t DZDocOf(int32_t kod) const;

  // The summary into DOLGKL (SQL mode; file mode: nothing); raises when the
  // save failed, the old rows then stay.
  void SaveToDB();
  void SaveToDB(TDateTime SelDat);
  std::vector<TDolgInfo> SummaryRows() const;

  // ---- the grids ----
  QStringList Teams;  // "(все)", then teams and sub-teams from the groups' tags
  QString ComName = QStringLiteral("Общие");
  std::vector<TRecGrupDolg> RepRows, ItemRows, DZRows;
  // SQL mode: the teams of the groups 101..450; file mode "(все)" alone.
  void LoadTeams();
  void ShowTeamRows(const QString& T);
  // The clients of group-grid row R (all with FlagAll), the "ДЗ" rows and the total.
  void ShowClientDebts(int R, bool FlagAll, const QString& filter, const QString& stCommon);
  int OverdueDays(const TDolgInfo& e) const;
  // Group-grid edits, stored at once in "\dat\GrLimit.dat" (memory only in read-only mode).
  bool SetGroupLimit(int row, int col, const QString& text);
  bool ToggleBlock(int row);

  bool validKl(int32_t k) const { return k >= 0 && k < static_cast<int32_t>(Dolg.size()); }
  bool validGr(int32_t g) const { return g >= 0 && g < static_cast<int32_t>(DolgIt.size()); }

 private:
  void prot(const char* step);
  KlProgress* progress_ = nullptr;  // while a computation runs
  void readLimits();
};

}  // namespace lmw
