#pragma once
// The state of an emulated cash register, shared by the emulators of every
// driver: the shift (closed, open, expired 24 hours after it was opened, by
// the program's clock), the open receipt with its type, items, tags and
// payments, the document and shift numbers, the cash in the drawer and the
// last closed document. The drivers' emulators translate their members into
// these operations; each operation answers a RegisterError code (0 is done).
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <map>

namespace lmw::kkm {

enum class ShiftState { Closed, Open, Expired };

// The emulator's own error codes (the text is RegisterErrorText).
enum RegisterError {
  RegOk = 0,
  RegShiftClosed = 1,    // the shift is closed
  RegShiftOpen = 2,      // the shift is already open
  RegShiftExpired = 3,   // the shift has run past 24 hours
  RegReceiptOpen = 4,    // a receipt is open
  RegNoReceipt = 5,      // no receipt is open
  RegPaymentShort = 6,   // the payments are less than the receipt's sum
  RegCashShort = 7,      // not that much cash in the drawer
  RegNoDocument = 8,     // no document to repeat
  RegBadPassword = 9,    // wrong access code
  RegBadMode = 10,       // the operation is not allowed in this mode
  RegNonCashOver = 11,   // non-cash payments exceed the receipt's sum
  RegNoConnection = 12,  // no connection with the register
  RegBadValue = 13,      // an argument out of range
  RegEmptyReceipt = 14,  // a receipt without items is not closed
};
QString RegisterErrorText(int code);
// Money as the register keeps it: whole kopecks.
double Cents(double x);

struct RegisterItem {
  QString name;
  double price = 0, quantity = 0, sum = 0;
  int tax = 0;  // the driver's tax group or type
  double taxSum = 0;
  QString mark;
  QJsonObject extra;  // further attributes of the driver
};

// The sums of the shift since it was opened, as the X and Z reports print
// them: sales and returns (receipt sums), the cash and the non-cash
// payments they took in (returns counted out), the receipts closed.
struct ShiftTotals {
  double sales = 0, returns = 0, cash = 0, card = 0;
  int receipts = 0;
};

class RegisterCore {
 public:
  RegisterCore();

  ShiftState shift() const;
  int openShift();
  int closeShift();  // the closing report
  int shiftNumber() const { return shiftNumber_; }
  QDateTime shiftOpened() const { return shiftOpened_; }

  bool receiptOpen() const { return receiptOpen_; }
  int receiptType() const { return receiptType_; }
  int openReceipt(int type);
  int cancelReceipt();  // drops the open receipt; done also when none is open
  int addItem(const RegisterItem& item);
  RegisterItem* lastItem();
  int setTag(const QString& tag, const QJsonValue& value);
  int addPayment(int kind, double sum);  // kind 0 is cash
  // The payments of a close that names them all at once (replacing any before).
  int setPayments(const std::map<int, double>& payments);
  double receiptSum() const;
  double paid() const;
  double nonCashPaid() const;
  // Closes the receipt when the payments cover it: the change comes out of
  // the cash, the document gets its number and becomes the last document.
  int closeReceipt(QJsonObject* doc);

  int cashIn(double sum);
  int cashOut(double sum);
  double cash() const { return cash_; }
  void setCash(double c) { cash_ = c; }
  int documentNumber() const { return docNumber_; }
  const ShiftTotals& totals() const { return totals_; }
  // The report without closing (X) or the closing report of the shift (Z)
  // as the journal keeps it: {op: "report", kind, shift, number, sales,
  // returns, cash, card, receipts, drawer}. The Z report closes the shift;
  // the X report prints with the shift closed too (the sums of the last).
  int reportX(QJsonObject* report);
  int reportZ(QJsonObject* report);
  // The register's memory (shift, numbers, drawer, the shift's sums), kept
  // between the program's runs as a real register keeps it.
  QJsonObject saveState() const;
  void loadState(const QJsonObject& s);
  const QJsonObject& lastDocument() const { return last_; }
  double lastChange() const { return change_; }

 private:
  bool shiftOpen_ = false;
  QDateTime shiftOpened_;
  int shiftNumber_ = 0;
  bool receiptOpen_ = false;
  int receiptType_ = 0;
  std::vector<RegisterItem> items_;
  QJsonObject tags_;
  std::map<int, double> payments_;
  int docNumber_ = 0;
  double cash_ = 0;
  double change_ = 0;
  ShiftTotals totals_;
  QJsonObject last_;
  QJsonObject report(const char* kind) const;
};

}  // namespace lmw::kkm
