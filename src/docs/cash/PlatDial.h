#pragma once
// The payment confirmation of one document: what the two dialogs show when
// they open (sums, rest, fine), what they read back on closing, and the
// opening functions the callers use. The dialogs themselves are windows
// (docs/cash/ui); the callers reach them through platDialHooks(), so the
// rules run and are tested without a display.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

// The money accounts the dialogs offer: codes 0..100 then 500..699 that are
// money accounts of the options or the default account, with their names.
std::vector<std::pair<int32_t, QString>> PlatDialMoneyAccounts();

// The proposed fine: rest x days x (ProcFine / 1000) / 100; 0 for no delay.
double PlatDialFine(int days, double sumDoc, double sumFind);
// The commission of a paid sum at ProcFee percent, to 2 decimals.
double PlatDialFee(double plata);
// "%5.2f" of a sum, as the dialogs show every amount.
QString PlatDialSumText(double v);
// A typed "," or "." as the program's decimal separator.
QString PlatDialDecimalKey(const QString& typed);
// A number of the dialogs' fields in the program's number format; false
// when it does not parse.
bool PlatDialNumber(const QString& text, double& v);
// The date field "dd.mm.yy" in the short date format; false when blank or
// no date.
bool PlatDialDate(const QString& text, TDateTime& v);

// The currency buttons: each computes one field from the other two; false
// when a field does not parse (the fields stay as they were).
bool PlatDialBut01(const QString& rub, const QString& kurs, QString& dollars);
bool PlatDialBut02(const QString& rub, const QString& dollars, QString& kurs);
bool PlatDialBut03(const QString& dollars, const QString& kurs, QString& rub);

// The values that cross the dialog's closing, read from its fields.
struct TPlatDialFields {
  QString Plata, Fine, Fee, Dat, DopPlata, Prim;
  int32_t Money = -1;            // code of the chosen account, -1 for none
  int32_t T1 = 0, T2 = 0;        // codes of the two type boxes (plus)
  bool HasFee = false, HasTypes = false;
};
struct TPlatDialValues {
  double Plata = 0, Fine = 0, Fee = 0, DopPlata = 0;
  TDateTime Dat = 0;
  int32_t Money = 0;
  uint8_t T1 = 1, T2 = 1;
  QString Prim;
};
// The closing step: false keeps the window open (a field that does not
// parse, no account chosen, a type code above 255).
bool PlatDialRead(const TPlatDialFields& f, TPlatDialValues& v);

// Arguments of the two opening functions, in and out as the callers pass them.
struct TPlatDialValArgs {
  int Days = 0;
  double Fine = 0;           // out
  TDateTime Dat = 0;         // in and out
  double SumDoc = 0, SumFind = 0;
  int32_t Money = 0;         // out
  double DopPlata = 0;       // in and out: the sum in roubles
  QString Prim;              // in and out
  int PrimLen = 255;         // the caller's declared length
};
struct TPlatDialPlusArgs {
  int Days = 0;
  double Fine = 0;           // out
  double Fee = 0;            // in and out
  double SumDoc = 0, SumFind = 0;
  TDateTime Dat = 0;         // in and out
  int32_t Money = 0;         // out
  double DopPlata = 0;       // in and out
  QString Prim;              // in and out
  int PrimLen = 255;
  uint8_t T1 = 1, T2 = 1;    // in and out
  bool Plan = false;
};
// What a dialog gives back when it was not closed with OK.
void PlatDialCancelled(TPlatDialValArgs& a);
void PlatDialCancelled(TPlatDialPlusArgs& a);

// The dialogs; empty while no window layer is installed (nothing paid).
struct PlatDialHooks {
  std::function<double(TPlatDialValArgs&)> val;
  std::function<double(TPlatDialPlusArgs&)> plus;
};
PlatDialHooks& platDialHooks();
double ExecPlatDialVal(TPlatDialValArgs& a);
double ExecPlatDialPlus(TPlatDialPlusArgs& a);

namespace money {
struct PayDialog;
}
// The payment of a document from the settlements journal or a receipt: the
// currency dialog under "UseVal2", else the extended one in payment mode;
// false when it gave no sum.
bool PayThroughPlatDial(money::PayDialog& d);

}  // namespace lmw
