/*
 * Builds the JSON tasks for ATOL registers and reads their JSON answers. The larger builders feed
 * keys and values into a JsonLines, whose stack of open brackets supplies both the indent and the
 * commas; short tasks are joined as one line of text. Raw values are written as given, so a text
 * has to pass through JsonStr first, and numbers through AtolMoney or AtolQuantity. Marking codes
 * are laid out, turned into Base64 and wrapped by MarkEntryLines, whose lines are then nested in a
 * receipt item or a list of marks. The readers throw when the overall shape is wrong but accept
 * entries with missing fields.
 */
#include "kkm/AtolJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "kkm/KkmFamily.h"
#include "kkm/MarkLayout.h"

namespace lmw::kkm {

using ojson = nlohmann::ordered_json;

// Adds the surrounding quotes and escapes what JSON does not allow inside them: a"b becomes
// "a\"b". Cyrillic and other characters from U+0020 up pass through unchanged.
QString JsonStr(const QString& text) {
  QString o;
  o.reserve(text.size() + 2);
  o += QLatin1Char('"');
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"': o += QStringLiteral("\\\""); break;
      case '\\': o += QStringLiteral("\\\\"); break;
      case '\n': o += QStringLiteral("\\n"); break;
      case '\r': o += QStringLiteral("\\r"); break;
      case '\t': o += QStringLiteral("\\t"); break;
      case '\b': o += QStringLiteral("\\b"); break;
      case '\f': o += QStringLiteral("\\f"); break;
      default:
        if (c.unicode() < 0x20)
          o += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          o += c;
    }
  }
  o += QLatin1Char('"');
  return o;
}

QString AtolMoney(double x) { return FormatFixed(0, 2, x, FmtSetPoint()); }
QString AtolQuantity(double x) { return FormatFixed(0, 3, x, FmtSetPoint()); }

// Puts the comma on the line already written, so it has to run before the new member's line is
// appended. The first member of a frame adds none, the second ends the first one's last line with
// a comma, and outside any bracket nothing happens.
void JsonLines::member() {
  if (st_.empty()) return;
  if (st_.back().count++ > 0) out_.last() += QLatin1Char(',');
}

// The indent is two spaces per open bracket. The raw text is not checked or quoted here.
JsonLines& JsonLines::value(const QString& key, const QString& raw) {
  member();
  out_.append(QString(static_cast<int>(st_.size()) * 2, QLatin1Char(' ')) +
              (key.isEmpty() ? raw : JsonStr(key) + QStringLiteral(": ") + raw));
  return *this;
}

// Only the first line carries the key and counts as a member; the others are just shifted to the
// current depth, keeping their own relative indent. An empty list writes nothing, not even the
// key.
JsonLines& JsonLines::value(const QString& key, const QStringList& raw) {
  if (raw.isEmpty()) return *this;
  value(key, raw.first());
  const QString pad(static_cast<int>(st_.size()) * 2, QLatin1Char(' '));
  for (int i = 1; i < raw.size(); ++i) out_.append(pad + raw[i]);
  return *this;
}

// The opening line is written before the frame is pushed, so it is indented and counted as a
// member of the parent.
JsonLines& JsonLines::begin(const QString& key, char bracket) {
  value(key, QString(QLatin1Char(bracket)));
  st_.push_back({bracket == '{' ? '}' : ']', 0});
  return *this;
}

// Needs an open frame, one call for each begin. Popping before the indent is computed lines the
// closing bracket up with its opening line.
JsonLines& JsonLines::end() {
  const char c = st_.back().close;
  st_.pop_back();
  out_.append(QString(static_cast<int>(st_.size()) * 2, QLatin1Char(' ')) + QLatin1Char(c));
  return *this;
}

// The whole block counts as one member, so a comma is placed before it but none between its lines;
// commas inside the block have to be there already.
JsonLines& JsonLines::lines(const QStringList& inner) {
  if (inner.isEmpty()) return *this;
  member();
  const QString pad(static_cast<int>(st_.size()) * 2, QLatin1Char(' '));
  for (const QString& l : inner) out_.append(pad + l);
  return *this;
}

// Blankness is tested after CleanText, so a name of which cleaning leaves nothing also gets the
// default.
QString OperatorName(const QString& edFio) {
  const QString n = CleanText(edFio.trimmed());
  return n.isEmpty() ? QStringLiteral("Администратор") : n;
}

QString OperatorJson(const QString& edFio) {
  return QStringLiteral("{\"name\": ") + JsonStr(OperatorName(edFio)) + QLatin1Char('}');
}

// The limit of 155 characters applies to the code as stored, before MarkWithSeparators lays it
// out.
QString ImcLayout(const QString& name2, int art3) { return MarkWithSeparators(name2.left(155), art3); }

// Base64 is taken over the CP1251 bytes, not UTF-8, and its output is plain ASCII, so it needs no
// escaping in JSON.
QString AtolImc(const QString& name2, int art3) {
  return QString::fromLatin1(cp::toCp1251(ImcLayout(name2, art3)).toBase64());
}

// Written from depth 0, so that the caller's JsonLines can shift the block to wherever it is
// nested.
QStringList MarkEntryLines(const QString& imc) {
  JsonLines j;
  j.begin(QString(), '{')
      .str(QStringLiteral("imcType"), QStringLiteral("auto"))
      .str(QStringLiteral("imc"), imc)
      .str(QStringLiteral("itemEstimatedStatus"), QStringLiteral("itemPieceSold"))
      .value(QStringLiteral("imcModeProcessing"), QStringLiteral("0"))
      .end();
  return j.lines();
}

// Later tests override earlier ones, so notVat wins over any rate. Rates match within 0.1, which
// absorbs floating-point noise: 19.95 still gives vat20. A rate that fits no test stays "none",
// and a zero rate is "none" instead of "vat0" under tax4.
QString AtolTaxType(double pnds, bool notVat, bool tax4) {
  QString t = QStringLiteral("none");
  if (std::fabs(pnds - 20) < 0.1) t = QStringLiteral("vat20");
  if (std::fabs(pnds - 10) < 0.1) t = QStringLiteral("vat10");
  if (std::fabs(pnds) < 0.1) t = tax4 ? QStringLiteral("none") : QStringLiteral("vat0");
  if (notVat) t = QStringLiteral("none");
  return t;
}

// Code 4 has no case of its own and gives "none", like any unknown code.
QString AtolAvansTaxType(int code) {
  switch (code) {
    case 1: return QStringLiteral("vat0");
    case 2: return QStringLiteral("vat10");
    case 3: return QStringLiteral("vat20");
    case 5: return QStringLiteral("vat110");
    case 6: return QStringLiteral("vat120");
    default: return QStringLiteral("none");
  }
}

QString AtolTaxationType(int index) {
  static const char* names[] = {"osn", "usnIncome", "usnIncomeOutcome", "envd", "esn", "patent"};
  // The bounds must follow the size of the table. An empty result makes the receipt builders leave
  // the key out.
  if (index < 0 || index > 5) return {};
  return QString::fromLatin1(names[index]);
}

namespace {
// The three keys are written even when their texts are empty.
void clientInfo(JsonLines& j, const QString& email, const QString& vatin, const QString& name) {
  j.begin(QStringLiteral("clientInfo"), '{')
      .str(QStringLiteral("emailOrPhone"), email)
      .str(QStringLiteral("vatin"), vatin)
      .str(QStringLiteral("name"), name)
      .end();
}
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

// The kind of receipt is carried by "type" alone, so quantities and payments are written without
// their sign, in returns too.
QStringList ReceiptTaskLines(const AtolReceipt& r, const std::vector<const TNkElem*>& lines) {
  JsonLines j;
  j.begin(QString(), '{');
  j.str(QStringLiteral("type"), r.ret ? QStringLiteral("sellReturn") : QStringLiteral("sell"));
  j.value(QStringLiteral("electronically"), boolText(r.electronically));
  if (!r.taxation.isEmpty()) j.str(QStringLiteral("taxationType"), r.taxation);
  j.value(QStringLiteral("ignoreNonFiscalPrintErrors"), QStringLiteral("false"));
  j.value(QStringLiteral("operator"), OperatorJson(r.fio));
  clientInfo(j, r.emailOrPhone, r.vatin, r.buyerName);
  j.begin(QStringLiteral("items"), '[');
  // Rounded before it is compared with 0, so a remainder such as 0.004 does not turn the receipt
  // into a partial payment.
  const double credit = RoundDig(2, std::fabs(r.payments[2]));
  for (const TNkElem* e : lines) {
    const double price = RoundDig(2, e->tl.czg());
    const double qty = RoundDig(3, std::fabs(e->tl.kol()));
    // The goods number as whole decimal text, the form in which r.excise holds its entries.
    const QString nn = QString::number(static_cast<qint64>(std::trunc(static_cast<double>(e->tl.nn()))));
    j.begin(QString(), '{');
    j.str(QStringLiteral("type"), QStringLiteral("position"));
    j.str(QStringLiteral("name"), CleanText(GoodsName(*e).trimmed()));
    j.value(QStringLiteral("price"), AtolMoney(price));
    j.value(QStringLiteral("quantity"), AtolQuantity(qty));
    if (r.measurementUnit) j.value(QStringLiteral("measurementUnit"), QStringLiteral("0"));
    j.value(QStringLiteral("piece"), QStringLiteral("false"));
    // Computed from the rounded price and quantity that are written above, so the three agree:
    // 12.50 by 0.333 is 4.1625, written as 4.16.
    j.value(QStringLiteral("amount"), AtolMoney(RoundDig(2, price * qty)));
    // Credit belongs to the whole receipt, so each position gets the same method; prepayment takes
    // precedence over it.
    j.str(QStringLiteral("paymentMethod"), r.prepayment ? QStringLiteral("prepayment")
                                           : credit == 0 ? QStringLiteral("fullPayment")
                                                         : QStringLiteral("partialPayment"));
    j.str(QStringLiteral("paymentObject"), r.prepayment             ? QStringLiteral("payment")
                                           : r.excise.contains(nn) ? QStringLiteral("excise")
                                                                   : QStringLiteral("commodity"));
    if (r.useMarkNal && !e->tl.name2().isEmpty()) {
      j.value(QStringLiteral("imcParams"), MarkEntryLines(AtolImc(e->tl.name2(), e->tl.art3())));
    }
    j.value(QStringLiteral("tax"), QStringLiteral("{\"type\": ") + JsonStr(AtolTaxType(e->tl.pnds(), r.notVat, r.tax4)) +
                                       QLatin1Char('}'));
    j.end();
  }
  j.end();
  j.begin(QStringLiteral("payments"), '[');
  // The order must match the indexes of r.payments. All four kinds are written, zero sums
  // included.
  static const char* kinds[] = {"electronically", "prepaid", "credit", "cash"};
  for (int k = 0; k < 4; ++k)
    j.value(QString(), QStringLiteral("{\"type\": \"%1\", \"sum\": %2}")
                           .arg(QLatin1String(kinds[k]), AtolMoney(RoundDig(2, std::fabs(r.payments[k])))));
  j.end();
  j.value(QStringLiteral("validateMarkingCodes"), boolText(r.validateMarkingCodes));
  j.end();
  return j.lines();
}

QStringList AdvanceTaskLines(const AtolAdvance& a) {
  const double cash = RoundDig(2, std::fabs(a.cash)), other = RoundDig(2, std::fabs(a.nonCash));
  const double total = RoundDig(2, cash + other);
  // The caller has to expect an empty list here: with nothing paid there is no task to send.
  if (total <= 0) return {};
  JsonLines j;
  j.begin(QString(), '{');
  j.str(QStringLiteral("type"), QStringLiteral("sell"));
  if (!a.taxation.isEmpty()) j.str(QStringLiteral("taxationType"), a.taxation);
  j.value(QStringLiteral("ignoreNonFiscalPrintErrors"), QStringLiteral("false"));
  j.value(QStringLiteral("operator"), OperatorJson(a.fio));
  clientInfo(j, a.email, a.vatin, a.buyerName);
  j.begin(QStringLiteral("items"), '[').begin(QString(), '{');
  j.str(QStringLiteral("type"), QStringLiteral("position"));
  j.str(QStringLiteral("name"), a.kredit ? QStringLiteral("Оплата кредита") : QStringLiteral("Аванс"));
  // One position of quantity 1 carries the whole payment, so price and amount are equal: 100.50 in
  // cash and 200 non-cash give 300.50 in both.
  j.value(QStringLiteral("price"), AtolMoney(total));
  j.value(QStringLiteral("quantity"), QStringLiteral("1.0"));
  if (a.measurementUnit) j.value(QStringLiteral("measurementUnit"), QStringLiteral("0"));
  j.value(QStringLiteral("piece"), QStringLiteral("true"));
  j.value(QStringLiteral("amount"), AtolMoney(total));
  j.str(QStringLiteral("paymentMethod"), a.kredit ? QStringLiteral("creditPayment") : QStringLiteral("advance"));
  j.str(QStringLiteral("paymentObject"), QStringLiteral("payment"));
  j.value(QStringLiteral("tax"), QStringLiteral("{\"type\": ") + JsonStr(AtolAvansTaxType(a.codeAvansNds)) + QLatin1Char('}'));
  j.end().end();
  j.begin(QStringLiteral("payments"), '[');
  // Unlike in ReceiptTaskLines, a kind with a zero sum is left out; the check on total guarantees
  // that at least one remains.
  if (other != 0) j.value(QString(), QStringLiteral("{\"type\": \"electronically\", \"sum\": %1}").arg(AtolMoney(other)));
  if (cash != 0) j.value(QString(), QStringLiteral("{\"type\": \"cash\", \"sum\": %1}").arg(AtolMoney(cash)));
  j.end();
  j.end();
  return j.lines();
}

QStringList MarksTaskLines(const QString& type, int timeoutMs, const QStringList& imcs) {
  JsonLines j;
  j.begin(QString(), '{');
  j.str(QStringLiteral("type"), type);
  if (timeoutMs > 0) j.value(QStringLiteral("timeout"), QString::number(timeoutMs));
  j.begin(QStringLiteral("params"), '[');
  for (const QString& imc : imcs) j.lines(MarkEntryLines(imc));
  j.end();
  j.end();
  return j.lines();
}

QString OperatorTask(const QString& type, const QString& fio) {
  return QStringLiteral("{\"type\": ") + JsonStr(type) + QStringLiteral(", \"operator\": ") + OperatorJson(fio) +
         QLatin1Char('}');
}

// The direction lies in the type, so the sign of the sum is dropped: -500 is written as 500.00.
QString CashTask(const QString& type, const QString& fio, double sum) {
  return QStringLiteral("{\"type\": ") + JsonStr(type) + QStringLiteral(", \"operator\": ") + OperatorJson(fio) +
         QStringLiteral(", \"cashSum\": ") + AtolMoney(std::fabs(sum)) + QLatin1Char('}');
}

QString PrintFnDocumentTask(int number) {
  return QStringLiteral("{\"type\": \"printFnDocument\", \"fiscalDocumentNumber\": %1}").arg(number);
}

QString PlainTask(const QString& type) { return QStringLiteral("{\"type\": ") + JsonStr(type) + QLatin1Char('}'); }

// Malformed JSON, a missing "results" and a value that is not an array all throw.
std::vector<WebResult> ReadWebResults(const QByteArray& text) {
  const ojson j = ojson::parse(text.constData(), text.constData() + text.size());
  std::vector<WebResult> out;
  const ojson& res = j.at("results");
  if (!res.is_array()) throw std::runtime_error("results is not an array");
  for (const ojson& e : res) {
    WebResult r;
    // Each field is tested for presence and type before it is read, because indexing a const
    // object by a missing key is undefined. A field that fails the test keeps its default, and the
    // entry is still added, so results stay in step with the subtasks.
    if (e.contains("status") && e["status"].is_string()) r.status = QString::fromStdString(e["status"].get<std::string>());
    if (e.contains("errorCode") && e["errorCode"].is_number()) r.errorCode = e["errorCode"].get<qint64>();
    if (e.contains("errorDescription") && e["errorDescription"].is_string())
      r.errorDescription = QString::fromStdString(e["errorDescription"].get<std::string>());
    out.push_back(r);
  }
  return out;
}

QString WebStatusLine(const QString& status) {
  static const std::pair<const char*, const char*> table[] = {
      {"ready", "подзадание выполнено ["},
      {"error", "подзадание завершено с ошибкой ["},
      {"wait", "подзадание ожидает выполнения ["},
      {"inProgress", "подзадание в процессе выполнения ["},
      {"interrupted", "подзадание не выполнялось, т.к. одно из подзаданий ранее завершилось с ошибкой ["},
      {"blocked", "результат подзадания неизвестен, очередь заданий остановлена ["},
      {"canceled", "задание, в состав которого входит подзадание, отменено пользователем ["},
  };
  // The comparison is case-sensitive, and the status itself closes the bracket that the table text
  // opens.
  for (const auto& [s, line] : table)
    if (status == QLatin1String(s)) return QString::fromUtf8(line) + status + QLatin1Char(']');
  return {};
}

QStringList ReadDeviceIds(const QByteArray& text) {
  const ojson j = ojson::parse(text.constData(), text.constData() + text.size());
  if (!j.is_array()) throw std::runtime_error("device list is not an array");
  QStringList ids;
  for (const ojson& e : j)
    if (e.is_object() && e.contains("id")) {
      const ojson& id = e["id"];
      // A numeric id is taken as its JSON text, so 5 becomes "5"; elements that are not objects or
      // have no "id" are skipped.
      ids << (id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromStdString(id.dump()));
    }
  return ids;
}

}  // namespace lmw::kkm
