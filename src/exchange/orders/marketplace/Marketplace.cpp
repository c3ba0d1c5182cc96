#include "exchange/orders/marketplace/Marketplace.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/AutoInvoiceOptions.h"
#include "docs/DocFill.h"
#include "docs/cash/NaklNal.h"
#include "exchange/orders/OrderInvoiceStep.h"
#include "exchange/orders/BatchLock.h"
#include "exchange/orders/OrderStorage.h"
#include "platform/ini/IniFile.h"
#include "platform/office/WorkbookReader.h"
#include "platform/sys/Clock.h"
#include "reports/framework/FlatIndex.h"
#include "shell/Config.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

namespace {

const QString kNoArticle = QStringLiteral("Не найден артикул товара");
const QString kNotFilled = QStringLiteral("Ошибка при заполнении накладной");
const QString kSection = QStringLiteral("Ozon");

// The titles of the first line and a field by title; a title the line lacks
// reads from the first column.
class Columns {
 public:
  explicit Columns(const QStringList& titles) {
    for (int i = 0; i < titles.size(); ++i) at_.emplace(titles[i].trimmed(), i);
  }
  bool has(const QString& title) const { return at_.count(title.trimmed()) > 0; }
  QString get(const QStringList& row, const QString& title) const {
    const auto it = at_.find(title.trimmed());
    const int i = it == at_.end() ? 0 : it->second;
    return i < row.size() ? row[i] : QString();
  }

 private:
  std::map<QString, int> at_;
};

QStringList readUtf8Lines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(QStringLiteral("Файл не найден: ").append(path).toStdString());
  QString text = QString::fromUtf8(f.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}

// The first sheet as rows of texts, as the spreadsheet program shows them.
std::vector<QStringList> workbookRows(const QString& path) {
  office::SheetData sh;
  try {
    sh = office::readWorkbookSheet(path, 0);
  } catch (const std::exception& e) {
    throw std::runtime_error(QStringLiteral("Ошибка чтения файла Excel: ").append(QString::fromUtf8(e.what())).toStdString());
  }
  std::vector<QStringList> rows;
  for (int r = 0; r < sh.rows; ++r) {
    QStringList row;
    for (int c = 0; c < sh.cols; ++c) {
      const office::ReadCell& x = sh.at(r, c);
      switch (x.kind) {
        case office::ReadCell::Number: row << QString::number(x.number, 'g', 15); break;
        case office::ReadCell::Text:
        case office::ReadCell::Error: row << x.text; break;
        default: row << QString(); break;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

TDateTime now() { return fromQDateTime(sys::clock().now()); }

// "14:20:00 05.03.2024": the time, then the date; each part that cannot be
// read is the current one.
TDateTime wbDate(const QString& text) {
  const QDateTime n = sys::clock().now();
  QTime t = QTime::fromString(text.mid(0, 8), QStringLiteral("HH:mm:ss"));
  QDate d = QDate::fromString(text.mid(9, 10), QStringLiteral("dd.MM.yyyy"));
  if (!t.isValid()) t = n.time();
  if (!d.isValid()) d = n.date();
  return fromQDateTime(QDateTime(d, t));
}

int32_t buyerOf(const TRecOzon& r, const MarketSettings& s) { return r.ShopCode == 2 ? s.KlCodeWB : s.KlCode; }

// Articles and shipment numbers: short texts, hashed unit by unit, for
// reports::PlaceIndex.
uint64_t textHash(QStringView t) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const QChar c : t) h = (h ^ c.unicode()) * 0x100000001b3ULL;
  return reports::spreadBits(h);
}

}  // namespace

namespace {
// Up to nine plain digits: the whole number they write; -1 for any other
// text, which the library's reader takes.
int plainDigits(QStringView t) {
  if (t.isEmpty() || t.size() > 9) return -1;
  int v = 0;
  for (const QChar c : t) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c.unicode() - u'0');
  }
  return v;
}

double marketNumber(QStringView text) {
  if (const int d = plainDigits(text); d >= 0) return d;
  bool ok = false;
  // Most figures come plain: read where they lie.
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\u00A0' || c == u','; })) {
    const double d = text.toDouble(&ok);
    return ok ? d : 0;
  }
  QString t = text.toString();
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x00A0));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}
}  // namespace

namespace {
// A text trimmed as QStringView::trimmed does; only a text with an edge that
// may be a blank (a control, a space or beyond ASCII) goes there.
QStringView trimmedView(QStringView t) {
  auto maybeBlank = [](QChar c) { return c.unicode() <= u' ' || c.unicode() >= 0x80; };
  return !t.isEmpty() && (maybeBlank(t.front()) || maybeBlank(t.back())) ? t.trimmed() : t;
}

// The entries of a goods list appended to out, the parts found by hand: a
// map value is read for every article an order asks for.
void appendGoodsList(QStringView value, std::vector<ArticleEntry>& out) {
  const QStringView all = trimmedView(value);
  const char16_t* const text = all.utf16();
  const qsizetype n = all.size();
  for (qsizetype from = 0; from < n;) {
    const qsizetype start = from;
    qsizetype to = start, slash = -1;  // the part's first "/"
    // A part of plain digits with one "/" between (most are) is read as it
    // passes: up to nine digits on each side, each side a whole number.
    bool digitsOnly = true;
    uint32_t left = 0, right = 0;
    int leftDigits = 0, rightDigits = 0;
    for (; to < n && text[to] != u'+'; ++to) {
      const char16_t c = text[to];
      if (c >= u'0' && c <= u'9') {
        if (slash < 0)
          left = left * 10 + uint32_t(c - u'0'), ++leftDigits;
        else
          right = right * 10 + uint32_t(c - u'0'), ++rightDigits;
      } else if (c == u'/' && slash < 0) {
        slash = to - start;
      } else {
        digitsOnly = false;
      }
    }
    const QStringView part(text + start, to - start);
    from = to + 1;
    if (part.isEmpty()) continue;
    if (digitsOnly && leftDigits >= 1 && leftDigits <= 9 && (slash < 0 || (rightDigits >= 1 && rightDigits <= 9))) {
      out.push_back({int32_t(left), slash < 0 || right == 0 ? 1.0 : double(right)});
      continue;
    }
    ArticleEntry e;
    bool ok = false;
    const QStringView code = trimmedView(slash < 0 ? part : part.left(slash));
    const int plain = plainDigits(code);
    e.code = plain >= 0 ? plain : code.toInt(&ok);
    if (plain < 0 && !ok) e.code = 0;
    if (slash >= 0) {
      const double f = marketNumber(part.mid(slash + 1));
      e.factor = f == 0 ? 1 : f;
    }
    out.push_back(e);
  }
}
}  // namespace

std::vector<ArticleEntry> ParseGoodsList(const QString& value) {
  std::vector<ArticleEntry> out;
  appendGoodsList(value, out);
  return out;
}

QString ArticleMapPath() { return globals().DirCommon + QStringLiteral("/ozon-art.txt"); }

ArticleMap LoadArticleMap() {
  ArticleMap m;
  QFile f(ArticleMapPath());
  if (!f.open(QIODevice::ReadOnly)) return m;
  // Each byte is one character of the page: the article and the list are
  // decoded where they lie in the file's bytes.
  const QByteArray all = f.readAll();
  const char* p = all.constData();
  const char* const end = p + all.size();
  size_t lines = 1;
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', size_t(end - q)))); ++q) ++lines;
  m.reserve(lines);
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    const char* stop = nl ? nl : end;
    const char* last = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
    if (last > p) {
      const char* eq = static_cast<const char*>(std::memchr(p, '=', size_t(last - p)));
      if (!eq)
        m.emplace_back(cp::fromCp1251(p, last - p), QString());
      else
        m.emplace_back(cp::fromCp1251(p, eq - p), cp::fromCp1251(eq + 1, last - eq - 1));
    }
    p = nl ? nl + 1 : end;
  }
  return m;
}

void SaveArticleMap(const ArticleMap& map) {
  QByteArray out;
  for (const auto& [k, v] : map) out += cp::toCp1251(k + QLatin1Char('=') + v) + "\r\n";
  QFile f(ArticleMapPath());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size())
    throw std::runtime_error(QStringLiteral("Ошибка записи файла ").append(ArticleMapPath()).toStdString());
}

QString ArticleValue(const ArticleMap& map, const QString& article) {
  for (const auto& [k, v] : map)
    if (k == article) return v.trimmed();
  return {};
}

ArticleMap SortArticleMap(const ArticleMap& map) {
  ArticleMap m = map;
  std::stable_sort(m.begin(), m.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first + QLatin1Char('=') + a.second, b.first + QLatin1Char('=') + b.second,
                            Qt::CaseInsensitive) < 0;
  });
  SaveArticleMap(m);
  return LoadArticleMap();
}

MarketSettings ReadMarketSettings() {
  const Globals& g = globals();
  const ini::IniFile& f = GlobalIni();
  MarketSettings s;
  s.ShCode = f.readInteger(kSection, QStringLiteral("ShCode"), g.DefShSkl);
  s.DocType = f.readInteger(kSection, QStringLiteral("DocType"), 1);
  s.OrgCode = f.readInteger(kSection, QStringLiteral("OrgCode"), 101 + std::max(0, g.DefOrgCode - 1));
  s.KlCode = f.readInteger(kSection, QStringLiteral("KlCode"), g.DefKodPl);
  s.KlCodeWB = f.readInteger(kSection, QStringLiteral("KlCodeWB"), g.DefKodPl);
  auto text = [&](const char* key, QString& v) { v = f.readString(kSection, QString::fromLatin1(key), v).trimmed(); };
  text("DatWB", s.DatWB);
  text("NumWB", s.NumWB);
  text("NameWB", s.NameWB);
  text("ArtWB", s.ArtWB);
  text("KolWB", s.KolWB);
  text("DatSum", s.DatSum);
  text("SticWB", s.SticWB);
  return s;
}

void WriteMarketSettings(const MarketSettings& s) {
  auto n = [](int v) { return QString::number(v); };
  GlobalIni().writeStrings({{kSection, QStringLiteral("ShCode"), n(s.ShCode)},
                            {kSection, QStringLiteral("DocType"), n(s.DocType)},
                            {kSection, QStringLiteral("OrgCode"), n(s.OrgCode)},
                            {kSection, QStringLiteral("KlCode"), n(s.KlCode)},
                            {kSection, QStringLiteral("KlCodeWB"), n(s.KlCodeWB)},
                            {kSection, QStringLiteral("DatWB"), s.DatWB},
                            {kSection, QStringLiteral("NumWB"), s.NumWB},
                            {kSection, QStringLiteral("NameWB"), s.NameWB},
                            {kSection, QStringLiteral("ArtWB"), s.ArtWB},
                            {kSection, QStringLiteral("KolWB"), s.KolWB},
                            {kSection, QStringLiteral("DatSum"), s.DatSum},
                            {kSection, QStringLiteral("SticWB"), s.SticWB}});
}

QStringList SplitMarketLine(const QString& line) {
  QStringList out;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == QLatin1Char('"')) {
      if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
        field += c;
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == QLatin1Char(';') && !quoted) {
      out << field;
      field.clear();
    } else {
      field += c;
    }
  }
  out << field;
  return out;
}

double MarketNumber(const QString& text) { return marketNumber(text); }

void LoadOzonFile(const QString& path) {
  const QStringList lines = readUtf8Lines(path);
  if (lines.isEmpty()) return;
  const Columns col(SplitMarketLine(lines.first()));
  OrderStorage& st = orderStorage();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].trimmed().isEmpty()) continue;
    const QStringList f = SplitMarketLine(lines[i]);
    TRecOzon r;
    r.ShopCode = 1;
    bool ok = false;
    r.ShopID = col.get(f, QStringLiteral("OZON id")).trimmed().toInt(&ok);
    if (!ok)
      throw std::runtime_error(QStringLiteral("Неверное значение \"OZON id\" в строке %1").arg(i + 1).toStdString());
    const QDateTime d = QDateTime::fromString(col.get(f, QStringLiteral("Принят в обработку")).trimmed(),
                                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.Dat = d.isValid() ? fromQDateTime(d) : now();
    r.ZNum = col.get(f, QStringLiteral("Номер заказа")).trimmed();
    r.PackNum = col.get(f, QStringLiteral("Номер отправления")).trimmed();
    r.TovName = col.get(f, QStringLiteral("Наименование товара")).trimmed();
    r.Art = col.get(f, QStringLiteral("Артикул")).trimmed();
    r.Kol = MarketNumber(col.get(f, QStringLiteral("Количество")));
    r.Cen = MarketNumber(col.get(f, QStringLiteral("Итоговая стоимость товара")));
    r.ZSum = MarketNumber(col.get(f, QStringLiteral("Сумма отправления")));
    st.StoreLoadedLine(r);
  }
}

void LoadWbFile(const QString& path) {
  const std::vector<QStringList> rows = workbookRows(path);
  if (rows.empty()) return;
  const MarketSettings s = ReadMarketSettings();
  const Columns col(rows.front());
  const bool withKol = col.has(s.KolWB);
  OrderStorage& st = orderStorage();
  for (size_t i = 1; i < rows.size(); ++i) {
    const QStringList& f = rows[i];
    if (f.join(QString()).trimmed().isEmpty()) continue;
    TRecOzon r;
    r.ShopCode = 2;
    r.ShopID = 0;
    r.Dat = wbDate(col.get(f, s.DatWB).trimmed());
    r.ZNum = r.PackNum = col.get(f, s.NumWB).trimmed();
    r.TovName = col.get(f, s.NameWB).trimmed();
    r.Art = col.get(f, s.ArtWB).trimmed();
    r.Kol = withKol ? MarketNumber(col.get(f, s.KolWB)) : 1;
    r.Cen = r.ZSum = MarketNumber(col.get(f, s.DatSum));
    st.StoreLoadedLine(r);
  }
}

void LoadWbStickers(const QString& path) {
  const std::vector<QStringList> rows = workbookRows(path);
  if (rows.empty()) return;
  const MarketSettings s = ReadMarketSettings();
  const Columns col(rows.front());
  OrderStorage& st = orderStorage();
  for (size_t i = 1; i < rows.size(); ++i) {
    const QStringList& f = rows[i];
    TRecOzon r;
    r.ZNum = col.get(f, s.SticWB).trimmed();
    r.PackNum = col.get(f, s.NumWB).trimmed();
    r.Art = col.get(f, s.ArtWB).trimmed();
    if (r.PackNum.isEmpty()) continue;
    st.StoreLineSticker(r);
    const int32_t doc = st.InvoiceOfShipment(r.PackNum);
    if (doc > 0) st.SetInvoiceNote2(doc, r.ZNum);
  }
}

namespace {
// A shipment's number as the lines' second name field holds it: its length
// byte, then its bytes, cut at the field's length. Made once a shipment and
// copied into each of its lines.
struct PackField {
  static constexpr int kOff = 81, kLen = 156;
  unsigned char bytes[kLen + 1];
  explicit PackField(const QString& pack) {
    const QStringView v = QStringView(pack).first(std::min<qsizetype>(pack.size(), kLen));
    bytes[0] = static_cast<unsigned char>(v.size());
    cp::toCp1251(v, reinterpret_cast<char*>(bytes + 1));
  }
  void into(Prihod_2& t) const { std::memcpy(t.data() + kOff, bytes, size_t(bytes[0]) + 1); }
};

// The six-byte reals of the last few figures: quantities and prices repeat
// down an order, and each is converted once while it does.
class Real48Memo {
 public:
  void set(Prihod_2& t, int off, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Spread: figures such as 1, 6 or 100/12 differ in a few high bits of
    // their reals and none low.
    Slot& s = slots_[reports::spreadBits(bits) & (kSlots - 1)];
    if (!s.used || s.bits != bits) {
      t.raw.setR48(off, v);
      std::memcpy(s.bytes, t.data() + off, 6);
      s.bits = bits;
      s.used = true;
      return;
    }
    std::memcpy(t.data() + off, s.bytes, 6);
  }

 private:
  static constexpr size_t kSlots = 32;
  struct Slot {
    uint64_t bits = 0;
    unsigned char bytes[6] = {};
    bool used = false;
  };
  Slot slots_[kSlots];
};

// The invoice lines of an order line appended to out: an entry a line, the
// quantity times the factor, the line's total kept.
void appendInvoiceLines(const TRecOzon& r, const ArticleEntry* entries, size_t count, const PackField& pack,
                        Real48Memo& reals, std::vector<TNkElem>& out) {
  static constexpr int kKol = 251, kCzg = 285;  // the record's kol and czg
  const double n = double(count);
  for (size_t i = 0; i < count; ++i) {
    const ArticleEntry& e = entries[i];
    TNkElem& x = out.emplace_back();
    x.tl.setNn(e.code);
    reals.set(x.tl, kKol, r.Kol * e.factor);
    // The line keeps its total: the price of one of our units.
    const double units = r.Kol * n * e.factor;
    reals.set(x.tl, kCzg, units == 0 ? 0 : r.Cen / units);
    pack.into(x.tl);
  }
}
}  // namespace

std::vector<TNkElem> InvoiceLinesOf(const TRecOzon& r, const QString& mapValue) {
  const std::vector<ArticleEntry> entries = ParseGoodsList(mapValue);
  std::vector<TNkElem> out;
  out.reserve(entries.size());
  Real48Memo reals;
  appendInvoiceLines(r, entries.data(), entries.size(), PackField(r.PackNum), reals, out);
  return out;
}

int32_t MakeMarketplaceInvoice(std::vector<TNkElem>& lines, int32_t buyer, const MarketSettings& s) {
  if (lines.empty()) return 0;
  const AutoInvoiceOptions switched;  // both goods-list switches back on every way out
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  Naklad_1& z = nk.zn;
  z.setKod(buyer);
  z.setH(static_cast<int16_t>(s.ShCode));
  z.setOrg_code(s.OrgCode - 101);
  z.setProv(static_cast<uint8_t>(s.DocType));
  std::array<int32_t, 7> week{};
  try {
    z.setCar_code(static_cast<uint8_t>(KlientDir().CarCodeKl(buyer, week)));
  } catch (...) {
    z.setCar_code(0);
  }
  z.setPrim(lines.front().tl.name2().left(20));
  nk.StGBazaSetData();
  QString info;
  const bool full = SetOfListCodeFromOzon(nk, lines, info, buyer, s.ShCode);
  nk.BazaToBody();
  if (nk.StGBody().Count() == 0 || !full) return 0;
  std::unique_ptr<FlatStoreLocker> lock;
  if (orderStorage().LocksStore()) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
  QString failure;
  const int32_t docNom = SaveInvoiceTries(nk, kSaveTries, failure);
  if (docNom <= 0) return 0;
  nk.AcceptNotQ();
  return docNom;
}

int ProcessNewOrders(std::vector<TRecOzon>& list, const ArticleMap& map, const MarketSettings& s,
                     const MarketInvoiceMaker& make) {
  // Two workstations never make two invoices of one shipment.
  BatchLock guard(QStringLiteral("ozon"));
  if (guard.refused()) return -1;
  OrderStorage& st = orderStorage();
  auto maker = make ? make : [&s](std::vector<TNkElem>& l, int32_t b) { return MakeMarketplaceInvoice(l, b, s); };
  // Each line's goods list, parsed once: the first map entry of its article
  // (as ArticleValue finds it), none when that entry's value is blank. The
  // lists lie one after another in entries, an article's read when a line
  // first asks for it: a long list is no scan of the map per line. The
  // articles and shipments are looked up as views of the map's and the
  // list's own texts, which outlive this run.
  struct Goods {
    int32_t first = -1, count = 0;
  };
  std::vector<Goods> goods(map.size());
  const auto articleAt = [&](uint32_t k) { return QStringView(map[k].first); };
  constexpr size_t kAhead = 8;  // slots asked for ahead
  reports::PlaceIndex byArticle(map.size());
  {
    std::vector<uint64_t> h(map.size());
    for (size_t k = 0; k < map.size(); ++k) h[k] = textHash(map[k].first);
    for (size_t k = 0; k < map.size(); ++k) {
      if (k + kAhead < map.size()) byArticle.prefetch(h[k + kAhead]);
      byArticle.emplace(QStringView(map[k].first), h[k], uint32_t(k), articleAt);
    }
  }
  std::vector<ArticleEntry> entries;
  constexpr uint32_t kNone = uint32_t(-1);
  std::vector<uint32_t> goodsOf(list.size(), kNone);
  // The next line of each line's shipment in list order.
  std::vector<uint32_t> next(list.size(), kNone);
  {
    const auto packAt = [&](uint32_t i) { return QStringView(list[i].PackNum); };
    std::vector<std::pair<uint64_t, uint64_t>> h(list.size());  // shipment's and article's
    for (size_t i = 0; i < list.size(); ++i) h[i] = {textHash(list[i].PackNum), textHash(list[i].Art)};
    reports::PlaceIndex last(list.size());  // a shipment's last line so far
    for (size_t i = 0; i < list.size(); ++i) {
      if (i + kAhead < list.size()) {
        last.prefetch(h[i + kAhead].first);
        byArticle.prefetch(h[i + kAhead].second);
      }
      const auto [at, fresh] = last.emplace(QStringView(list[i].PackNum), h[i].first, uint32_t(i), packAt);
      if (!fresh) {
        next[*at] = uint32_t(i);
        *at = uint32_t(i);
      }
      const uint32_t* g = byArticle.find(QStringView(list[i].Art), h[i].second, articleAt);
      if (!g) continue;
      Goods& x = goods[*g];
      if (x.first < 0) {
        const QStringView value = trimmedView(map[*g].second);
        x.first = int32_t(entries.size());
        if (!value.isEmpty()) appendGoodsList(value, entries);
        // A blank value maps to nothing, as no entry at all.
        x.count = value.isEmpty() ? -1 : int32_t(entries.size()) - x.first;
      }
      if (x.count >= 0) goodsOf[i] = *g;
    }
  }
  auto markUnmapped = [&](TRecOzon& r) {
    r.Info = kNoArticle;
    st.StoreLineState(r);
  };
  std::vector<size_t> group;
  std::vector<TNkElem> lines;  // kept between shipments
  Real48Memo reals;
  int made = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    TRecOzon& r = list[i];
    if (r.DocN != 0) continue;
    if (goodsOf[i] == kNone) {
      markUnmapped(r);
      continue;
    }
    group.assign(1, i);
    for (uint32_t j = next[i]; j != kNone; j = next[j]) {
      if (goodsOf[j] == kNone) {
        markUnmapped(list[j]);
        continue;
      }
      group.push_back(j);
    }
    lines.clear();
    // A shipment's lines share its number.
    const PackField pack(r.PackNum);
    for (size_t k : group) {
      const Goods& x = goods[goodsOf[k]];
      appendInvoiceLines(list[k], entries.data() + x.first, size_t(x.count), pack, reals, lines);
    }
    const int32_t doc = maker(lines, buyerOf(r, s));
    for (size_t k : group) {
      if (doc >= 1) {
        list[k].DocN = doc;
        list[k].Info.clear();
      } else {
        list[k].Info = kNotFilled;
      }
      st.StoreLineState(list[k]);
    }
    if (doc >= 1) ++made;
  }
  return made;
}

std::vector<TRecOzon> LoadOrderList(const QDate& from, const QDate& to) {
  std::vector<TRecOzon> out = orderStorage().MarketLines(fromQDate(from), fromQDate(to));
  // The loaders number no lines: of equal numbers the earlier order comes
  // first, and within a shipment the marketplace's own line order.
  std::stable_sort(out.begin(), out.end(), [](const TRecOzon& a, const TRecOzon& b) {
    if (a.ID != b.ID) return a.ID > b.ID;
    if (a.Dat != b.Dat) return a.Dat < b.Dat;
    return a.ShopID < b.ShopID;
  });
  return out;
}

void ToggleSkip(TRecOzon& r) {
  if (r.DocN == 0)
    r.DocN = -1;
  else if (r.DocN == -1)
    r.DocN = 0;
  else
    return;
  orderStorage().StoreLineState(r);
}

}  // namespace lmw::orders
