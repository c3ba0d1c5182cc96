#pragma once
// The one-field lookups around the directory, the combo-box lists of
// accounts and own organisations, the modal pickers of a client or an
// account, and the veterinary link list.
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "store/records/RecordsClient.h"

namespace lmw {

using CodeItems = std::vector<std::pair<QString, int32_t>>;  // text, code

// The cell of the card: the trimmed name of cells-list entry CellCode
// (1..200), else "(нет)".
QString CellKS(int32_t Kod);
QString CellKS(const Pk& Rec);
// "(" + cell + ") " + name when the card has a cell, else the name.
QString CellAndNameKS(int32_t Kod);
QString CellAndNameKS(const Pk& Rec);
// The buyer-type name of the client (TTCode 1..200), else empty.
QString TTNameKl(int32_t Kod);

// Card fields by code (AttrKS).
QString DopNameKS(int32_t Kod);
QString DopAdresKS(int32_t Kod);
QString DopBankKS(int32_t Kod);
QString DopBikKS(int32_t Kod);
QString DopRsKS(int32_t Kod);
QString DopKrsKS(int32_t Kod);
QString DopTelKS(int32_t Kod);
QString DopKppKS(int32_t Kod);
QString DopInnKS(int32_t Kod);
QString RsKS(int32_t Kod);
QString BankKS(int32_t Kod);
QString KppKS(int32_t Kod);
QString KppKS2(int32_t Kod);
QString KrsKS(int32_t Kod);
QString BikKS(int32_t Kod);
QString PrimKl(int32_t Kod);
QString OkKod02KS(int32_t Kod);
QString OkKod02KS2(int32_t Kod);
QString Prim3KS(int32_t Kod);
int TestInGrupKl(int32_t Kod, int32_t KodGr);
bool TestInGrupBKl(int32_t Kod, int32_t KodGr);
bool IsGrupKl(int32_t Kod);

// Accounts as "code name" (no refresh); with a filter only those whose
// upper-cased name holds it, and nothing for a blank filter.
CodeItems LoadShCombo();
CodeItems LoadShComboFilter(const QString& Filter);
// Own organisations with a non-blank name (the first one when all are
// blank); the sorted variant puts the trimmed UID before each name when
// "UseSortOrg" is on and says so in sorted.
CodeItems LoadOrgCombo();
CodeItems LoadOrgComboSort(bool& sorted);

// The group chosen in "Выбор новой группы для клиента": the directory sets
// it to the current group and reads it after an OK.
int32_t& ChosenNewGr();
// The groups as "code name", then, with the client tree, the clients that
// are groups themselves.
CodeItems NewGrItems();

// The directory shown modally as a picker: view, group; the chosen code or
// -1. The window installs it; without it nothing is chosen.
std::function<int32_t(int view, int32_t grKod)>& klientPicker();
// Reopens the picker until a client (above 1000) is chosen.
int32_t SelectKl(int32_t GrKod);
// Reopens the picker until an account (0..100, 500..699) is chosen.
int32_t SelectSh();

// The veterinary hub in use ("MercuryHub.ini" [Hub] "FUseMercury") or the
// configuration Varnet.
bool MercuryOn();
// File mode: the clients linked to the veterinary system; SQL mode: none.
std::set<int32_t> LoadMercuryLink();

// Bonuses: shown in the clients view when the showcase database is in use
// or bonus accounting is on.
bool BonusShown();
// The balance from the showcase database when it is in use (the economy
// balance without the "Бонус+" flag), else from the main database.
double BonusBalance(int32_t Kod, bool FlagBon);
// "Бонусы " and the balance, no decimals when whole, else one.
QString BonusLabel(double balance);
// Writes off Sum bonuses of the client against invoice DocN (both taken as
// absolute values) into every bonus store in use; false when either is 0.
bool WriteOffBonus(int32_t Kod, double Sum, int32_t DocN);

}  // namespace lmw
