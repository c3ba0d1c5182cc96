#pragma once
// The JSON tasks of the ATOL registers of generation 10, as the web-server
// and driver 10 windows write them: each task a list of text lines in a
// fixed key order (one key or one bracket a line), money with two and
// quantities with three decimals and a point, texts escaped by one helper;
// the marking codes laid out by their group and Base64-encoded; the tax,
// payment and taxation vocabulary; and the readers of the answers.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/docs/NkElem.h"

namespace lmw::kkm {

// A JSON string literal, quotes included.
QString JsonStr(const QString& text);
QString AtolMoney(double x);     // "%:1.2f" with a point
QString AtolQuantity(double x);  // "%:1.3f" with a point

// Writes a JSON document as lines, putting the commas between members.
class JsonLines {
 public:
  JsonLines& value(const QString& key, const QString& raw);  // "key": raw (key empty in an array)
  JsonLines& value(const QString& key, const QStringList& raw);  // a value of several lines
  JsonLines& str(const QString& key, const QString& text) { return value(key, JsonStr(text)); }
  JsonLines& begin(const QString& key, char bracket);  // '{' or '['; key empty at the top or in an array
  JsonLines& end();
  JsonLines& lines(const QStringList& inner);  // a whole element of an array
  const QStringList& lines() const { return out_; }

 private:
  void member();
  struct Frame {
    char close;
    int count;
  };
  QStringList out_;
  std::vector<Frame> st_;
};

// The cashier: {"name": ...}, "Администратор" when blank.
QString OperatorName(const QString& edFio);
QString OperatorJson(const QString& edFio);

// The "imc" of a code: the layout of its marking group, Base64.
QString ImcLayout(const QString& name2, int art3);
QString AtolImc(const QString& name2, int art3);
// One marking entry of "params" or "imcParams".
QStringList MarkEntryLines(const QString& imc);

// Tax types.
QString AtolTaxType(double pnds, bool notVat, bool tax4);
QString AtolAvansTaxType(int codeAvansNds);
// "taxationType" of a TaxSysIndex; empty when none is written.
QString AtolTaxationType(int index);

// The contents of a sale or return receipt.
struct AtolReceipt {
  bool ret = false;
  bool electronically = false;
  QString taxation;  // empty: no "taxationType"
  QString fio;
  QString emailOrPhone, vatin, buyerName;
  bool measurementUnit = true;
  bool prepayment = false;
  bool useMarkNal = false;
  bool validateMarkingCodes = false;
  bool notVat = false, tax4 = false;
  QStringList excise;   // goods numbers as decimal text
  double payments[4] = {0, 0, 0, 0};  // non-cash, advance, credit, cash
};
QStringList ReceiptTaskLines(const AtolReceipt& r, const std::vector<const TNkElem*>& lines);

// An advance ("Аванс") or credit payment ("Оплата кредита"); nothing (an
// empty list) when the total is not above 0.
struct AtolAdvance {
  bool kredit = false;
  double cash = 0, nonCash = 0;
  QString taxation, fio, email, vatin, buyerName;
  bool measurementUnit = true;
  int codeAvansNds = 1;
};
QStringList AdvanceTaskLines(const AtolAdvance& a);

// "validateMarks" (with its timeout when above 0) or "addMarksToBuffer".
QStringList MarksTaskLines(const QString& type, int timeoutMs, const QStringList& imcs);
// {"type": type, "operator": ...}; without the operator when fio is null.
QString OperatorTask(const QString& type, const QString& fio);
QString CashTask(const QString& type, const QString& fio, double sum);
QString PrintFnDocumentTask(int number);
QString PlainTask(const QString& type);

// ---- Answers ----
struct WebResult {
  QString status;
  qint64 errorCode = 0;
  QString errorDescription;
};
// The "results" of a request's state; raises std::exception on a text that
// is not such an object.
std::vector<WebResult> ReadWebResults(const QByteArray& text);
// The log line of a status ("подзадание выполнено [ready]"); empty for an
// unknown status.
QString WebStatusLine(const QString& status);
// The "id"s of a device list; raises on a text that is not an array.
QStringList ReadDeviceIds(const QByteArray& text);

}  // namespace lmw::kkm
