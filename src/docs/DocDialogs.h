#pragma once
// The rules of the small dialogs of document editing, apart from their
// windows: what each answer means, the shared values they leave, the invoice
// kinds of "select.ini" and the quantity-change record.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;
struct Naklad_1;

// ---- Save-mode choice ----
enum class TSaveChoice { Rewrite = 0, FreeNumber = 1, NextNumber = 2, DoNotWrite = 3 };
// The dialog's result for a choice: 1, 22, 21, 2.
int SaveDlgResult(TSaveChoice c);
// The free-number choice is not offered in SQL mode nor for "Brosk".
bool SaveDlgFreeAllowed();
// The preset after the show: a free-number preset moves to the next number.
TSaveChoice SaveDlgPreset(TSaveChoice preset);

// ---- Markup or discount dialog ----
struct TSaleValues {
  double Proc = 0;
  int Base = 1;   // 0 purchase, 1 accounting, 2 retail, 3..9 extra 1..7, 101..107 extra 8..14
  int Round = 4;  // 0 to 100 roubles .. 4 to 1 kopeck
  bool SNac = false;
};
TSaleValues& saleValues();
// The stored base for a list position (positions 10..16 are 101..107).
int SaleBaseFromPosition(int position);
// The extra entries SetDopCen adds: "доп. цена 1" .. "доп. цена 14".
QStringList SaleDopCenEntries();

// ---- Total-sum entry ----
double& totalSumValue();

// ---- Invoice kind choice ----
struct TNklKindEntry {
  int section = 0;
  QString info;
};
struct TNklKind {
  int32_t Sh = 0, Org = 0, TCode = 1;
  QString GrupOnly, GrupNot, MarkOnly, MarkNot;
};
int& chosenKindValue();
// The entries of "select.ini": sections "0".."10" with a non-blank "Info".
std::vector<TNklKindEntry> NklKindEntries();
// The outputs before any choice.
TNklKind NklKindDefaults();
// The outputs of the chosen entry; any reading error gives the defaults.
TNklKind NklKindOf(const TNklKindEntry& entry);

// ---- Quantity change ----
// The reasons of the list, in order.
QStringList EditCountReasons();
// Writes the change record (file or table) when the quantity changed and
// sets the line's quantity; false when nothing changed.
bool ApplyEditCount(Prihod_2& line, const Naklad_1& header, double newKol, int reason);

// ---- Shortage question ----
struct TShortageTexts {
  QString warning, name, need, have, lack, proposal;
};
TShortageTexts ShortageTexts(const QString& name, double nn, double need, double shortage);

}  // namespace lmw
