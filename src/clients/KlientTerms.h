#pragma once
// Per-client terms kept beside the directory: delivery terms, contract
// numbers by goods group, discount limits, trade outlets (local file), the
// export columns, the coordinate conversion and the clearing of the
// file-mode client list.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "model/clients/RecGrupDolg.h"

namespace lmw {

// A number as the operator types it: blanks dropped, a comma taken as the
// decimal point. v is left as it was when the text is no number.
bool ReadTypedNumber(const QString& text, double& v);

// ---- coordinates ----
// Degrees, minutes and seconds as decimal degrees; the sign of the degrees
// applies to the whole value (-55°30' is -55.5). False when a field is not
// a number (an empty field counts as 0).
bool GradToDecimal(const QString& deg, const QString& min, const QString& sec, double& out);
// The program-wide result of the last conversion, 0 when none.
double& GradResult();

// ---- export columns ----
const QStringList& ExportColumnNames();  // the 22 columns
// Empty until the first confirmation, then one flag per column.
std::vector<bool>& ExportParams();

// ---- deleting the client list ----
// Installed by the service subsystem with the rule of its service-password
// prompt; without it every password is refused. The typed text is never
// logged or shown.
std::function<bool(const QString& typed)>& servicePasswordCheck();
// File mode: "klient.dat" cut after record 1000 under the write lock, the
// directory told. SQL mode: message 300, nothing changed.
bool DeleteClientList();

// ---- the client picker of the reports ----
// The tree of teams (level 1), sub-teams (2) and client groups (3) of the
// entries keyed by ID; siblings ordered by name without regard to case.
struct TKlTreeNode {
  const TRecTreeKl* rec = nullptr;
  std::vector<TKlTreeNode> children;
};
std::vector<TKlTreeNode> BuildKlTree(const std::map<QString, TRecTreeKl>& L);
// The program-wide choice: group codes each followed by ";" and the last
// ticked group (-1 none).
QString& SelKlientText();
int32_t& SelKlientCode();
// Writes the choice from the ticked groups in tree order and empties the
// excepted clients.
void SetKlientSelection(const std::vector<int32_t>& groups);

// ---- delivery terms ----
struct TDeliveryTerms {
  int32_t CodeD = 0;  // 0 "(нет)" .. 5
  double Sum = 0, Proc = 0;
  std::map<int32_t, double> Groups;  // goods group -> percent
};
QStringList DeliveryTypeNames();
TDeliveryTerms LoadDelivery(int32_t CodeKl);
// The sum and percent the type stores (an unused field stores 0). Types 4
// and 5 replace the group rows by the non-zero percents; the others keep
// them. One transaction: a failure keeps the old terms, shows the error
// box "Ошибка" and gives false.
bool SaveDelivery(int32_t CodeKl, int32_t CodeD, const QString& SumText, const QString& ProcText,
                  const std::map<int32_t, double>& Groups);

// ---- contracts by goods group ----
std::vector<TRecDogovor> LoadDogovor(int32_t CodeKl);
// Replaces the client's rows by those with a number and a date, in one
// transaction; false (old rows kept, error box shown) on failure.
bool SaveDogovor(int32_t CodeKl, const std::vector<TRecDogovor>& Rows);

// ---- discount limits ----
// The typed limit: a number 0..100 (comma or point, blanks ignored);
// false for an empty, unreadable or out-of-range text.
bool ReadProcSale(const QString& text, double& value);
std::map<int32_t, double> LoadProcSale(int32_t CodeKl);
void SaveProcSale(int32_t CodeKl, int32_t CodeGr, double Proc);

// ---- trade outlets ("tab_tt" of the local file) ----
QString InfoTTPath();
TRecInfoTT LoadInfoTT(int32_t CodeKl, int32_t CodeTT);
QString InfoTTAdres(int32_t CodeKl, int32_t CodeTT);
QString InfoTTKpp(int32_t CodeKl, int32_t CodeTT);
// "client=outlet" keys with the rows in table order; false when empty,
// missing or on an error.
bool LoadAllInfoTT(std::vector<std::pair<QString, TRecInfoTT>>& L);
// The window's steps; the table is created when missing. Write errors
// raise (the window shows them).
std::vector<TRecInfoTT> LoadClientTT(int32_t CodeKl);
void WriteTT(const TRecInfoTT& r);
int32_t AddTT(int32_t CodeKl);
void DeleteTT(int32_t CodeTT);
// The chosen outlet: code (0 none) and "address KPP".
int32_t& ChosenTTCode();
QString& ChosenTTText();

// ---- contracts journal ----
struct TPaktFilter {
  int32_t Agent = -1, Org = -1;
  int Flags[4] = {-1, -1, -1, -1};  // -1 greyed, else 0 or 1
  QString Buyer;
};
bool PaktPasses(const TRecPakt& r, const TPaktFilter& f);
// The journal's default period: from the first day of the month two months
// back (three when today is the 9th or earlier) to the next month's first.
void PaktPeriod(const QDate& today, TDateTime& from, TDateTime& to);
std::vector<TRecPakt> LoadPakt(TDateTime from, TDateTime to, const TPaktFilter& f);
// A contract stored (a new one gets its ID) or deleted.
void SavePakt(TRecPakt& r);
void DeletePaktRec(const TRecPakt& r);

// ---- bonus settlements ----
void PostBonusPeriod(const QDate& today, TDateTime& from, TDateTime& to);
// The rows of the period with the netted opening and closing rows, by date.
std::vector<TRecPostBonus> LoadPostBonus(int32_t CodeKl, TDateTime from, TDateTime to);
void SavePostBonus(TRecPostBonus& r);
void DeletePostBonusRec(const TRecPostBonus& r);
std::vector<TRecInfoBonus> LoadBonusHistory(int32_t CodeKl);

}  // namespace lmw
