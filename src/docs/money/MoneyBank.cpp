#include "docs/money/MoneyBank.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyStorage.h"
#include "store/records/RecordsMoney.h"

namespace lmw::money {

namespace {

// A statement line: the key is the text before the first "=", the value all
// after it (it may hold "=" itself), trailing blanks not part of it. A line
// without "=" is a bare section marker: all key, no value.
struct StatementLine {
  QString key, value;
  bool hasValue = false;
};

StatementLine splitLine(const QString& line) {
  StatementLine l;
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) {
    l.key = line.trimmed();
    return l;
  }
  l.key = line.left(eq).trimmed();
  QString v = line.mid(eq + 1);
  qsizetype n = v.size();
  while (n > 0 && v[n - 1].isSpace()) --n;
  l.value = v.left(n);
  l.hasValue = true;
  return l;
}

QStringList statementLines(const QString& text) {
  static const QRegularExpression eol(QStringLiteral("\r\n|\n|\r"));
  return text.split(eol);
}

// The header's "Кодировка" is DOS in a text decoded one way or the other.
bool saysDos(const QString& text) {
  for (const QString& raw : statementLines(text)) {
    const StatementLine l = splitLine(raw);
    if (l.key == QStringLiteral("СекцияДокумент")) break;  // the header is over
    if (l.key == QStringLiteral("Кодировка"))
      return l.value.trimmed().compare(QLatin1String("DOS"), Qt::CaseInsensitive) == 0;
  }
  return false;
}

}  // namespace

QString DecodeStatement(const QByteArray& data) {
  if (data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
    auto enc = QStringConverter::encodingForData(data);
    QStringDecoder dec(enc.value_or(QStringConverter::Utf8));
    QString s = dec(data);
    if (!s.isEmpty() && s[0] == QChar(0xFEFF)) s.remove(0, 1);
    return s;
  }
  // The file is in the code page its header names: Windows (1251) unless it
  // says DOS (866), and the header's own key is written in that page.
  const QString ansi = cp::fromCp1251(data);
  if (saysDos(ansi)) return cp::fromCp866(data);
  const QString oem = cp::fromCp866(data);
  return saysDos(oem) ? oem : ansi;
}

namespace {

// "dd.mm.yyyy" or "dd.mm.yy".
bool statementDate(const QString& s, TDateTime& out) {
  const QStringList p = s.trimmed().split(QLatin1Char('.'));
  if (p.size() != 3) return false;
  bool a = false, b = false, c = false;
  const int d = p[0].toInt(&a), m = p[1].toInt(&b);
  int y = p[2].toInt(&c);
  if (!a || !b || !c) return false;
  if (p[2].size() <= 2) y += 2000;
  const QDate q(y, m, d);
  // The journal keeps the year as its distance from 2000 in one byte.
  if (!q.isValid() || y < 2000 || y > 2255) return false;
  out = fromQDate(q);
  return true;
}

// One payment order being read: the fields, where it began and what was
// wrong with it.
struct OpenOrder {
  TRecBank rec = TRecBank::CreateNew();
  int line = 0;
  bool hasDate = false;
  QString name1;         // "Плательщик1" / "Получатель1": the name where the main key is empty
  QStringList purposes;  // "НазначениеПлатежа1" … "6" of a file that splits a long purpose
  QString error;
};

}  // namespace

std::vector<TRecBank> ReadBankStatement(const QString& text, bool payments, const QString& ownInn, QString* error,
                                        int* orders) {
  std::vector<TRecBank> out;
  QStringList errors;
  int closed = 0;
  const QString own = ownInn.trimmed();
  const QString side = payments ? QStringLiteral("Получатель") : QStringLiteral("Плательщик");
  const QString sideInn = side + QStringLiteral("ИНН"), side1 = side + QLatin1Char('1');
  std::optional<OpenOrder> cur;
  const QStringList lines = statementLines(text);
  for (int i = 0; i < lines.size(); ++i) {
    const int lineNo = i + 1;
    const StatementLine l = splitLine(lines[i]);
    if (l.key == QStringLiteral("КонецФайла")) break;
    if (l.key == QStringLiteral("СекцияДокумент")) {
      // An order left open before the next section was cut: it is not listed.
      if (cur)
        errors << QStringLiteral("Строка %1: платежное поручение без КонецДокумента; платежное поручение пропущено.")
                      .arg(cur->line);
      cur.reset();
      if (l.value.trimmed() == QStringLiteral("Платежное поручение")) {
        cur.emplace();
        cur->line = lineNo;
      }
      continue;
    }
    if (!cur) continue;
    if (l.key == QStringLiteral("КонецДокумента")) {
      ++closed;
      OpenOrder& o = *cur;
      if (o.error.isEmpty() && !o.hasDate)
        o.error = QStringLiteral("Строка %1: в платежном поручении нет даты").arg(o.line);
      if (!o.error.isEmpty()) {
        errors << o.error + QStringLiteral("; платежное поручение пропущено.");
      } else {
        TRecBank& r = o.rec;
        if (r.NameKl.isEmpty()) r.NameKl = o.name1;
        if (r.Prim.isEmpty()) r.Prim = o.purposes.join(QLatin1Char(' ')).trimmed();
        if (r.INN != own) {
          if (const TKlElemOpt* e = KlientDir().FindKlOfInn(r.INN, QStringLiteral("Банк"))) {
            r.LocalCodeKl = e->Kod;
            r.LocalNameKl = e->Name;
          }
          out.push_back(r);
        }
      }
      cur.reset();
      continue;
    }
    // Keys are compared whole: "КвитанцияДата", "ДокументДата", "ВходящийНомер"
    // and the bank's own keys set nothing, nor does a purpose's continuation
    // line that happens to hold "=".
    OpenOrder& o = *cur;
    if (!l.hasValue || !o.error.isEmpty()) continue;
    const QString v = l.value.left(255);
    const QString t = v.trimmed();
    auto bad = [&](const QString& what) { o.error = QStringLiteral("Строка %1: '%2' - %3").arg(lineNo).arg(t, what); };
    if (l.key == QStringLiteral("Номер")) {
      if (t.isEmpty()) continue;
      const int32_t n = StrToIntDefClean(t, -1);
      if (n < 0 || n != StrToIntDefClean(t, -2))
        bad(QStringLiteral("недопустимый номер"));
      else
        o.rec.Nom = n;
    } else if (l.key == QStringLiteral("Дата")) {
      if (t.isEmpty()) continue;
      if (statementDate(t, o.rec.Dat))
        o.hasDate = true;
      else
        bad(QStringLiteral("недопустимая дата"));
    } else if (l.key == QStringLiteral("Сумма")) {
      if (t.isEmpty()) continue;
      // The format writes digits and a decimal point; banks' programs also
      // write a comma. Blanks or other signs inside are no sum.
      static const QRegularExpression digits(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
      const double sum = digits.match(t).hasMatch() ? StrToFloatDefDot(t, std::numeric_limits<double>::quiet_NaN())
                                                    : std::numeric_limits<double>::quiet_NaN();
      if (!std::isfinite(sum))
        bad(QStringLiteral("недопустимая сумма"));
      else
        o.rec.Sum = sum;
    } else if (l.key == QStringLiteral("НазначениеПлатежа")) {
      o.rec.Prim = t;
    } else if (l.key.startsWith(QStringLiteral("НазначениеПлатежа")) && l.key.size() == 18 &&
               l.key.back() >= QLatin1Char('1') && l.key.back() <= QLatin1Char('6')) {
      if (!t.isEmpty()) o.purposes << t;
    } else if (l.key == side) {
      o.rec.NameKl = t;
    } else if (l.key == side1) {
      o.name1 = t;
    } else if (l.key == sideInn) {
      o.rec.INN = t;
    }
  }
  if (cur) errors << QStringLiteral("Файл выписки обрывается в платежном поручении (строка %1)").arg(cur->line);
  if (error) *error = errors.join(QLatin1Char('\n'));
  if (orders) *orders = closed;
  return out;
}

namespace {

// The statement's number as an operation keeps it in its second comment.
QString numberMark(int32_t nom) {
  const QString m = QStringLiteral("ПП") + QString::number(nom);
  return m.size() <= 10 ? m : QString::number(nom);
}

// The statement's days: the first and the day after the last.
std::pair<TDateTime, TDateTime> statementDays(const std::vector<TRecBank>& rows) {
  TDateTime b = 0, e = 0;
  for (const TRecBank& r : rows) {
    const TDateTime d = std::floor(r.Dat);
    if (b == 0 || d < b) b = d;
    if (d + 1 > e) e = d + 1;
  }
  return {b, e};
}

// Whether a stored operation is the row's payment: the same day, sum, client
// and bank account, and the same number; one stored without a number mark
// (before the marks, or re-marked by the editor) is the payment when its
// comment is the row's purpose.
bool samePayment(const TAccountRec& r, const TRecBank& b, int32_t kodI, int32_t kodP) {
  if (r.KodI() != kodI || r.KodP() != kodP || std::abs(r.Sum() - b.Sum) >= 0.005) return false;
  if (RecDate(r) != std::floor(b.Dat)) return false;
  const QString c2 = r.Coment2().trimmed();
  if (c2 == numberMark(b.Nom)) return true;
  return !c2.startsWith(QStringLiteral("ПП")) && r.Coment() == b.Prim.left(100);
}

}  // namespace

int MarkLoadedBankRows(TMoneyJournal& j, std::vector<TRecBank>& rows, int32_t bankSh, bool payments) {
  if (rows.empty()) return 0;
  const auto [datB, datE] = statementDays(rows);
  const auto check = moneyStorage().ImportOperationCheck(j, datB, datE);
  int n = 0;
  for (TRecBank& b : rows) {
    b.Loaded = false;
    if (b.LocalCodeKl <= 1000) continue;
    const int32_t kodI = payments ? bankSh : b.LocalCodeKl;
    const int32_t kodP = payments ? b.LocalCodeKl : bankSh;
    b.Loaded = check->Stored([&](const TAccountRec& r) { return samePayment(r, b, kodI, kodP); });
    n += b.Loaded;
  }
  return n;
}

int SaveBankRows(TMoneyJournal& j, const std::vector<TRecBank>& rows, int32_t bankSh, int32_t orgCode,
                 bool payments, int* already) {
  int n = 0, had = 0;
  // No own organisation: the operations belong to the first one.
  const int32_t org = orgCode < 0 ? 0 : orgCode;
  // Asked again here, whatever the loading saw: another workstation may
  // have stored the statement since, and one order may be listed twice.
  const auto [datB, datE] = statementDays(rows);
  const auto check = rows.empty() ? nullptr : moneyStorage().ImportOperationCheck(j, datB, datE);
  for (const TRecBank& b : rows) {
    if (b.LocalCodeKl <= 1000) continue;
    const int32_t kodI = payments ? bankSh : b.LocalCodeKl;
    const int32_t kodP = payments ? b.LocalCodeKl : bankSh;
    if (check->Stored([&](const TAccountRec& r) { return samePayment(r, b, kodI, kodP); })) {
      ++had;
      continue;
    }
    TAccountRec r = ImportRecord(b.Dat, kodI, kodP, b.Sum, 0, org, b.Prim);
    r.setComent2(numberMark(b.Nom));
    j.Accept(r, -1);
    check->Add(r);
    ++n;
  }
  if (already) *already = had;
  return n;
}

QString BankCell(const TRecBank& r, int col) {
  switch (col) {
    case 0: return QString::number(r.Nom);
    case 1: return DateToShortStr(r.Dat);
    case 2: return FmtNumPoint(10, 2, r.Sum);
    case 3: return r.INN;
    case 4: return r.NameKl;
    case 5: {
      if (r.LocalCodeKl < 1) return {};
      const QString t = QString::number(r.LocalCodeKl) + QLatin1Char(' ') + r.LocalNameKl;
      return r.Loaded ? t + QStringLiteral(" (уже загружено)") : t;
    }
    case 6: return r.Prim;
  }
  return {};
}

}  // namespace lmw::money
