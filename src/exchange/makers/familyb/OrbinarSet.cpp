#include "exchange/makers/familyb/OrbinarSet.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/CellTexts.h"
#include "clients/KlientDir.h"
#include "common/office/SendMail.h"
#include "common/text/TextKeyMap.h"
#include "db/QueryWalk.h"
#include "db/dm/Clients.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/csv/TormedSet.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/familyb/ReportMail.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "model/clients/KlElem.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

RestsByName5::RestsByName5(int64_t firstDay, int64_t span) : firstDay_(firstDay), span_(std::max<int64_t>(span, 0)) {}

namespace {

const TRecMarvik kEmptyRow{};

// Row dates are whole days: those need no rounding call.
int64_t dayOf(double dat) {
  if (dat > -9.0e15 && dat < 9.0e15 && double(int64_t(dat)) == dat) return int64_t(dat);
  return static_cast<int64_t>(std::llround(dat));
}

}  // namespace

void RestsByName5::name(const QString& name5) {
  // A code's rows come together, so a name is looked up only where it
  // changes. The next code's own copy of the same name is kept as the last
  // one: its rows then compare no text.
  bool same = hasLast_ && name5.constData() == lastName_.constData() && name5.size() == lastName_.size();
  if (!same && hasLast_ && name5 == lastName_) {
    ++namesCompared_;
    lastName_ = name5;
    same = true;
  }
  if (same) return;
  auto it = names_.constFind(name5);
  if (it == names_.constEnd()) {
    it = names_.insert(name5, uint32_t(names_.size()));
    table_.resize(table_.size() + size_t(span_), 0);
    if (keepNames_) nameList_.push_back(name5);
  }
  lastName_ = name5;
  lastNumber_ = *it;
  hasLast_ = true;
}

inline size_t& RestsByName5::daySlot(double dat) {
  const int64_t day = dayOf(dat);
  const uint64_t at = uint64_t(day) - uint64_t(firstDay_);
  if (at < uint64_t(span_)) return table_[size_t(lastNumber_) * size_t(span_) + size_t(at)];
  return far_[qMakePair(lastNumber_, qint64(day))];
}

size_t RestsByName5::find(uint32_t name, double dat) const {
  const int64_t day = dayOf(dat);
  const uint64_t at = uint64_t(day) - uint64_t(firstDay_);
  if (at < uint64_t(span_)) return table_[size_t(name) * size_t(span_) + size_t(at)];
  const auto it = far_.constFind(qMakePair(name, qint64(day)));
  return it == far_.constEnd() ? 0 : *it;
}

[[gnu::always_inline]] inline bool RestsByName5::merge(size_t to, double kol, double plus, double minus) {
  if (to == 0) return false;
  const uint32_t k = uint32_t(to - 1);
  TRecMarvik& into = rows_[k];
  if (keepAddends_) {
    if (firstAddend_[k] == kNoAddend) addend(k, into.Kol, into.KolPlus, into.KolMinus);
    addend(k, kol, plus, minus);
  }
  into.Kol += kol;
  into.KolPlus += plus;
  into.KolMinus += minus;
  return true;
}

void RestsByName5::askAhead() const {
  // The kept rows fill fresh memory, and the name's count taken below waits
  // for every store before it: the rows a few ahead are asked for first.
  if (rows_.size() + kAskAhead < rows_.capacity()) {
    const char* ahead = reinterpret_cast<const char*>(rows_.data() + rows_.size() + kAskAhead);
    for (size_t off = 0; off < sizeof(TRecMarvik); off += 64) __builtin_prefetch(ahead + off, 1);
  }
}

TRecMarvik* RestsByName5::kept(size_t& to) {
  to = rows_.size();
  TRecMarvik& k = rows_.back();
  if (keepAddends_) {
    firstAddend_.push_back(kNoAddend);
    lastAddend_.push_back(kNoAddend);
    nameOf_.push_back(lastNumber_);
  }
  return &k;
}

TRecMarvik* RestsByName5::add(const StockDayRow* rows, size_t n, const QString& name5, size_t& kept) {
  name(name5);
  const size_t before = rows_.size();
  for (size_t i = 0; i < n; ++i) {
    const StockDayRow& r = rows[i];
    size_t& to = daySlot(r.dat);
    if (merge(to, r.kol, r.kolPlus, r.kolMinus)) continue;
    askAhead();
    // A copy of an empty row, then its figures: a row made empty in place
    // is cleared whole first, by a string instruction slow to start that
    // every row would wait on.
    TRecMarvik& k = rows_.emplace_back(kEmptyRow);
    k.Code = r.code;
    k.Dat = r.dat;
    k.Kol = r.kol;
    k.Sum = r.sum;
    k.KolPlus = r.kolPlus;
    k.SumPlus = r.sumPlus;
    k.KolMinus = r.kolMinus;
    k.SumMinus = r.sumMinus;
    k.ProcNDS = r.nds;
    k.Mip2 = r.mip2;
    if (r.name) k.Name = *r.name;
    this->kept(to);
  }
  kept = rows_.size() - before;
  // The kept rows' name, set once they are all written (see ShareText).
  TRecMarvik* const first = rows_.data() + before;
  ShareText(lastName_, kept, [first](size_t i) -> QString& { return first[i].Name5; });
  return first;
}

void RestsByName5::addend(uint32_t kept, double kol, double plus, double minus) {
  const uint32_t a = uint32_t(addends_.size());
  addends_.push_back({kNoAddend, kol, plus, minus});
  uint32_t& last = lastAddend_[kept];
  (last == kNoAddend ? firstAddend_[kept] : addends_[last].next) = a;
  last = a;
}

void RestsByName5Parts::begin(const std::vector<size_t>& rows) {
  parts_.clear();
  parts_.reserve(rows.size());
  for (const size_t n : rows) {
    parts_.emplace_back(firstDay_, span_);
    RestsByName5& m = parts_.back().m;
    m.keepNames_ = true;
    m.reserve(n);
    // No pair begins before the first part: its rows' own figures are
    // never followed.
    if (parts_.size() == 1) continue;
    m.keepAddends_ = true;
    m.addends_.reserve(n);
    m.nameOf_.reserve(n);
    m.firstAddend_.reserve(n);
    m.lastAddend_.reserve(n);
  }
}

MergedRests::~MergedRests() { clear(); }

void MergedRests::clear() {
  constexpr size_t kRowsForParts = 16384;
  partsFreed_ = 0;
  if (rows_.size() > 1 && size_ >= kRowsForParts) {
    try {
      // As many threads as there are cores, each taking the next part free.
      const int threads = sys::partsOnCores(int64_t(rows_.size()));
      sys::InPieces(threads, rows_.size(), [this](int, size_t p) { std::vector<TRecMarvik>().swap(rows_[p]); });
      partsFreed_ = int(rows_.size());
    } catch (...) {
      // What is left goes below, on this thread.
    }
  }
  rows_.clear();
  spans_.clear();
  size_ = 0;
}

MergedRests RestsByName5Parts::take() {
  // Each name's parts, in order, with its number there. A part's row whose
  // name an earlier part had may belong to a pair begun there: the first
  // such part with the pair holds its kept row (a later one's was merged
  // into it in turn), and the row's figures are added to that one in the
  // order they came. Parts whose names are all new keep all their rows.
  followed_ = 0;
  lookedUp_ = 0;
  constexpr uint32_t kNew = ~0u;
  // A name's places, chained from its first in the parts' order: one list
  // for every name, not a list each.
  struct Place {
    uint32_t part, name, next;
  };
  size_t names = 0;
  for (const Part& p : parts_) names += p.m.nameList_.size();
  // A name's number in first and last + 1 (0: none yet), taken at its
  // first part and looked up in later ones: one look-up a name and part.
  QHash<QString, uint32_t> seen;
  seen.reserve(qsizetype(names));
  std::vector<Place> places;
  std::vector<uint32_t> first, last;  // each name's first and last place
  places.reserve(names);
  first.reserve(names);
  last.reserve(names);
  MergedRests out;
  out.rows_.resize(parts_.size());
  for (size_t q = 0; q < parts_.size(); ++q) {
    RestsByName5& m = parts_[q].m;
    std::vector<uint32_t> before(m.nameList_.size(), kNew);
    bool shared = false;
    // A name new here takes the number it is given below, in order.
    uint32_t fresh = uint32_t(first.size());
    for (uint32_t n = 0; n < m.nameList_.size(); ++n) {
      uint32_t& number = seen[m.nameList_[n]];
      ++lookedUp_;
      if (number == 0) {
        number = ++fresh;
        continue;
      }
      before[n] = number - 1;
      shared = true;
    }
    // The kept rows that go to an earlier part's, in order, and where.
    std::vector<std::pair<size_t, TRecMarvik*>> into;
    if (shared) {
      for (size_t i = 0; i < m.rows_.size(); ++i) {
        const uint32_t in = before[m.nameOf_[i]];
        if (in == kNew) continue;
        for (uint32_t k = first[in]; k != kNew; k = places[k].next) {
          const size_t at = parts_[places[k].part].m.find(places[k].name, m.rows_[i].Dat);
          if (at != 0) {
            into.emplace_back(i, &out.rows_[places[k].part][at - 1]);
            break;
          }
        }
      }
      for (const auto& [i, t] : into) {
        if (m.firstAddend_[i] == RestsByName5::kNoAddend) {
          // The pair's one row here: its figures are the kept row's.
          const TRecMarvik& own = m.rows_[i];
          ++followed_;
          t->Kol += own.Kol;
          t->KolPlus += own.KolPlus;
          t->KolMinus += own.KolMinus;
          continue;
        }
        for (uint32_t k = m.firstAddend_[i]; k != RestsByName5::kNoAddend; k = m.addends_[k].next) {
          const RestsByName5::Addend& a = m.addends_[k];
          ++followed_;
          t->Kol += a.kol;
          t->KolPlus += a.plus;
          t->KolMinus += a.minus;
        }
      }
    }
    for (uint32_t n = 0; n < m.nameList_.size(); ++n) {
      const uint32_t at = uint32_t(places.size());
      places.push_back({uint32_t(q), n, kNew});
      if (before[n] == kNew) {
        first.push_back(at);
        last.push_back(at);
      } else {
        places[last[before[n]]].next = at;
        last[before[n]] = at;
      }
    }
    out.rows_[q] = std::move(m.rows_);
    const std::vector<TRecMarvik>& kept = out.rows_[q];
    size_t from = 0;
    auto span = [&](size_t to) {
      if (to > from) {
        out.spans_.push_back({kept.data() + from, kept.data() + to});
        out.size_ += to - from;
      }
    };
    for (const auto& [i, t] : into) {
      span(i);
      from = i + 1;
    }
    span(kept.size());
  }
  return out;
}

namespace orbinar_set {
namespace {

QString d3(double x) { return FmtNumPoint(1, 3, x); }
QString d2(double x) { return FmtNumPoint(1, 2, x); }
QString isoDay(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyy-MM-dd")); }
QString orNone(const QString& s) { return s.isEmpty() ? QStringLiteral("(нет)") : s; }
fb::Query* need(fb::Query* q) {
  if (!q) throw std::runtime_error("Ошибка базы данных: каталог товаров не прочитан");
  return q;
}

const XmlRowShape kSale{"Sales_Item", XmlRowForm::Elements,
                        {"LineNumber", "doc_number", "doc_Date", "Goods_id", "quantity", "Unit", "weight", "Cl_id",
                         "SP_id", "TA_id", "amount_bp", "amount_cp"}};
const XmlRowShape kClient{"Clients_Item", XmlRowForm::Elements,
                          {"LineNumber", "Cl_id", "Cl_name", "Cl_uaddr", "Cl_faddr", "cl_inn", "cl_kpp"}};
const XmlRowShape kSpoint{"Spoints_Item", XmlRowForm::Elements,
                          {"LineNumber", "Cl_id", "SP_id", "SP_Name", "SP_faddr", "SaleType"}};
const XmlRowShape kAgent{"Agents_Item", XmlRowForm::Elements, {"LineNumber", "TA_id", "Ta_name", "Ta_type"}};
const XmlRowShape kRest{"Rests_Item", XmlRowForm::Elements,
                        {"LineNumber", "r_date", "Goods_id", "quantity", "Unit", "weight"}};

// A section: "<name>_Lines" with its rows, then "<name>_Summary" with the count.
struct Section {
  XmlElem lines, parent;
  QString name;
  int count = 0;
  Section(XmlElem root, const char* n) : name(QString::fromLatin1(n)) {
    parent = root.add(name);
    lines = parent.add(name + QStringLiteral("_Lines"));
  }
  void row(const XmlRowShape& shape, QStringList values) {
    values.prepend(QString::number(++count));
    AddXmlRow(lines, shape, values);
  }
  void close() { parent.add(name + QStringLiteral("_Summary")).field(QStringLiteral("TotalLines"), QString::number(count)); }
};

}  // namespace
}  // namespace orbinar_set

void WriteOrbinarSet(MakerRun& run) {
  using namespace orbinar_set;
  run.date = ConditionsEndDate();
  run.datb = run.date - 45;
  run.DayCount = 45;
  auto stage = [&](int k) {
    if (run.progress) run.progress(0, 1, k, 5);
  };
  const QString dir = fs::resolveNoCase(run.ExpDir());
  ReadableXml doc(QStringLiteral("OrbinarReport"));
  XmlElem root = doc.root();
  XmlElem head = root.add(QStringLiteral("Document_Header"));
  head.field(QStringLiteral("Distib_id"), run.settings.value("Nom").trimmed());
  head.field(QStringLiteral("Distib_Name"), run.settings.value("Name").trimmed());
  head.field(QStringLiteral("Date_beg"), isoDay(run.datb));
  head.field(QStringLiteral("Date_end"), isoDay(run.date - 1));

  // Every client by code; by INN the first in code order.
  std::map<QString, TKlElem> listKl;
  DataModClients().SelectListKlient(2, listKl);
  TextKeyMap<const Pk*> listInn;
  for (const auto& [key, e] : listKl) listInn.add(e.kl.inn().trimmed(), &e.kl);
  auto innOf = [&](int32_t kod) {
    auto it = listKl.find(QString::number(kod));
    return it == listKl.end() ? QString() : it->second.kl.inn().trimmed();
  };

  // The goods: the first card of each code above 1.
  std::unordered_map<int32_t, Baz> LT;
  stage(1);
  forEachRow(need(DataModGoods().SelectBazaFromRep()), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    const int32_t code = static_cast<int32_t>(std::trunc(b.model()));
    if (b.model() > 1 && GroupPasses(run.GrSet, b.s())) LT.try_emplace(code, b);
  });
  auto goods = [&](int32_t code) -> const Baz* {
    auto it = LT.find(code);
    return it == LT.end() ? nullptr : &it->second;
  };

  // Sales: a row per invoice, goods and day (invoices sharing a number on
  // two days stay apart), of clients with an INN.
  MakerRepStorage& st = makerRepStorage();
  TextKeyMap<TRecMarvikSale> sales;
  TextKeyMap<bool> LK;
  stage(2);
  st.ForEachSaleHeadLine(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    const QString inn = innOf(z.kod());
    if (inn.isEmpty() || !GroupPasses(run.GrSet, t.s())) return;
    const int32_t code = static_cast<int32_t>(std::trunc(t.nn()));
    const QString key = QString::number(z.n()) + QLatin1Char('-') + QString::number(code) + QLatin1Char('-') +
                        toQDate(T).toString(QStringLiteral("yyyyMMdd"));
    TRecMarvikSale* r = sales.value(key);
    if (!r) {
      TRecMarvikSale s;
      s.Code = code;
      s.Dat = T;
      s.DocNom = z.n();
      s.CodeKl = z.kod();
      s.CodeKlSt = inn.left(20);
      r = &sales.add(key, s).first->second;
    }
    r->Kol += t.kol();
    r->Sum1 += t.kol() * t.cz();
    r->Sum2 += t.kol() * t.czg();
    LK.add(inn, true);
  });
  TKlientDir& kl = KlientDir();
  {
    Section s(root, "Sales");
    for (const auto& [key, r] : sales) {
      const Baz* b = goods(r.Code);
      if (!b || b->name5().trimmed().isEmpty() || b->name7().trimmed().isEmpty() || std::fabs(r.Sum1) < 1e-12 ||
          std::fabs(r.Sum2) < 1e-12 || r.CodeKlSt.isEmpty())
        continue;
      s.row(kSale, {QString::number(r.DocNom), isoDay(r.Dat), b->name5().trimmed(), d3(r.Kol), b->name7().trimmed(),
                    d3(r.Kol * b->mip2()), r.CodeKlSt, r.CodeKlSt, QString::number(kl.GrupKl(r.CodeKl)), d2(r.Sum1),
                    d2(r.Sum2)});
    }
    s.close();
  }
  stage(3);
  {
    Section c(root, "Clients");
    Section p(root, "Spoints");
    std::vector<std::pair<QString, const Pk*>> found;
    for (const auto& [inn, unused] : LK) {
      const Pk* const* k = listInn.value(inn);
      if (k && (*k)->kod() > 1000) found.emplace_back(inn, *k);
    }
    for (const auto& [inn, k] : found) {
      const QString name = orNone(k->name().trimmed()), addr = orNone(k->adress().trimmed());
      c.row(kClient, {inn, name, addr, addr, k->inn(), k->kpp()});
    }
    c.close();
    for (const auto& [inn, k] : found)
      p.row(kSpoint, {inn, inn, orNone(k->name().trimmed()), orNone(k->adress().trimmed()), QString()});
    p.close();
  }
  stage(4);
  {
    Section a(root, "Agents");
    a.row(kAgent, {QStringLiteral("0"), QStringLiteral("(нет)"), QStringLiteral("0")});
    // The groups with their names in one statement, not two a code.
    const std::map<int32_t, QString> groups = DataModClients().SelectKlNames(3);
    for (int code = 101; code <= 450; ++code) {
      const auto it = groups.find(code);
      if (it == groups.end()) continue;
      const QString name = it->second.trimmed();
      a.row(kAgent, {QString::number(code), name.isEmpty() ? QStringLiteral("нет") : name, QStringLiteral("0")});
    }
    a.close();
  }
  stage(5);
  {
    StockDaysOptions o = RunStockOptions(run, st);
    o.DayCount = 45;
    o.keepZeroRows = true;
    // The rows take their weights from the cards below: no line's is read.
    o.mip2OfFirstLine = true;
    StockDays days(run.date, run.GrSet, o);
    st.OpeningBalances(days);
    st.StockDocuments(run, days);
    std::vector<int32_t> all;
    all.reserve(LT.size());
    for (const auto& [code, b] : LT) all.push_back(code);
    // A code's rows come together: its card's texts are read once.
    // Merged in the parts the rows are added up in.
    RestsByName5Parts merged(static_cast<int64_t>(days.date()) - o.DayCount + 1, o.DayCount);
    days.ForEachDayRowInParts(
        all, [&](const std::vector<size_t>& rows) { merged.begin(rows); },
        [&](int p, const StockDayRow* r, size_t n) {
          const Baz& card = LT.at(r[0].code);
          size_t kept = 0;
          TRecMarvik* k = merged.part(p).add(r, n, card.name5(), kept);
          if (kept == 0) return;
          const double mip2 = card.mip2();
          for (size_t i = 0; i < kept; ++i) k[i].Mip2 = mip2;
          ShareText(card.name7(), kept, [k](size_t i) -> QString& { return k[i].Name7; });
        });
    const MergedRests rows = merged.take();
    Section s(root, "Rests");
    rows.forEach([&](const TRecMarvik& r) {
      if (r.Name5.trimmed().isEmpty() || r.Name7.trimmed().isEmpty()) return;
      const double q = r.Kol - r.KolPlus + r.KolMinus;
      s.row(kRest, {isoDay(r.Dat - 1), r.Name5.trimmed(), d3(q), r.Name7.trimmed(), d3(q * r.Mip2)});
    });
    s.close();
  }
  const QString path = QDir(dir).absoluteFilePath(QStringLiteral("report.xml"));
  doc.save(path);
  run.written << path;
}

void SendOrbinarMail(MakerRun& run) {
  const QString folder = fs::resolveNoCase(run.ExpDir());
  if (!QFileInfo::exists(QDir(folder).absoluteFilePath(QStringLiteral("report.xml")))) return;
  QString zip;
  try {
    // A fresh archive of this run's document, the archiver awaited.
    zip = ZipReportFiles(folder, QStringLiteral("report.zip"), QStringLiteral("report.xml"), 60000);
  } catch (const std::exception& e) {
    run.sendError = QString::fromUtf8(e.what());
    return;
  }
  const QString to = run.settings.value("SendMail").trimmed();
  if (to.isEmpty()) return;
  MailContent c = TormedMailContent(run.settings.value("Name").trimmed(), run.settings.value("Nom").trimmed(),
                                    sys::clock().now(), run.datb, run.date);
  c.subject = QLatin1Char('#') + run.settings.value("Nom").trimmed() + QLatin1Char('#');
  MailFilesInOrder(run, to, c, {zip});
}

}  // namespace lmw::maker
