/*
 * Holds the rules of the payment dialogs apart from their windows: proposed amounts, text
 * conversion, field checks and the way values return to the caller. PayThroughPlatDial copies a
 * document into an argument structure, runs the installed hook through an Exec function and copies
 * the answers back. PlatDialRead turns field texts into values on closing. The hooks are one
 * shared object, so a window layer has to fill them before a payment can give a sum.
 */
#include "docs/cash/PlatDial.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/CodeSets.h"
#include "docs/money/MoneySettle.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

// The default account is taken even if IsMoneyKS refuses it, but only when its code lies in one of
// the two scanned ranges. Testing each code once keeps the list in code order without duplicates.
std::vector<std::pair<int32_t, QString>> PlatDialMoneyAccounts() {
  std::vector<std::pair<int32_t, QString>> v;
  const int32_t def = globals().DefShMoney;
  auto take = [&](int32_t c) {
    if (IsMoneyKS(c) || c == def) v.emplace_back(c, NameKl(c, false));
  };
  for (int32_t c = 0; c <= 100; ++c) take(c);
  for (int32_t c = 500; c <= 699; ++c) take(c);
  return v;
}

double PlatDialFine(int days, double sumDoc, double sumFind) {
  if (days <= 0) return 0;
  // ProcFine counts thousandths of a percent per day: with 1000 due, 400 paid, 10 days and
  // ProcFine 500 the fine is 600 * 10 * 0.5 / 100 = 30.
  return (sumDoc - sumFind) * days * (globals().ProcFine / 1000.0) / 100.0;
}

double PlatDialFee(double plata) { return RoundDig(2, plata * globals().ProcFee / 100.0); }

QString PlatDialSumText(double v) {
  QString s = QString::asprintf("%5.2f", v);
  // asprintf writes a point whatever the locale, so replacing it is enough for PlatDialNumber to
  // read the text back.
  if (globals().DecimalSeparator != QLatin1Char('.')) s.replace(QLatin1Char('.'), globals().DecimalSeparator);
  return s;
}

QString PlatDialDecimalKey(const QString& typed) {
  if (typed == QLatin1String(",") || typed == QLatin1String(".")) return QString(globals().DecimalSeparator);
  return typed;
}

bool PlatDialNumber(const QString& text, double& v) {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = globals().DecimalSeparator;
  return TryStrToFloat(text.trimmed(), fs, v);
}

// The order is day, month, year, with a point, slash or hyphen between them. The output changes
// only on success.
bool PlatDialDate(const QString& text, TDateTime& v) {
  const QStringList p = text.trimmed().split(QRegularExpression(QStringLiteral("[./-]")));
  if (p.size() != 3) return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int d = p[0].trimmed().toInt(&ok1), m = p[1].trimmed().toInt(&ok2);
  int y = p[2].trimmed().toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return false;
  // Judged by the typed length, not the value: "24" becomes 2024, and "2024" stays.
  if (p[2].trimmed().size() <= 2) y += 2000;
  const QDate q(y, m, d);
  if (!q.isValid()) return false;
  v = fromQDate(q);
  return true;
}

namespace {
// Rounds to DigCen digits first; the text then shows two decimals.
QString conv(double v) { return PlatDialSumText(RoundDig(globals().DigCen, v)); }
}  // namespace

bool PlatDialBut01(const QString& rub, const QString& kurs, QString& dollars) {
  double r = 0, k = 0;
  if (!PlatDialNumber(rub, r) || !PlatDialNumber(kurs, k)) return false;
  // A zero rate gives 0 instead of a division by zero; 1850 at 92.5 gives 20.
  dollars = conv(k == 0 ? 0 : r / k);
  return true;
}

bool PlatDialBut02(const QString& rub, const QString& dollars, QString& kurs) {
  double r = 0, d = 0;
  if (!PlatDialNumber(rub, r) || !PlatDialNumber(dollars, d)) return false;
  kurs = conv(d == 0 ? 0 : r / d);
  return true;
}

bool PlatDialBut03(const QString& dollars, const QString& kurs, QString& rub) {
  double d = 0, k = 0;
  if (!PlatDialNumber(dollars, d) || !PlatDialNumber(kurs, k)) return false;
  rub = conv(d * k);
  return true;
}

bool PlatDialRead(const TPlatDialFields& f, TPlatDialValues& v) {
  // Values gather in a local copy and reach the caller only when every field has passed, so a
  // refusal leaves v as it was. Fee stays 0 without HasFee, and the types stay 1 without HasTypes.
  TPlatDialValues r;
  if (!PlatDialNumber(f.Plata, r.Plata)) return false;
  if (!PlatDialNumber(f.Fine, r.Fine)) return false;
  if (f.HasFee && !PlatDialNumber(f.Fee, r.Fee)) return false;
  if (!PlatDialDate(f.Dat, r.Dat)) return false;
  if (f.Money < 0) return false;
  r.Money = f.Money;
  if (!PlatDialNumber(f.DopPlata, r.DopPlata)) return false;
  r.Prim = f.Prim.left(255);
  if (f.HasTypes) {
    // The range is tested before the narrowing below, which would otherwise turn 256 into 0.
    if (f.T1 < 0 || f.T1 > 255 || f.T2 < 0 || f.T2 > 255) return false;
    r.T1 = static_cast<uint8_t>(f.T1);
    r.T2 = static_cast<uint8_t>(f.T2);
  }
  v = r;
  return true;
}

void PlatDialCancelled(TPlatDialValArgs& a) {
  a.Fine = 0;
  a.Dat = kDateTime2000;
  a.Money = globals().DefShMoney;
  a.DopPlata = 0;
  a.Prim.clear();
}

void PlatDialCancelled(TPlatDialPlusArgs& a) {
  a.Fine = 0;
  a.Fee = 0;
  a.Dat = kDateTime2000;
  a.Money = globals().DefShMoney;
  a.DopPlata = 0;
  a.Prim.clear();
  a.T1 = 1;
  a.T2 = 1;
}

PlatDialHooks& platDialHooks() {
  static PlatDialHooks h;
  return h;
}

double ExecPlatDialVal(TPlatDialValArgs& a) {
  // Without an installed dialog the call behaves like a cancelled one: the arguments are reset and
  // the sum is 0.
  if (!platDialHooks().val) {
    PlatDialCancelled(a);
    return 0;
  }
  return platDialHooks().val(a);
}

double ExecPlatDialPlus(TPlatDialPlusArgs& a) {
  if (!platDialHooks().plus) {
    PlatDialCancelled(a);
    return 0;
  }
  return platDialHooks().plus(a);
}

bool PayThroughPlatDial(money::PayDialog& d) {
  double sum = 0;
  if (globals().FlagUseVal2) {
    TPlatDialValArgs a;
    a.Dat = d.date;
    a.SumDoc = d.docSum;
    a.SumFind = d.paid;
    a.Money = d.account;
    a.DopPlata = d.sumB;
    a.Prim = d.note;
    sum = ExecPlatDialVal(a);
    // The answers are copied back whatever the sum, so after a cancelled call d holds the reset
    // date, account and note, not those it came with.
    d.fine = a.Fine, d.date = a.Dat, d.account = a.Money, d.sumB = a.DopPlata, d.note = a.Prim;
  } else {
    TPlatDialPlusArgs a;
    a.SumDoc = d.docSum;
    a.SumFind = d.paid;
    a.Dat = d.date;
    a.Money = d.account;
    a.DopPlata = d.sumB;
    a.Prim = d.note;
    a.T1 = static_cast<uint8_t>(d.codeB);
    a.T2 = static_cast<uint8_t>(d.fineKind);
    sum = ExecPlatDialPlus(a);
    d.fine = a.Fine, d.date = a.Dat, d.account = a.Money, d.sumB = a.DopPlata, d.note = a.Prim;
    d.codeB = a.T1, d.fineKind = a.T2;
  }
  d.sum = sum;
  // The absolute value lets a negative sum count as a payment; the tolerance only filters out
  // zero.
  return std::fabs(sum) > 1e-12;
}

}  // namespace lmw
