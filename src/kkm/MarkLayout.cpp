#include "kkm/MarkLayout.h"

#include <QList>
#include <QStringList>

namespace lmw::kkm {

namespace {

const QChar kGS(29);

// The application identifiers of the marking codes; fixed > 0 is the length
// of a fixed value, otherwise lengths lists the lengths a variable value takes.
struct Ai {
  QLatin1StringView id;
  int fixed;
  bool digitsOnly;
};
constexpr Ai kAis[] = {
    {QLatin1StringView("01"), 14, true},   {QLatin1StringView("21"), 0, false},
    {QLatin1StringView("91"), 0, false},   {QLatin1StringView("92"), 0, false},
    {QLatin1StringView("93"), 0, false},   {QLatin1StringView("3103"), 6, true},
    {QLatin1StringView("8005"), 6, true},
};

// An element needs no separator after it when its identifier begins with one
// of the two-digit prefixes whose length GS1 predefines.
bool predefinedLength(QLatin1StringView id) {
  static const QStringList prefixes = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                       "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
  return prefixes.contains(QString(id.left(2)));
}

bool allDigits(QStringView s) {
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// GS1's character set 82 of the variable values: no blank, no control.
bool cset82(QStringView s) {
  for (const QChar c : s)
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return false;
  return true;
}

struct Reader {
  const QString& code;
  QList<int> serials;  // lengths of the serial (21), in the order tried

  QList<int> lengthsOf(QLatin1StringView id) const {
    if (id == QLatin1StringView("21")) return serials;
    if (id == QLatin1StringView("92")) return {44, 88};
    return {4};  // 91 key, 93 check code
  }

  // Reads the elements from pos to the end; out gets the text with separators.
  bool read(int pos, QString& out) const {
    if (pos == code.size()) return true;
    for (const Ai& ai : kAis) {
      if (QStringView(code).mid(pos).startsWith(ai.id) == false) continue;
      if (pos == 0 && ai.id != QLatin1StringView("01")) continue;  // a marking code begins with its GTIN
      const int at = pos + static_cast<int>(ai.id.size());
      const QList<int> lengths = ai.fixed > 0 ? QList<int>{ai.fixed} : lengthsOf(ai.id);
      for (const int n : lengths) {
        if (at + n > code.size()) continue;
        const QStringView value = QStringView(code).mid(at, n);
        if (ai.digitsOnly ? !allDigits(value) : !cset82(value)) continue;
        const int next = at + n;
        QString rest;
        if (!read(next, rest)) continue;
        out = QStringView(code).mid(pos, next - pos).toString();
        if (next < code.size() && !predefinedLength(ai.id)) out += kGS;
        out += rest;
        return true;
      }
    }
    return false;
  }
};

}  // namespace

QString MarkWithSeparators(const QString& code, int art3) {
  if (code.contains(kGS)) return code;
  const QString c = code.trimmed();
  QList<int> serials;
  switch (art3) {
    case 1: serials = {7, 13, 6, 8}; break;
    case 2: serials = {6, 8, 7, 13}; break;  // the 8-character serial only where 6 does not read
    case 3: serials = {13, 6, 7, 8}; break;
    default: serials = {13, 6, 7, 8}; break;
  }
  QString out;
  if (Reader{c, serials}.read(0, out)) return out;
  return c;
}

}  // namespace lmw::kkm
