#include "model/docs/RecTL.h"

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"

namespace lmw {

namespace {

const QChar kRecTLSep = QLatin1Char(';');
const QChar kQuote = QLatin1Char('"');

// The text up to the first ";" (empty when there is none, as the line
// format has it) and what follows that ";".
void cutField(const QString& s, QString& field, QString& rest) {
  const qsizetype p = s.indexOf(kRecTLSep);
  field = p < 0 ? QString() : s.left(p);
  rest = p < 0 ? QString() : s.mid(p + 1);
}

// A quoted first field holding ";": its text and the rest after the ";" that
// closes it. False for any other line, which keeps the plain reading.
bool quotedName(const QString& s, QString& name, QString& rest) {
  const QString t = TrimCtlLeft(s);
  if (!t.startsWith(kQuote)) return false;
  QString text;
  for (qsizetype i = 1; i < t.size(); ++i) {
    if (t[i] != kQuote) {
      text += t[i];
    } else if (i + 1 < t.size() && t[i + 1] == kQuote) {
      text += kQuote;
      ++i;
    } else {
      if (i + 1 >= t.size() || t[i + 1] != kRecTLSep || !text.contains(kRecTLSep)) return false;
      name = text;
      rest = t.mid(i + 2);
      return true;
    }
  }
  return false;
}

}  // namespace

TRecTL TRecTL::CreateNew() { return TRecTL{}; }

QString TRecTL::NameField(const QString& Name) {
  if (!Name.contains(kRecTLSep)) return Name;
  QString q = Name;
  q.replace(kQuote, QStringLiteral("\"\""));
  return kQuote + q + kQuote;
}

void TRecTL::Parse(const QString& St, QString& Name, double& Cen, double& Kol) {
  QString name, rest, price, qty;
  if (!quotedName(St, name, rest)) cutField(St, name, rest);
  Name = TrimStrMode(name, 3).left(255);
  const TFormatSettings fs = DefaultFormatSettings();
  cutField(rest, price, rest);
  double x = 0;
  if (!TryStrToFloat(price, fs, x)) return;
  Cen = x;
  cutField(rest, qty, rest);
  if (!TryStrToFloat(qty, fs, x)) return;
  Kol = x;
}

TRecTL TRecTL::Create1(const QString& St) {
  TRecTL r;
  Parse(St, r.Name1, r.Cen1, r.Kol1);
  return r;
}

TRecTL TRecTL::Create2(const QString& St) {
  TRecTL r;
  Parse(St, r.Name2, r.Cen2, r.Kol2);
  return r;
}

TRecPstMailElem TRecPstMailElem::CreateNew(const TRecPstMail& NewRec) { return TRecPstMailElem{NewRec, false}; }

}  // namespace lmw
