/*
 * Keeps the rows of three editing lists in step with the web storage: a load replaces L, and an
 * edit is written through the storage at once. Group and trade mark rows are deleted by a flag,
 * which the loads here filter out. Two text helpers take a description apart into lines and put it
 * together again.
 */
#include "exchange/web/portal/ListsSI.h"

#include <QRandomGenerator>

#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "exchange/web/WebStorage.h"

namespace lmw::web {

namespace {
// Code 0 is not a blank here: it stops the skipping loops, and then the outer loop of
// SplitLongInfo ends at it.
bool blankChar(QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; }
}  // namespace

// For example, a b;"c;d" gives three lines: a, b and c;d. The blank ends the first part, the ";"
// the second, and the quotes protect the inner ";".
QStringList SplitLongInfo(const QString& text) {
  QStringList out;
  const qsizetype n = text.size();
  qsizetype p = 0;
  while (p < n && blankChar(text[p])) ++p;
  while (p < n && text[p] != QChar(0)) {
    QString s;
    if (text[p] == QLatin1Char('"')) {
      ++p;
      while (p < n) {
        // A doubled quote stands for one quote, so "a""b" gives a"b. A part whose closing quote is
        // absent runs to the end of the text.
        if (text[p] == QLatin1Char('"')) {
          if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
            s += QLatin1Char('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += text[p++];
      }
    } else {
      const qsizetype start = p;
      while (p < n && text[p].unicode() > ' ' && text[p] != QLatin1Char(';')) ++p;
      s = text.mid(start, p - start);
    }
    out << s;
    while (p < n && blankChar(text[p])) ++p;
    if (p < n && text[p] == QLatin1Char(';')) {
      // A ";" as the very last character adds an empty line: "a;" gives "a" and "".
      if (p + 1 == n) out << QString();
      do {
        ++p;
      } while (p < n && blankChar(text[p]));
    }
  }
  return out;
}

QString JoinLongInfo(const QStringList& lines) {
  QStringList parts;
  for (QString s : lines) {
    s.replace(QLatin1Char('"'), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    bool quote = false;
    for (QChar c : s) quote = quote || c.unicode() <= ' ';
    parts << (quote ? QLatin1Char('"') + s + QLatin1Char('"') : s);
  }
  // A single empty line would join to an empty text, which SplitLongInfo reads as no lines; a pair
  // of quotes is read back as one empty line.
  if (parts.size() == 1 && parts.front().isEmpty()) return QStringLiteral("\"\"");
  return parts.join(QLatin1Char(';'));
}

QString NewToken(int32_t code) {
  static const char kChars[] = "0123456789@#";
  QString t = QString::number(code) + QLatin1Char('-');
  // bounded(12) gives 0 to 11, so the closing zero byte of kChars is never drawn.
  for (int i = 0; i < 7; ++i) t += QLatin1Char(kChars[QRandomGenerator::system()->bounded(12)]);
  return t;
}

QString TListSI::Caption() const {
  return CodeL == 2 ? QStringLiteral("Список торговых марок") : QStringLiteral("Список товарных групп");
}

void TListSI::LoadList() {
  L.clear();
  for (const TRecList& r : webStorage().PortalList(CodeL))
    if (!r.FlagDel) L.push_back(r);
}

void TListSI::SaveRec(size_t i, const QString& name) {
  if (i >= L.size()) return;
  L[i].Name = name.trimmed();
  webStorage().SavePortalList(L[i], CodeL);
}

bool TListKlientSI::Kept() {
  if (webStorage().PortalKept()) return true;
  ShowMessCode(300);
  return false;
}

// Kept() comes first because the file side of PortalNewID gives 0, which is no usable ID. The new
// row stays last in L until the next load.
bool TListSI::InsertRec() {
  if (!TListKlientSI::Kept()) return false;
  const TRecList r = TRecList::Create01(webStorage().PortalNewID(), QStringLiteral("*Новая группа"), false);
  webStorage().SavePortalList(r, CodeL);
  L.push_back(r);
  return true;
}

// The flag is set on a copy; the reload then drops the row from L, so row indexes taken before the
// call no longer hold.
void TListSI::DeleteRec(size_t i) {
  if (i >= L.size()) return;
  TRecList r = L[i];
  r.FlagDel = true;
  webStorage().SavePortalList(r, CodeL);
  LoadList();
}

void TListGoodsSI::LoadList(const QString& find) { L = webStorage().PortalGoods(find.trimmed()); }

void TListGoodsSI::SaveRec(const TRecGood& r) { webStorage().SavePortalGood(r); }

QString TListGoodsSI::Cell(const TRecGood& r, int col, size_t row) {
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return r.LocalName + QStringLiteral("   [") + QString::number(r.Code) + QLatin1Char(']');
    case 2: return r.Name;
    case 3: return r.GrName;
    case 4: return r.FlagUse ? QStringLiteral("Да") : QStringLiteral("Нет");
    case 5: return FmtKolType(1, 3, QStringLiteral("f"), r.OstKol).trimmed();
    default: return {};
  }
}

// Code 0 matches the GrCode that PortalGoods gives to goods without a group.
std::vector<TRecList> TListGoodsSI::GroupChoices() {
  std::vector<TRecList> out{TRecList::Create01(0, QStringLiteral("(нет)"), false)};
  for (const TRecList& r : webStorage().PortalList(1))
    if (!r.FlagDel) out.push_back(r);
  return out;
}

void TListKlientSI::LoadList() { L = webStorage().PortalKlients(); }

void TListKlientSI::SaveRec(const TRecKlient& r) { webStorage().SavePortalKlient(r); }

// 1000 is refused, 1001 accepted.
bool TListKlientSI::InsertRec(int32_t code) {
  if (code <= 1000) return false;
  webStorage().SavePortalKlient(TRecKlient::Create01(code));
  LoadList();
  return true;
}

}  // namespace lmw::web
