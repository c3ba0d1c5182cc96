#include "exchange/statesys/marking/MarkCodes.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <memory>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "kkm/KkmFamily.h"
#include "model/docs/NkElem.h"

namespace lmw::marking {

QString MarkTypeName(int32_t type) {
  switch (type) {
    case MarkPack:
      return QStringLiteral("табак пачка");
    case MarkBlock:
      return QStringLiteral("табак блок");
    case MarkBox:
      return QStringLiteral("табак короб");
    default:
      return {};
  }
}

QString MilkLevelName(int32_t type) {
  switch (type) {
    case 1:
      return QStringLiteral("потребительская упаковка");
    case 2:
      return QStringLiteral("групповая упаковка");
    case 3:
      return QStringLiteral("транспортная упаковка");
    default:
      return {};
  }
}

QString MilkLevelColumn(int32_t type) {
  switch (type) {
    case 1:
      return QStringLiteral("потреб.упак.");
    case 2:
      return QStringLiteral("групповая упак.");
    case 3:
      return QStringLiteral("трансп.упак");
    default:
      return {};
  }
}

QString ProductGroupName(int32_t art3) {
  switch (art3) {
    case 1:
      return QStringLiteral("табак");
    case 2:
      return QStringLiteral("молоко");
    case 3:
      return QStringLiteral("вода");
    default:
      return {};
  }
}

bool IsMarkedGroup(int32_t art3) { return art3 >= 1 && art3 <= 3; }

namespace {
// Halves to the even neighbour, whatever the rounding mode in force.
double roundHalfEven(double x) {
  const double f = std::floor(x), d = x - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return std::fmod(f, 2) == 0 ? f : f + 1;
}

bool near(double x, double y) {
  return std::fabs(x - y) <= std::max(std::min(std::fabs(x), std::fabs(y)) * 1E-12, 1E-12);
}
}  // namespace

bool SameLineKey(const Prihod_2& a, const Prihod_2& b, MarkKind kind) {
  const auto day = [kind](int32_t p) { return kind == MarkKind::Milk && (p == 200101 || p == 200000) ? 0 : p; };
  return a.nn() == b.nn() && a.pst() == b.pst() && near(a.cen(), b.cen()) && near(a.cz(), b.cz()) &&
         day(a.dt_r()) == day(b.dt_r()) && day(a.dt_pr()) == day(b.dt_pr()) && near(a.cbut(), b.cbut()) && a.sek() == b.sek() &&
         near(a.opt(), b.opt()) && near(a.opt2(), b.opt2()) && near(a.opt3(), b.opt3()) && near(a.opt4(), b.opt4()) &&
         a.org_code() == b.org_code() && a.size_code() == b.size_code() && a.color_code() == b.color_code() &&
         near(a.Lx(), b.Lx()) && near(a.Ly(), b.Ly()) && near(a.Lz(), b.Lz());
}

TNkElem CodeRow(const TNkElem& line, const QString& code, int32_t markType) {
  TNkElem e = TNkElem::Create02(line.tl);
  e.tl.setName2(code);
  e.tl.setKol(0);
  e.CodeDoc = 1;
  e.c5 = markType;
  return e;
}

QString BlockPart(const QString& code) { return code.mid(3, 13); }
QString ShortPart(const QString& code) { return code.mid(3, 12); }

int FindBlockLine(const TStGCollect& list, const QString& code) {
  if (code.size() < 16) return -1;
  const QString block = BlockPart(code), shortPart = ShortPart(code);
  for (int i = 0; i < list.Count(); ++i)
    if (list.As<TNkElem>(i)->tl.name61() == block) return i;
  for (int i = 0; i < list.Count(); ++i)
    if (list.As<TNkElem>(i)->tl.name61().contains(shortPart)) return i;
  return -1;
}

bool HasCode(const TStGCollect& list, const QString& code) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.As<TNkElem>(i)->tl.name2() == code) return true;
  return false;
}

bool IsCodeOfLine(const TNkElem& code, const Prihod_2& line) {
  // The row numbers first: a document's codes are matched against each of
  // its lines, and the bar codes' texts are made only for the line's own.
  // A code row is a copy of its line, so it names the line's goods too:
  // without it, lines without row numbers and barcodes (the goods a new
  // store enters) would each list every code of the document.
  return code.CodeDoc == 1 && (line.rowNum() == 0 || code.tl.rowNum() == line.rowNum()) &&
         GoodsOfLine(line).named(code.tl);
}

namespace {
std::atomic<int64_t> g_codeBarcodesRead{0};
}  // namespace

int64_t MarkListBarcodesRead() { return g_codeBarcodesRead.load(std::memory_order_relaxed); }

std::vector<TNkElem> CodeItems(const std::vector<Prihod_2>& lines, const std::vector<TStoredCode>& codes,
                               MarkKind kind) {
  // The lines by their barcode, each barcode's in document order, read once:
  // a document of ten thousand codes compares each with its barcode's lines
  // only, not with every line.
  QHash<QString, std::vector<uint32_t>> byBar;
  byBar.reserve(qsizetype(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) byBar[lines[i].name6()].push_back(uint32_t(i));
  g_codeBarcodesRead.fetch_add(int64_t(lines.size()), std::memory_order_relaxed);
  std::vector<TNkElem> out;
  for (const TStoredCode& c : codes) {
    const auto of = byBar.constFind(c.GTIN);
    if (of == byBar.constEnd()) continue;
    for (const uint32_t i : *of)
      if (SameLineKey(lines[i], c.attrs, kind)) {
        out.push_back(CodeRow(TNkElem::Create02(lines[i]), c.MarkCode, c.MarkType));
        break;
      }
  }
  return out;
}

int LineCodeCount(const TStGCollect& list, const TNkElem& line) {
  int n = 0;
  for (int i = 0; i < list.Count(); ++i) n += IsCodeOfLine(*list.As<TNkElem>(i), line.tl) ? 1 : 0;
  return n;
}

bool LineCodesComplete(const TStGCollect& list, const TNkElem& line, MarkKind kind) {
  const int n = LineCodeCount(list, line);
  if (n < 1) return false;
  if (kind == MarkKind::Milk) {
    const double perGroup = line.tl.mip61() == 0 ? 1 : line.tl.mip61();
    return n == roundHalfEven(line.tl.kol() / perGroup) || n == std::trunc(line.tl.kol());
  }
  const double perBlock = line.tl.mip61() == 0 ? 10 : line.tl.mip61();
  const double perBox = line.tl.kmp() == 0 ? 500 : line.tl.kmp();
  return n == std::trunc(line.tl.kol() / perBlock) || n == std::trunc(line.tl.kol() / perBox);
}

namespace {
QByteArray sortText(const TNkElem& e) {
  return cp::toCp1251(TrimStrMode(e.tl.name(), 5) + QLatin1Char('=') + QString::number(e.tl.rowNum()));
}
}  // namespace

int CompareMarkItems(const TNkElem& a, const TNkElem& b) {
  const int c = sortText(a).compare(sortText(b));
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.CodeDoc != b.CodeDoc) return a.CodeDoc < b.CodeDoc ? -1 : 1;
  // Never equal: a later item goes after the ones already there.
  return 1;
}

void BindStoredCodes(TStGCollect& list, const std::vector<TStoredCode>& codes, bool receipt, MarkKind kind) {
  // The loaded lines by their barcode, in list order, each barcode read once.
  // A code row bound here goes after the line it copies (a line sorts before
  // its codes), so the first item a later code matches is always a line.
  QHash<QString, std::vector<const TNkElem*>> itemsOf;
  for (int i = 0; i < list.Count(); ++i) {
    const TNkElem* e = list.As<TNkElem>(i);
    itemsOf[e->tl.name6()].push_back(e);
  }
  g_codeBarcodesRead.fetch_add(list.Count(), std::memory_order_relaxed);
  for (const TStoredCode& c : codes) {
    const auto of = itemsOf.constFind(c.GTIN);
    if (of == itemsOf.constEnd()) continue;
    const TNkElem* line = nullptr;
    for (const TNkElem* e : *of)
      if (receipt || SameLineKey(e->tl, c.attrs, kind)) {
        line = e;
        break;
      }
    if (!line) continue;
    auto row = std::make_unique<TNkElem>(CodeRow(*line, c.MarkCode, receipt ? 0 : c.MarkType));
    list.Insert(std::move(row));
  }
}

}  // namespace lmw::marking
