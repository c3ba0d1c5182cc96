#include "docs/money/MoneyBank.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/StrUtils.h"
#include "clients/KlientDir.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"

namespace lmw::money {

QString DecodeStatement(const QByteArray& data) {
  if (data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
    auto enc = QStringConverter::encodingForData(data);
    QStringDecoder dec(enc.value_or(QStringConverter::Utf8));
    QString s = dec(data);
    if (!s.isEmpty() && s[0] == QChar(0xFEFF)) s.remove(0, 1);
    return s;
  }
  return cp::fromCp1251(data);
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
  if (!q.isValid()) return false;
  out = fromQDate(q);
  return true;
}

QString valueOf(const QString& line) {
  const int i = line.indexOf(QLatin1Char('='));
  return i < 0 ? QString() : line.mid(i + 1);
}

}  // namespace

std::vector<TRecBank> ReadBankStatement(const QString& text, bool payments, const QString& ownInn, QString* error) {
  std::vector<TRecBank> out;
  const QString own = ownInn.trimmed();
  const QString sideName = payments ? QStringLiteral("Получатель=") : QStringLiteral("Плательщик=");
  const QString sideInn = payments ? QStringLiteral("ПолучательИНН=") : QStringLiteral("ПлательщикИНН=");
  bool open = false;
  TRecBank cur;
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  for (const QString& raw : lines) {
    const QString line = raw.left(255);
    if (line.contains(QStringLiteral("СекцияДокумент=")) && line.contains(QStringLiteral("Платежное поручение"))) {
      cur = TRecBank::CreateNew();
      open = true;
      continue;
    }
    if (!open) continue;
    const QString v = valueOf(line);
    // The longer keys first: "ПлательщикИНН=" holds no "Плательщик=", but
    // the side keys are tested apart from the INN keys all the same.
    if (line.contains(QStringLiteral("КонецДокумента"))) {
      if (cur.INN != own) {
        if (const TKlElemOpt* e = KlientDir().FindKlOfInn(cur.INN, QStringLiteral("Банк"))) {
          cur.LocalCodeKl = e->Kod;
          cur.LocalNameKl = e->Name;
        }
        out.push_back(cur);
      }
      open = false;
    } else if (line.contains(QStringLiteral("НазначениеПлатежа="))) {
      cur.Prim = v.trimmed();
    } else if (line.contains(QStringLiteral("Номер="))) {
      cur.Nom = StrToIntDefClean(v, cur.Nom);
    } else if (line.contains(QStringLiteral("Дата="))) {
      if (!statementDate(v, cur.Dat)) {
        if (error) *error = QStringLiteral("'%1' - недопустимая дата").arg(v.trimmed());
        return out;
      }
    } else if (line.contains(QStringLiteral("Сумма="))) {
      cur.Sum = StrToFloatDefDot(v, cur.Sum);
    } else if (line.contains(sideInn)) {
      cur.INN = v.trimmed();
    } else if (line.contains(sideName)) {
      cur.NameKl = v.trimmed();
    }
  }
  return out;
}

int SaveBankRows(TMoneyJournal& j, const std::vector<TRecBank>& rows, int32_t bankSh, int32_t orgCode,
                 bool payments) {
  int n = 0;
  // No own organisation: the operations belong to the first one.
  const int32_t org = orgCode < 0 ? 0 : orgCode;
  for (const TRecBank& b : rows) {
    if (b.LocalCodeKl <= 1000) continue;
    const int32_t kodI = payments ? bankSh : b.LocalCodeKl;
    const int32_t kodP = payments ? b.LocalCodeKl : bankSh;
    TAccountRec r = ImportRecord(b.Dat, kodI, kodP, b.Sum, 0, org, b.Prim);
    j.Accept(r, -1);
    ++n;
  }
  return n;
}

QString BankCell(const TRecBank& r, int col) {
  switch (col) {
    case 0: return QString::number(r.Nom);
    case 1: return DateToShortStr(r.Dat);
    case 2: return FmtNumPoint(10, 2, r.Sum);
    case 3: return r.INN;
    case 4: return r.NameKl;
    case 5: return r.LocalCodeKl >= 1 ? QString::number(r.LocalCodeKl) + QLatin1Char(' ') + r.LocalNameKl : QString();
    case 6: return r.Prim;
  }
  return {};
}

}  // namespace lmw::money
