#include "exchange/outside/ViroCompare.h"

#include <QFile>
#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <utility>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StrUtils.h"
#include "common/FileCopy.h"
#include "exchange/outside/OutsideStorage.h"
#include "exchange/outside/XmlRead.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::outside {

namespace {

bool cmpSameKol(double a, double b) { return std::fabs(a - b) < 1e-9; }
// Whole within 1e-7 without decimals, else two.
QString printKol(double x) {
  const double r = std::round(x);
  return (std::fabs(x - r) < 1e-7 ? QString::number(qint64(r)) : QString::number(x, 'f', 2)).rightJustified(8);
}
QString fit(const QString& s, int n) { return s.left(n).leftJustified(n); }
QString sumText(double x) { return std::fabs(x) < 1e-12 ? QStringLiteral("- ").rightJustified(12) : FmtNumN(12, 0, x); }

bool inCodes(const QString& list, const QString& code) {
  for (QStringView c : QStringView(list).tokenize(QLatin1Char(',')))
    if (c.trimmed() == code) return true;
  return false;
}

// A quantity with no decimals, right-justified to 8. Whole numbers (the
// usual case) are written as integers, which is what 'f' with no decimals
// gives for them; the rest goes through the general formatting.
QString wholeCell(double x) {
  if (x == std::trunc(x) && std::fabs(x) < 1e15 && !(x == 0 && std::signbit(x))) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, int64_t(x));
    const qsizetype len = end - buf, width = std::max<qsizetype>(8, len);
    QString out(width, QLatin1Char(' '));
    QChar* d = out.data() + (width - len);
    for (qsizetype i = 0; i < len; ++i) d[i] = QLatin1Char(buf[i]);
    return out;
  }
  return QString::number(x, 'f', 0).rightJustified(8);
}

// MORVA's rest: blanks (also no-break) dropped, a comma read as the point.
// A plain "-12.5" (the usual case) is read straight from the bytes, which
// gives the same correctly rounded number.
double readRest(const char* text) {
  const char* p = text;
  const char* const start = p;
  if (*p == '-') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  bool plain = p != digits;
  if (plain && *p == '.') {
    const char* frac = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    plain = p != frac;
  }
  if (plain && *p == 0) {
    double v = 0;
    const auto [end, ec] = std::from_chars(start, p, v, std::chars_format::fixed);
    if (ec == std::errc() && end == p) return v;
  }
  QString rest = QString::fromUtf8(text);
  rest.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
  return rest.toDouble();
}

// A code as QString::number writes a whole number ("-12", "0", no leading
// zeros, no blanks), as that number; any other text is none. An own batch's
// code is always written so, so a code of any other form can never meet one.
std::optional<int64_t> wholeCode(QStringView code) {
  const qsizetype n = code.size();
  const bool minus = n > 0 && code[0] == QLatin1Char('-');
  qsizetype i = minus ? 1 : 0;
  if (i == n || n - i > 19) return std::nullopt;
  if (code[i] == QLatin1Char('0') && (n - i > 1 || minus)) return std::nullopt;
  uint64_t v = 0;  // 19 digits fit
  for (; i < n; ++i) {
    const char16_t c = code[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
  }
  const uint64_t top = uint64_t(std::numeric_limits<int64_t>::max());
  if (v > top + (minus ? 1 : 0)) return std::nullopt;
  return minus ? int64_t(0 - v) : int64_t(v);
}

}  // namespace

std::vector<TViroJournalRow> RefreshJournal(TDateTime datb, TDateTime date) {
  std::vector<TViroJournalRow> rows = outsideStorage().JournalRows(std::trunc(datb), std::trunc(date));
  std::stable_sort(rows.begin(), rows.end(), [](const TViroJournalRow& a, const TViroJournalRow& b) {
    const TDateTime da = EncodeDateSafe(a.h.d(), a.h.m(), a.h.g()), db = EncodeDateSafe(b.h.d(), b.h.m(), b.h.g());
    return da != db ? da < db : a.h.n() < b.h.n();
  });
  return rows;
}

QStringList JournalHeaders() {
  return {QString(), QStringLiteral("N док-та"), QStringLiteral("Дата"), QStringLiteral("Покупатель"),
          QStringLiteral("Сумма"), QStringLiteral("Ответ 1С")};
}

QStringList JournalCells(const TViroJournalRow& r, int index) {
  return {QString::number(index + 1),
          QString::number(r.h.n()).rightJustified(5),
          toQDate(EncodeDateSafe(r.h.d(), r.h.m(), r.h.g())).toString(globals().ShortDateFormat.isEmpty()
                                                                             ? QStringLiteral("dd.MM.yy")
                                                                             : globals().ShortDateFormat),
          NameKl(r.h.kod(), false).trimmed(),
          FmtNumN(15, 2, r.Sum),
          r.FlagWork ? QStringLiteral("Да") : QString()};
}

namespace {
// The rows' grid keys: the two names in Windows-1251, one after the other,
// all the rows' in one text.
class RowKeys {
 public:
  explicit RowKeys(const std::vector<TRecTL>& rows) {
    end_.reserve(rows.size());
    qsizetype total = 0;
    for (const TRecTL& r : rows) total += r.Name1.size() + r.Name2.size();
    text_ = QByteArray(total, Qt::Uninitialized);
    char* d = text_.data();
    for (const TRecTL& r : rows) {
      cp::toCp1251(QStringView(r.Name1), d);
      d += r.Name1.size();
      cp::toCp1251(QStringView(r.Name2), d);
      d += r.Name2.size();
      end_.push_back(size_t(d - text_.data()));
    }
  }
  // Compared byte by byte as unsigned, as the grid orders them.
  std::string_view operator[](size_t i) const {
    const size_t from = i ? end_[i - 1] : 0;
    return std::string_view(text_.constData() + from, end_[i] - from);
  }

 private:
  QByteArray text_;
  std::vector<size_t> end_;
};

// Rows in grid order: by their keys, a row after those of an equal key (so
// none is ever dropped). Gives the keys in that order, read from `keys`.
std::vector<std::string_view> sortRows(std::vector<TRecTL>& rows, const RowKeys& keys) {
  std::vector<uint32_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
  std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  std::vector<TRecTL> out;
  out.reserve(rows.size());
  std::vector<std::string_view> sorted;
  sorted.reserve(rows.size());
  for (const uint32_t k : order) {
    out.push_back(std::move(rows[k]));
    sorted.push_back(keys[k]);
  }
  rows = std::move(out);
  return sorted;
}
}  // namespace

void TViroCompare::LoadOutsideStock(const QString& path) {
  InfoSt.clear();
  if (!QFile::exists(path)) return;
  pugi::xml_document doc;
  if (!doc.load_file(QFile::encodeName(path).constData())) return;
  const pugi::xml_node root = doc.document_element();
  InfoSt = QString::fromUtf8(root.attribute("DateExchange").value());
  const pugi::xml_node items = FirstBelow(root, "Items");
  if (!items) return;
  // Read in file order, then put in grid order as the rows come, also when
  // a bad row ends the reading.
  struct Sorted {
    std::vector<TRecTL>& rows;
    ~Sorted() { sortRows(rows, RowKeys(rows)); }
  } sorted{Rows};
  std::vector<pugi::xml_node> rows;
  AllBelow(items, "Row", rows);
  Rows.reserve(Rows.size() + rows.size());
  for (pugi::xml_node x : rows) {
    // The first child of each name, looked for in one pass.
    pugi::xml_node c, n, k, info;
    for (pugi::xml_node e = x.first_child(); e; e = e.next_sibling()) {
      const char* name = e.name();
      pugi::xml_node* slot = std::strcmp(name, "Code") == 0   ? &c
                             : std::strcmp(name, "Name") == 0 ? &n
                             : std::strcmp(name, "Rest") == 0 ? &k
                             : std::strcmp(name, "Info") == 0 ? &info
                                                              : nullptr;
      if (slot && !*slot) *slot = e;
    }
    if (!c || !n || !k) return;  // the rows read so far stay
    TRecTL r = TRecTL::CreateNew();
    r.Code1 = TextOf(c);
    r.Name1 = TextOf(n);
    r.Kol1 = readRest(k.text().get());
    if (info) r.Info = TextOf(info);
    Rows.push_back(std::move(r));
  }
}

void TViroCompare::Fold() {
  // Each row to the first row of its code; the quantities of the later ones
  // added to it in row order. Codes written as whole numbers (the usual
  // case) are looked up as numbers, the rest as texts.
  const size_t n = Rows.size();
  std::vector<uint32_t> into(n);
  std::vector<std::pair<int64_t, uint32_t>> numeric;
  numeric.reserve(n);
  QHash<QStringView, uint32_t> other;
  for (size_t i = 0; i < n; ++i) {
    into[i] = uint32_t(i);
    if (const auto v = wholeCode(Rows[i].Code1))
      numeric.emplace_back(*v, uint32_t(i));
    else if (const auto it = other.constFind(QStringView(Rows[i].Code1)); it != other.cend())
      into[i] = *it;
    else
      other.insert(QStringView(Rows[i].Code1), uint32_t(i));
  }
  std::sort(numeric.begin(), numeric.end());
  for (size_t k = 1; k < numeric.size(); ++k)
    if (numeric[k].first == numeric[k - 1].first) into[numeric[k].second] = into[numeric[k - 1].second];
  std::vector<uint32_t> at(n);
  std::vector<TRecTL> kept;
  kept.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (into[i] == i) {
      at[i] = uint32_t(kept.size());
      kept.push_back(std::move(Rows[i]));
    } else {
      kept[at[into[i]]].Kol1 += Rows[i].Kol1;
    }
  }
  Rows = std::move(kept);
}

void TViroCompare::AddOwnStock(int32_t sh) { AddOwnBatches(outsideStorage().OwnStock(sh)); }

void TViroCompare::AddOwnBatches(const std::vector<TOwnBatch>& batches) {
  // Each code of MORVA's rows to the first row, in grid order, that lists it:
  // sorted by code, then by row. Only codes written as whole numbers are
  // kept, as no own code is written otherwise.
  std::vector<std::pair<int64_t, uint32_t>> byCode;
  byCode.reserve(Rows.size() + Rows.size() / 4);
  for (size_t i = 0; i < Rows.size(); ++i)
    for (QStringView c : QStringView(Rows[i].Code1).tokenize(QLatin1Char(',')))
      if (const auto v = wholeCode(c.trimmed())) byCode.emplace_back(*v, uint32_t(i));
  std::sort(byCode.begin(), byCode.end());
  std::vector<TRecTL> ownOnly;
  // Which of the 200 groups are compared, looked at once rather than a batch at a time.
  const TGrupNameList& groups = namedLists().GrupNames;
  bool compared[200];
  for (size_t g = 0; g < 200; ++g) compared[g] = groups[g].Name().contains(QStringLiteral("{2}"));
  for (const TOwnBatch& o : batches) {
    if (std::fabs(o.kol) < 1e-12) continue;
    const int g = o.b.s();
    if (g < 1 || g > 200 || !compared[g - 1]) continue;
    const int64_t number = int64_t(std::trunc(o.b.model()));
    const QString code = QString::number(number);
    const QString name = TrimStrMode(o.b.name(), 5);
    const auto hit = std::lower_bound(byCode.begin(), byCode.end(), std::pair<int64_t, uint32_t>(number, 0));
    if (hit != byCode.end() && hit->first == number) {
      TRecTL& r = Rows[hit->second];
      if (r.Code2.trimmed().isEmpty())
        r.Code2 = code;
      else if (!inCodes(r.Code2, code))
        r.Code2 += QLatin1Char(',') + code;
      r.Name2 = name;
      r.Kol2 += o.kol;
    } else {
      TRecTL r = TRecTL::CreateNew();
      r.Code2 = code;
      r.Name2 = name;
      r.Kol2 = o.kol;
      ownOnly.push_back(std::move(r));
    }
  }
  // Into the grid as each would have been inserted: after the rows of an
  // equal key already there, in the order they came.
  const RowKeys ownText(ownOnly);
  const std::vector<std::string_view> ownKeys = sortRows(ownOnly, ownText);
  std::vector<TRecTL> merged;
  merged.reserve(Rows.size() + ownOnly.size());
  const RowKeys keys(Rows);
  size_t i = 0;
  for (size_t j = 0; j < ownOnly.size(); ++j) {
    const std::string_view k = ownKeys[j];
    while (i < Rows.size() && !(k < keys[i])) merged.push_back(std::move(Rows[i++]));
    merged.push_back(std::move(ownOnly[j]));
  }
  while (i < Rows.size()) merged.push_back(std::move(Rows[i++]));
  Rows = std::move(merged);
}

void TViroCompare::CompareStock(const QString& inDir, int32_t sh, bool onlyDiffering) {
  Rows.clear();
  LoadOutsideStock(inDir.trimmed() + QStringLiteral("/goods_in_stock.rest"));
  Fold();
  AddOwnStock(sh);
  if (onlyDiffering)
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(), [](const TRecTL& r) { return cmpSameKol(r.Kol1, r.Kol2); }),
               Rows.end());
  WriteFileReplacing(globals().DirTemp + QLatin1Char('/') + PrintFN, TextFileBytes(PrintLines(sys::clock().now())));
}

QStringList TViroCompare::Headers() {
  return {QStringLiteral("(уч.счет) Наименование товара"), QStringLiteral("Код"), QStringLiteral("Кол-во"),
          QStringLiteral("(1С) Наименование товара"),     QStringLiteral("Код"), QStringLiteral("Кол-во"),
          QStringLiteral("Разница"),                       QStringLiteral("Партии")};
}

QString TViroCompare::Cell(const TRecTL& r, int c) {
  switch (c) {
    case 0: return r.Name2;
    case 1: return r.Code2;
    case 2: return wholeCell(r.Kol2);
    case 3: return r.Name1;
    case 4: return r.Code1;
    case 5: return wholeCell(r.Kol1);
    case 6: return wholeCell(r.Kol2 - r.Kol1);
    case 7: return r.Info;
    default: return QString();
  }
}

QStringList TViroCompare::Cells(const TRecTL& r) {
  QStringList out;
  out.reserve(8);
  for (int c = 0; c < 8; ++c) out << Cell(r, c);
  return out;
}

TViroCompare::Shade TViroCompare::RowShade(const TRecTL& r) {
  if (r.Name1.isEmpty() || r.Name2.isEmpty()) return Shade::OneSide;
  return cmpSameKol(r.Kol1, r.Kol2) ? Shade::Window : Shade::Differs;
}

QStringList TViroCompare::PrintLines(const QDateTime& now) const {
  QStringList out{QStringLiteral("Сравнение остатков ") + now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), QString()};
  out << QStringLiteral("(1С) Наименование").rightJustified(46) + QStringLiteral("Кол-во").rightJustified(8) +
             QStringLiteral("   ") + QStringLiteral("(на уч.счете) Наименование").rightJustified(46) +
             QStringLiteral("Кол-во").rightJustified(8);
  double s1 = 0, s2 = 0;
  for (const TRecTL& r : Rows) {
    out << fit(r.Name1, 45) + QLatin1Char(' ') + printKol(r.Kol1) + QStringLiteral("   ") + fit(r.Name2, 45) +
               QLatin1Char(' ') + printKol(r.Kol2);
    s1 += r.Kol1;
    s2 += r.Kol2;
  }
  out << QString()
      << QString(46, QLatin1Char(' ')) + QString::number(s1, 'f', 0).rightJustified(8) + QStringLiteral("   ") +
             QString(46, QLatin1Char(' ')) + QString::number(s2, 'f', 0).rightJustified(8);
  return out;
}

QString TViroCompare::LabInfo1() const {
  double s = 0;
  for (const TRecTL& r : Rows) s += r.Kol1;
  return sumText(s) + QStringLiteral(" (1С ") + InfoSt + QLatin1Char(')');
}

QString TViroCompare::LabInfo2() const {
  double s = 0;
  for (const TRecTL& r : Rows) s += r.Kol2;
  return sumText(s) + QStringLiteral(" (на учетном счете)");
}

TSplitTable::TSplitTable(const std::vector<TRecTL>& rows) : rows_(&rows) {
  lines_.reserve(rows.size() * 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString& info = rows[i].Info;
    qsizetype comma = info.indexOf(QLatin1Char(','));
    if (comma < 0) {
      lines_.push_back({uint32_t(i), -1, 0});
      continue;
    }
    lines_.push_back({uint32_t(i), -2, 0});
    qsizetype from = 0;
    for (;;) {
      const qsizetype end = comma < 0 ? info.size() : comma;
      lines_.push_back({uint32_t(i), int32_t(from), int32_t(end - from)});
      if (comma < 0) break;
      from = comma + 1;
      comma = info.indexOf(QLatin1Char(','), from);
    }
  }
}

TSplitTable::Row TSplitTable::operator[](size_t i) const {
  Row out;
  if (i == 0) return out;
  const Line& l = lines_[i - 1];
  out.r = &(*rows_)[l.row];
  out.from = l.from;
  out.len = l.len;
  out.split = l.from == -2;
  return out;
}

QString TSplitTable::Row::operator[](int c) const {
  if (!r) return TViroCompare::Headers().value(c);
  if (from >= 0) return c == 7 ? r->Info.mid(from, len) : QString();
  return c == 7 && split ? QString() : TViroCompare::Cell(*r, c);
}

std::vector<QStringList> TSplitTable::toLists() const {
  std::vector<QStringList> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) {
    const Row row = (*this)[i];
    QStringList cells;
    cells.reserve(8);
    for (int c = 0; c < 8; ++c) cells << row[c];
    out.push_back(std::move(cells));
  }
  return out;
}

}  // namespace lmw::outside
