#include "exchange/salesforce/agentplus/AgentPlus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "exchange/salesforce/shared/CodeOrder.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

namespace {

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmss")); }
QString moment(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }
QString vrn(int32_t kod) { return QStringLiteral("VRN-") + QString::number(kod); }

bool sameName(const char* a, const char* b) {
  return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

QString attr(const pugi::xml_node& n, const char* name) {
  for (const pugi::xml_attribute& a : n.attributes())
    if (sameName(a.name(), name)) return QString::fromUtf8(a.value());
  return {};
}

template <class Fn>
void children(const pugi::xml_node& n, const char* name, Fn fn) {
  for (const pugi::xml_node& c : n.children())
    if (c.type() == pugi::node_element && sameName(c.name(), name)) fn(c);
}

// ---- the large files' bytes ----
// The stock and sales files hold an item a goods code or a sales line: their
// lines are made as bytes in one buffer, the same bytes AgentItem's text
// gives encoded, each value formatted once where the file repeats it.

QByteArray frameStart(const QString& root) {
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + root.toUtf8() +
         QByteArrayLiteral("\r\n<ELEMENTS>\r\n");
}
void frameEnd(QByteArray& out, const QString& rootEnd) { out += "</ELEMENTS>\r\n" + rootEnd.toUtf8() + "\r\n"; }

// A value as an item carries it: escaped, UTF-8.
QByteArray valueBytes(const QString& v) { return XmlText(v).toUtf8(); }

char* xmlChar(char* p, char16_t u);

// A record's Windows-1251 text as an item's value carries it (escaped,
// UTF-8), at p: at most six bytes a character; the end of what was put.
char* xml1251(char* p, std::string_view v) {
  for (const char c : v) p = xmlChar(p, cp::kCp1251ToUnicode[static_cast<unsigned char>(c)]);
  return p;
}

class ItemBytes {
 public:
  explicit ItemBytes(const QString& root) : out_(frameStart(root)), used_(out_.size()) {}
  char* room(qsizetype n) {
    if (used_ + n > out_.size()) out_.resize(std::max(used_ + n, 2 * out_.size() + 4096));
    return out_.data() + used_;
  }
  void put(const char* p, qsizetype n) {
    std::memcpy(room(n), p, size_t(n));
    used_ += n;
  }
  void put(const QByteArray& b) { put(b.constData(), b.size()); }
  void put(std::string_view b) { put(b.data(), qsizetype(b.size())); }
  template <size_t N>
  void lit(const char (&s)[N]) {
    put(s, qsizetype(N - 1));
  }
  // name="value" and a blank, the value's bytes as they are.
  void attr(const char* name, const QByteArray& v) {
    put(name, qsizetype(std::strlen(name)));
    lit("=\"");
    put(v);
    lit("\" ");
  }
  // quant(x).
  void quant(double x) {
    char16_t b[160];
    const int n = x != 0 ? KolZeroInto(b, 1, globals().DigitsKol, u"0", x) : -1;
    if (n < 0) return put(FmtKolType(1, globals().DigitsKol, QStringLiteral("f"), x).trimmed().toUtf8());
    const QStringView t = QStringView(b, n).trimmed();
    char* p = room(t.size());
    for (const QChar c : t) {
      if (c.unicode() >= 0x80) return put(t.toUtf8());
      *p++ = char(c.unicode());
    }
    used_ += t.size();
  }
  // money(x).
  void money(double x) {
    char* p = room(64);
    const int n = NumPointBytes(p, globals().DigCen, x);
    if (n < 0) return put(FmtNumPoint(1, globals().DigCen, x).trimmed().toUtf8());
    used_ += n;
  }
  QByteArray finish(const QString& rootEnd) {
    out_.resize(used_);
    frameEnd(out_, rootEnd);
    return std::move(out_);
  }

 private:
  QByteArray out_;
  qsizetype used_;
};

// One character of a value as XmlText and UTF-8 give it (not a surrogate).
char* xmlChar(char* p, char16_t u) {
  auto put = [&](const char* t, size_t n) {
    std::memcpy(p, t, n);
    p += n;
  };
  switch (u) {
    case '&': put("&amp;", 5); return p;
    case '<': put("&lt;", 4); return p;
    case '>': put("&gt;", 4); return p;
    case '"': put("&quot;", 6); return p;
    case '\'': put("&apos;", 6); return p;
    default: break;
  }
  if (u < 0x20 || u == 0x7F) {
    *p++ = ' ';
  } else if (u < 0x80) {
    *p++ = char(u);
  } else if (u < 0x800) {
    *p++ = char(0xC0 | (u >> 6));
    *p++ = char(0x80 | (u & 0x3F));
  } else {
    *p++ = char(0xE0 | (u >> 12));
    *p++ = char(0x80 | ((u >> 6) & 0x3F));
    *p++ = char(0x80 | (u & 0x3F));
  }
  return p;
}

// Places by code: a table over the codes' range where they lie close (a
// shop numbers its goods from 1001 up), a hash map where they do not.
class PlaceOfCode {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // codeOf(i) the code at place i of n, no two alike.
  template <class CodeOf>
  void make(size_t n, CodeOf codeOf) {
    table_.clear();
    map_.clear();
    if (n == 0) return;
    qint64 lo = codeOf(0), hi = lo;
    for (size_t i = 1; i < n; ++i) lo = std::min(lo, codeOf(i)), hi = std::max(hi, codeOf(i));
    if (hi - lo < 4 * qint64(n) + 4096) {
      lo_ = lo;
      table_.assign(size_t(hi - lo + 1), kNone);
      for (size_t i = 0; i < n; ++i) table_[size_t(codeOf(i) - lo)] = uint32_t(i);
    } else {
      map_.reserve(n);
      for (size_t i = 0; i < n; ++i) map_.emplace(codeOf(i), uint32_t(i));
    }
  }
  uint32_t find(qint64 code) const {
    if (!table_.empty()) return code >= lo_ && code - lo_ < qint64(table_.size()) ? table_[size_t(code - lo_)] : kNone;
    auto it = map_.find(code);
    return it == map_.end() ? kNone : it->second;
  }

 private:
  std::vector<uint32_t> table_;
  qint64 lo_ = 0;
  std::unordered_map<qint64, uint32_t> map_;
};

// "dd.MM.yyyy" of a day.
QByteArray dayBytes(TDateTime d) {
  const QDate q = toQDate(d);
  if (!q.isValid() || q.year() < 1000 || q.year() > 9999) return q.toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
  char b[10] = {char('0' + q.day() / 10), char('0' + q.day() % 10), '.', char('0' + q.month() / 10),
                char('0' + q.month() % 10), '.'};
  std::to_chars(b + 6, b + 10, q.year());
  return QByteArray(b, 10);
}

}  // namespace

QString AgentItem(const std::vector<std::pair<QString, QString>>& attrs) {
  QString s = QStringLiteral("<ITEM ");
  for (const auto& [k, v] : attrs) s += k + QStringLiteral("=\"") + XmlText(v) + QStringLiteral("\" ");
  return s + QStringLiteral("/>");
}

QString AgentClientCode(const QString& k) {
  const qsizetype a = k.indexOf(QLatin1Char('-'));
  if (a < 0) return k;
  const qsizetype b = k.indexOf(QLatin1Char('-'), a + 1);
  return b < 0 ? k.mid(a + 1) : k.mid(a + 1, b - a - 1);
}

QString AgentSchedule(const QString& p) {
  static const std::map<QString, QString> days = {
      {QStringLiteral("3190cd98-95cb-11e1-a027-0014851e7aef"), QStringLiteral("14")},
      {QStringLiteral("3190cd99-95cb-11e1-a027-0014851e7aef"), QStringLiteral("2")},
      {QStringLiteral("3190cd9d-95cb-11e1-a027-0014851e7aef"), QStringLiteral("3")},
      {QStringLiteral("3d331e47-af02-11e1-ba89-0014851e7aef"), QStringLiteral("5")},
      {QStringLiteral("3d331e45-af02-11e1-ba89-0014851e7aef"), QStringLiteral("7")},
      {QStringLiteral("3d331e46-af02-11e1-ba89-0014851e7aef"), QStringLiteral("10")},
  };
  auto it = days.find(p);
  return it == days.end() ? p : it->second;
}

// ---- the export ----

void AgentExport::writeFile(const QString& prefix, const QString& root, const QString& rootEnd,
                            const QStringList& items) const {
  QByteArray out = frameStart(root);
  for (const QString& i : items) out += i.toUtf8() + "\r\n";
  frameEnd(out, rootEnd);
  writeBytes(prefix, out);
}

void AgentExport::writeBytes(const QString& prefix, const QByteArray& bytes) const {
  WriteFileReplacing(s_.OutBox() + QLatin1Char('/') + prefix + stamp(sys::clock().now()) + QStringLiteral(".xml"), bytes);
}

// The goods list's codes: each code's article as an item carries it, and
// its stock on the run's account, in the order of the list's keys (the
// codes' texts).
struct AgentExport::Goods {
  struct Item {
    qint64 code;
    uint32_t at, len;  // the article's bytes in text
    double ost;
  };
  std::vector<Item> items;
  std::string text;
  CodesMet met;
  PlaceOfCode places;

  // A code not met yet, with its card's article (Windows-1251); false for
  // a code met.
  bool add(qint64 code, std::string_view name5) {
    if (!met.insert(code)) return false;
    const size_t at = text.size();
    text.resize(at + name5.size() * 6);
    text.resize(size_t(xml1251(text.data() + at, name5) - text.data()));
    items.push_back({code, uint32_t(at), uint32_t(text.size() - at), 0});
    return true;
  }
  // The list's rows, each code once as the list holds it.
  void addRows(const GoodsList& list) {
    for (const auto& [key, r] : list) add(static_cast<qint64>(std::trunc(r.BzRec.model())), r.BzRec.name5View());
  }
  void putInOrder() {
    const std::vector<uint32_t> order = codeTextOrder(items.size(), [&](size_t i) { return items[i].code; });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const uint32_t i : order) sorted.push_back(items[i]);
    items.swap(sorted);
    places.make(items.size(), [&](size_t i) { return items[i].code; });
  }
  Item* find(qint64 code) {
    const uint32_t i = places.find(code);
    return i == PlaceOfCode::kNone ? nullptr : &items[i];
  }
  std::string_view article(const Item& i) const { return {text.data() + i.at, i.len}; }
  // The stock sums into the list's rows (their OstCount), row by row: the
  // list holds the same codes in the same order.
  void stockInto(GoodsList& list) {
    size_t i = 0;
    for (auto& [key, r] : list) {
      const qint64 code = static_cast<qint64>(std::trunc(r.BzRec.model()));
      const Item* g = i < items.size() && items[i].code == code ? &items[i] : find(code);
      r.OstCount = g ? g->ost : 0;
      ++i;
    }
  }
};

AgentExport::AgentExport(AgentState& s) : s_(s), goods_(std::make_unique<Goods>()) {}
AgentExport::~AgentExport() = default;

AgentExport::Goods& AgentExport::goods() {
  if (!goodsMade_) {
    *goods_ = Goods();
    goods_->addRows(s_.ListB);
    goods_->putInOrder();
  }
  return *goods_;
}

void AgentExport::ExportAll() {
  QDir().mkpath(s_.OutBox());
  s_.ListCodeKl.clear();
  FlatStoreLocker lock(FlatLockWrite);
  auto stage = [&](int k) {
    if (s_.progress) s_.progress(5 * k);
  };
  stage(1);
  struct Unkeep {
    AgentExport& e;
    ~Unkeep() {
      e.cardsMet_ = e.goodsMade_ = false;
      e.cards_ = {};
      *e.goods_ = Goods();
    }
  } unkeep{*this};
  // The goods walk keeps each card's code, group and stock block: the stock
  // step reads the blocks alone, not the goods file again.
  cards_.clear();
  *goods_ = Goods();
  Goods& g = *goods_;
  // In file mode the list's rows (whole cards) are made on a kept thread
  // by the list's own load, while the steps read this run's walk of the
  // same cards: the codes the list holds from earlier runs keep their rows,
  // the others take the newest card's, as the load gives them. The rows
  // take the stock sums once the totals have them. The database's
  // connection serves one thread: there the list is loaded first.
  std::promise<bool> summed;
  std::future<bool> sums = summed.get_future();
  std::optional<sys::Beside> fill;
  // The fill is told on every way out, before it is waited for.
  struct Tell {
    std::promise<bool>& p;
    bool told = false;
    void operator()(bool v) {
      if (!std::exchange(told, true)) p.set_value(v);
    }
    ~Tell() { (*this)(false); }
  } tell{summed};
  salesForceStorage().RunTwin(
      [&] {
        g.addRows(s_.ListB);
        // The rows' room is taken here: what this thread's heap frees stays for
        // its next run, where a kept thread's heap gives back a whole part of
        // it that comes free.
        const size_t cards = salesForceStorage().SwGoodsCards();
        s_.ListB.reserve(cards > s_.ListB.size() ? cards - s_.ListB.size() : 0);
        cards_.reserve(cards);
        fill.emplace(
            [&] {
              sfa::LoadGoodsList(s_.ListB, s_.SetGr);
              if (sums.get()) g.stockInto(s_.ListB);
            },
            0);
        salesForceStorage().GoodsNewestFirst([&](const Baz& b) {
          const double model = b.model();
          cards_.push_back({model, int32_t(b.s()), b.uk()});
          if (sfa::ListTakes(model, b.s(), s_.SetGr)) g.add(static_cast<qint64>(std::trunc(model)), b.name5View());
        });
      },
      [&] {
        sfa::LoadGoodsList(s_.ListB, s_.SetGr, nullptr, GroupSet(), &cards_);
        g.addRows(s_.ListB);
      });
  g.putInOrder();
  cardsMet_ = goodsMade_ = true;
  stage(2), LoadDolgList();
  stage(3), ExportTotals();
  if (fill) {
    tell(true);
  } else {
    g.stockInto(s_.ListB);
  }
  stage(4), ExportDebts();
  stage(5), ExportSales();
  stage(6), ExportCustomers();
  if (fill) fill->join();
  stage(7);
}

void AgentExport::LoadDolgList() {
  s_.ListDolg.clear();
  const TDateTime limit = fromQDateTime(sys::clock().now().addMonths(-6));
  SalesForceStorage& st = salesForceStorage();
  const KlCondOnce buyerInGroups = KlCondOnce::topGroupInList(s_.SetGrK);  // once a buyer a run
  // The lines of the invoices the debts leave out are not read from the
  // files (the database side still fetches them).
  st.SwSaleInvoices(
      [&](const Naklad_1& z) {
        return z.n() > 0 && z.f1() && z.f2() && !(HeadDate(z) < limit) && buyerInGroups(z.kod());
      },
      [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
        double sum = 0;
        for (const Prihod_2& t : lines) sum += t.kol() * t.czg();
        if (sum > 0) s_.ListDolg.emplace(QString::number(z.n()), AgentDebt{z.n(), z.kod(), HeadDate(z), sum, 0});
      });
  st.Payments([&](const TAccountRec& r) {
    if (r.n() <= 0) return;
    auto it = s_.ListDolg.find(QString::number(r.DNom()));
    if (it != s_.ListDolg.end() && it->second.DocKl == r.KodI()) it->second.MoneySum += r.Sum();
  });
}

void AgentExport::ExportTotals() {
  Goods& g = goods();
  for (Goods::Item& i : g.items) i.ost = 0;
  StockOfCardsMet({s_.Sh}, cardsMet_ ? &cards_ : nullptr, [&](double model, int32_t gr, size_t, double kol) {
    if (model < 1000 || !GroupPasses(s_.SetGr, gr) || !(kol > 0.001)) return;
    if (Goods::Item* r = g.find(static_cast<qint64>(std::trunc(model)))) r->ost += kol;
  });
  // A whole run puts the sums into the list's rows once they are made.
  if (!goodsMade_) g.stockInto(s_.ListB);
  // One moment for all the file's items.
  QByteArray head = "<ITEM DataOst=\"" + valueBytes(moment(sys::clock().now())) + "\" StorKod=\"" +
                    valueBytes(s_.WarehCode) + "\" Art=\"";
  ItemBytes out(QStringLiteral("<INFORMATION Name=\"ОстаткиПродукции\">"));
  for (const Goods::Item& i : g.items)
    if (i.ost > 0) {
      out.put(head);
      out.put(g.article(i));
      out.lit("\" Quant=\"");
      out.quant(i.ost);
      out.lit("\" />\r\n");
    }
  writeBytes(QStringLiteral("Totals_"), out.finish(QStringLiteral("</INFORMATION>")));
}

void AgentExport::ExportDebts() {
  QStringList items;
  const QString now = moment(sys::clock().now());  // one moment for all the file's items
  for (const auto& [key, d] : s_.ListDolg)
    if (d.DolgSum() > 1)
      items << AgentItem({{QStringLiteral("DataDoc"), now},
                          {QStringLiteral("DataPay"), QString()},
                          {QStringLiteral("KontragKod"), QString()},
                          {QStringLiteral("NumBill"), QStringLiteral("0")},
                          {QStringLiteral("QuantDays"), QStringLiteral("0")},
                          {QStringLiteral("Sum"), QStringLiteral("0")}});
  writeFile(QStringLiteral("Debts_"), QStringLiteral("<INFORMATION Name=\"ДебиторскаяЗадолженностьКлиентов\">"),
            QStringLiteral("</INFORMATION>"), items);
}

void AgentExport::ExportSales() {
  // The article of a code: its card's in the list, whose keys are the
  // codes' texts.
  Goods& goods = this->goods();
  // An invoice's lines of one code's text joined, in the order of those
  // texts (the key's date and buyer are the invoice's own).
  struct Line {
    qint64 code;
    char text[24];
    int len;
    double kol, sum;
  };
  std::vector<Line> joined;
  std::unordered_set<int32_t> buyers;
  ItemBytes out(QStringLiteral("<INFORMATION Name=\"Реализации\">"));
  std::string head;
  salesForceStorage().SwSaleInvoices(
      [&](const Naklad_1& z) {
        if (z.n() <= 0 || !z.f1() || !z.f2()) return false;
        const TDateTime d = HeadDate(z);
        return !(d < s_.DatBegin) && d < s_.DatEnd;
      },
      [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
        joined.clear();
        for (const Prihod_2& t : lines) {
          // The lines lie where the file has them: the fields read of a line
          // a few ahead are asked for now.
          prefetchFields(&t, 16, 242, 291);
          if (!GroupPasses(s_.SetGr, t.s())) continue;
          // From 0 as the joined sums start: a line's -0 becomes 0.
          Line l{static_cast<qint64>(std::trunc(t.nn())), {}, 0, 0 + t.kol(), 0 + t.kol() * t.czg()};
          l.len = int(std::to_chars(l.text, l.text + sizeof l.text, l.code).ptr - l.text);
          joined.push_back(l);
        }
        // Stable: a code's lines are added up in the invoice's order. An
        // invoice of a few lines is sorted in place.
        auto before = [](const Line& a, const Line& b) {
          return std::string_view(a.text, size_t(a.len)) < std::string_view(b.text, size_t(b.len));
        };
        if (joined.size() <= 32) {
          for (size_t i = 1; i < joined.size(); ++i)
            for (size_t k = i; k > 0 && before(joined[k], joined[k - 1]); --k) std::swap(joined[k], joined[k - 1]);
        } else {
          std::stable_sort(joined.begin(), joined.end(), before);
        }
        size_t kept = 0;
        for (size_t i = 0; i < joined.size(); ++i) {
          if (kept > 0 && joined[kept - 1].code == joined[i].code) {
            joined[kept - 1].kol += joined[i].kol;
            joined[kept - 1].sum += joined[i].sum;
          } else {
            joined[kept++] = joined[i];
          }
        }
        joined.resize(kept);
        if (!joined.empty()) {
          char kod[16];
          const size_t kn = size_t(std::to_chars(kod, kod + sizeof kod, z.kod()).ptr - kod);
          head.assign("<ITEM DataSale=\"");
          const QByteArray day = dayBytes(HeadDate(z));
          head.append(day.constData(), size_t(day.size()));
          head.append(" 00:00:00\" KontragKod=\"VRN-").append(kod, kn);
          head.append("\" TradeKod=\"VRN-").append(kod, kn).append("-TT\" Art=\"");
          for (const Line& l : joined) {
            out.put(head.data(), qsizetype(head.size()));
            if (const Goods::Item* r = goods.find(l.code)) out.put(goods.article(*r));
            out.lit("\" Quant=\"");
            out.quant(l.kol);
            out.lit("\" Sum=\"");
            out.money(l.sum);
            out.lit("\" />\r\n");
          }
        }
        if (buyers.insert(z.kod()).second) s_.ListCodeKl.insert(QString::number(z.kod()));
      });
  writeBytes(QStringLiteral("Sales_"), out.finish(QStringLiteral("</INFORMATION>")));
}

void AgentExport::ExportCustomers() {
  QStringList items;
  salesForceStorage().Clients([&](const SfaClient& c) {
    const bool ticked = TestTopGrupInList(c.Kod, s_.SetGrK) && !c.Name.trimmed().isEmpty();
    if (!ticked && !s_.ListCodeKl.count(QString::number(c.Kod))) return;
    const QString name = CleanStrExport(c.Name) + QLatin1Char(' ') + CleanStrExport(c.Adress);
    for (int outlet = 0; outlet < 2; ++outlet)
      items << AgentItem({{QStringLiteral("ParentGUID"), outlet ? vrn(c.Kod) : QString()},
                          {QStringLiteral("GUID"), outlet ? vrn(c.Kod) + QStringLiteral("-TT") : vrn(c.Kod)},
                          {QStringLiteral("INN"), c.Inn},
                          {QStringLiteral("KPP"), QString()},
                          {QStringLiteral("Name"), name},
                          {QStringLiteral("City"), QStringLiteral("Воронеж")},
                          {QStringLiteral("AgentKod"), QStringLiteral("0")},
                          {QStringLiteral("AgentName"), QStringLiteral("-")},
                          {QStringLiteral("TypeTP"), QStringLiteral("1")},
                          {QStringLiteral("PayMeth"), QStringLiteral("1")},
                          {QStringLiteral("PriceType"), QStringLiteral("1")},
                          {QStringLiteral("Comment"), QString()}});
  });
  writeFile(QStringLiteral("Customers_"), QStringLiteral("<CATALOG Name=\"Клиенты\">"), QStringLiteral("</CATALOG>"),
            items);
}

// ---- the orders ----

void AgentImport::ProcessIncoming() {
  s_.Log(QStringLiteral("Обработка запущена."));
  {
    FlatStoreLocker lock(FlatLockRead);
    sfa::LoadGoodsList(s_.ListB, s_.SetGr);
  }
  s_.ListDecodeT.clear();
  for (const auto& [code, r] : s_.ListB) {
    const QString art = r.BzRec.name5().trimmed();
    if (!art.isEmpty() && !s_.ListDecodeT.count(art)) s_.ListDecodeT.emplace(art, code);
  }
  QDir().mkpath(s_.APDir());
  const QDir in(s_.InBox());
  if (!in.exists()) return;
  QStringList files;
  for (const QString& n : in.entryList(QDir::Files, QDir::Name))
    if (MatchNameMask(QStringLiteral("order*.xml"), n)) files << n;
  for (int i = 0; i < files.size(); ++i) {
    s_.Log(QString());
    s_.Log(QStringLiteral("***  Обработка заказов ") + QString::number(i + 1) + QLatin1Char('/') +
           QString::number(files.size()) + QLatin1Char(' ') + files[i]);
    s_.Log(QString());
    OrderFileToPackages(in.filePath(files[i]));
  }
  s_.Log(QString());
  s_.Log(QStringLiteral("Обработка завершена."));
  DelOldFilesInFolder(s_.InBox(), 5);
}

void AgentImport::OrderFileToPackages(const QString& path) {
  pugi::xml_document doc;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, 0);
  const QByteArray raw = f.readAll();
  f.close();
  if (!doc.load_buffer(raw.constData(), size_t(raw.size()), pugi::parse_default, pugi::encoding_utf8)) {
    s_.Log(QStringLiteral("  *   Файл не читается как XML: ") + QFileInfo(path).fileName());
  } else if (pugi::xml_node root = doc.document_element()) {
    const QDateTime now = sys::clock().now();
    const TDateTime nowT = fromQDateTime(now);
    children(root, "ELEMENTS", [&](const pugi::xml_node& elements) {
      children(elements, "ITEM", [&](const pugi::xml_node& item) {
        const QString client = AgentClientCode(attr(item, "KontragKod"));
        const QString num = attr(item, "NumDoc");
        s_.Log(QStringLiteral("Клиент ") + client + QStringLiteral(" Заказ ") + num);
        if (!IsPlainNamePart(client) || !IsPlainNamePart(num)) {
          s_.Log(QStringLiteral("  *   Недопустимое имя пакета, заказ пропущен"));
          return;
        }
        OrderPackage pkg;
        children(item, "TABLE", [&](const pugi::xml_node& table) {
          children(table, "ROW", [&](const pugi::xml_node& row) {
            const QString kol = attr(row, "Kolvo").replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double price = attr(row, "Price").replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
            auto it = s_.ListDecodeT.find(attr(row, "NomKod").trimmed());
            const QString code = it == s_.ListDecodeT.end() ? QStringLiteral("0") : it->second;
            pkg.AddLine(PackageGoodsName(s_.ListB, code), Num(ok ? price : 0, 2), kol, code, QStringLiteral("0"));
          });
        });
        pkg.SetInfo({ProgDate(datePart(nowT) + 1), attr(item, "Comment"), QStringLiteral("0"), client,
                     ProgDateTime(nowT), QString::number((s_.Org01 > 100 ? s_.Org01 : 101) - 100), QStringLiteral("0"),
                     QStringLiteral("1"), AgentSchedule(attr(item, "PayShedule")), num, QStringLiteral("0"),
                     QString::number(s_.Sh)});
        pkg.Write(s_.APDir() + QLatin1Char('/') + client + QLatin1Char('_') + num + QStringLiteral(".zz"));
      });
    });
  }
  const QString old = path + QLatin1Char('.') + stamp(sys::clock().now()) + QStringLiteral(".old");
  QFile::remove(old);
  if (!QFile::rename(path, old)) throw fs::IoError(QStringLiteral("Ошибка переименования файла"), path, 0);
}

// ---- settings files ----

std::map<QString, AgentMerch> AgentMerchList(const QString& table) {
  std::map<QString, AgentMerch> out;
  for (QString line : table.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    const QStringList p = (line + QLatin1Char(';')).split(QLatin1Char(';'));
    bool okG = false, okS = false;
    const int gr = p.value(1).trimmed().toInt(&okG);
    const int sh = p.value(2).trimmed().toInt(&okS);
    if ((okG ? gr : -1) > 100 && (okS ? sh : -1) >= 0) out.emplace(p.value(0).trimmed(), AgentMerch{gr, sh});
  }
  return out;
}

QString LoadAgentConf() {
  QFile f(globals().DirCommon + QStringLiteral("/AgPConf.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return cp::fromCp1251(f.readAll());
}

void SaveAgentConf(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  FlatStoreLockerIfFree lock(FlatLockWrite);
  WriteFileReplacing(globals().DirCommon + QStringLiteral("/AgPConf.txt"), cp::toCp1251(t));
}

QStringList PriceListNames() {
  const QString dir = globals().DirBase + QStringLiteral("/PRICE");
  QDir().mkpath(dir);
  QStringList out;
  for (const QString& n : QDir(dir).entryList(QDir::Files, QDir::Name))
    if (n.endsWith(QStringLiteral(".prc"), Qt::CaseInsensitive)) out << n.left(n.size() - 4);
  return out;
}

}  // namespace lmw::sfa
