#include "exchange/makers/familyb/OrbinarSet.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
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
#include "store/RecordsClient.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::maker {

void MergeRestsByName5(std::vector<TRecMarvik>& rows) {
  // Each row's name by its number among the names met (a code's rows come
  // together, so a name is looked up only where it changes) and its day;
  // the pairs are then found in a table of names by days (the rows are a
  // few weeks of days), one slot per pair.
  const size_t n = rows.size();
  std::vector<uint32_t> nameOf(n);
  std::vector<int64_t> dayOf(n);
  QHash<QString, uint32_t> names;
  int64_t firstDay = 0, lastDay = -1;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || rows[i - 1].Name5 != rows[i].Name5) {
      auto it = names.constFind(rows[i].Name5);
      if (it == names.constEnd()) it = names.insert(rows[i].Name5, uint32_t(names.size()));
      nameOf[i] = *it;
    } else {
      nameOf[i] = nameOf[i - 1];
    }
    dayOf[i] = static_cast<int64_t>(std::llround(rows[i].Dat));
    if (i == 0 || dayOf[i] < firstDay) firstDay = dayOf[i];
    if (i == 0 || dayOf[i] > lastDay) lastDay = dayOf[i];
  }
  // The row that keeps the pair of row i (its number + 1, 0 none yet);
  // rows are merged into it in their order.
  auto merge = [&](auto&& keeperOf) {
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
      size_t& to = keeperOf(i);
      if (to != 0) {
        TRecMarvik& into = rows[to - 1];
        into.Kol += rows[i].Kol;
        into.KolPlus += rows[i].KolPlus;
        into.KolMinus += rows[i].KolMinus;
        continue;
      }
      to = kept + 1;
      if (kept != i) rows[kept] = std::move(rows[i]);
      ++kept;
    }
    rows.resize(kept);
  };
  const uint64_t span = n == 0 ? 0 : uint64_t(lastDay) - uint64_t(firstDay) + 1;
  if (span <= (4 * n + 4096) / std::max<size_t>(size_t(names.size()), 1)) {
    std::vector<size_t> table(size_t(names.size()) * span, 0);
    merge([&](size_t i) -> size_t& { return table[size_t(nameOf[i]) * span + size_t(dayOf[i] - firstDay)]; });
  } else {  // days spread too far for a table
    QHash<QPair<uint32_t, qint64>, size_t> keys;
    keys.reserve(qsizetype(n));
    merge([&](size_t i) -> size_t& { return keys[qMakePair(nameOf[i], qint64(dayOf[i]))]; });
  }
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
    TDmClients& dc = DataModClients();
    for (int code = 101; code <= 450; ++code) {
      if (!dc.TestExistsKl(3, code)) continue;
      const QString name = dc.SelectKlName(3, code).trimmed();
      a.row(kAgent, {QString::number(code), name.isEmpty() ? QStringLiteral("нет") : name, QStringLiteral("0")});
    }
    a.close();
  }
  stage(5);
  {
    StockDaysOptions o = RunStockOptions(run, st);
    o.DayCount = 45;
    o.keepZeroRows = true;
    StockDays days(run.date, run.GrSet, o);
    st.OpeningBalances(days);
    st.StockDocuments(run, days);
    TextKeyMap<bool> all;
    for (const auto& [code, b] : LT) all.add(QString::number(code), true);
    std::vector<TRecMarvik> rows;
    days.ForEachRow(all, [&](const TRecMarvik& r) {
      const Baz& b = LT.at(r.Code);
      TRecMarvik m = r;
      m.Name5 = b.name5();
      m.Name7 = b.name7();
      m.Mip2 = b.mip2();
      rows.push_back(std::move(m));
    });
    MergeRestsByName5(rows);
    Section s(root, "Rests");
    for (const TRecMarvik& r : rows) {
      if (r.Name5.trimmed().isEmpty() || r.Name7.trimmed().isEmpty()) continue;
      const double q = r.Kol - r.KolPlus + r.KolMinus;
      s.row(kRest, {isoDay(r.Dat - 1), r.Name5.trimmed(), d3(q), r.Name7.trimmed(), d3(q * r.Mip2)});
    }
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
