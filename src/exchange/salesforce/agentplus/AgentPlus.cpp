#include "exchange/salesforce/agentplus/AgentPlus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>
#include <pugixml.hpp>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"
#include "store/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

namespace {

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmss")); }
QString moment(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }
QString quant(double x) { return FmtKolType(1, globals().DigitsKol, QStringLiteral("f"), x).trimmed(); }
QString money(double x) { return FmtNumPoint(1, globals().DigCen, x).trimmed(); }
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
  QByteArray out;
  auto line = [&](const QString& s) { out += s.toUtf8() + "\r\n"; };
  line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  line(root);
  line(QStringLiteral("<ELEMENTS>"));
  for (const QString& i : items) line(i);
  line(QStringLiteral("</ELEMENTS>"));
  line(rootEnd);
  WriteFileReplacing(s_.OutBox() + QLatin1Char('/') + prefix + stamp(sys::clock().now()) + QStringLiteral(".xml"), out);
}

void AgentExport::ExportAll() {
  QDir().mkpath(s_.OutBox());
  s_.ListCodeKl.clear();
  FlatStoreLocker lock(FlatLockWrite);
  auto stage = [&](int k) {
    if (s_.progress) s_.progress(5 * k);
  };
  stage(1), LoadGoodsList();
  stage(2), LoadDolgList();
  stage(3), ExportTotals();
  stage(4), ExportDebts();
  stage(5), ExportSales();
  stage(6), ExportCustomers();
  stage(7);
}

void AgentExport::LoadGoodsList() { sfa::LoadGoodsList(s_.ListB, s_.SetGr); }

void AgentExport::LoadDolgList() {
  s_.ListDolg.clear();
  const TDateTime limit = fromQDateTime(sys::clock().now().addMonths(-6));
  SalesForceStorage& st = salesForceStorage();
  st.SaleInvoices([&](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
    if (z.n() <= 0 || !z.f1() || !z.f2()) return;
    const TDateTime d = HeadDate(z);
    if (d < limit || !TestTopGrupInList(z.kod(), s_.SetGrK)) return;
    double sum = 0;
    for (const Prihod_2& t : lines) sum += t.kol() * t.czg();
    if (sum > 0) s_.ListDolg.emplace(QString::number(z.n()), AgentDebt{z.n(), z.kod(), d, sum, 0});
  });
  st.Payments([&](const TAccountRec& r) {
    if (r.n() <= 0) return;
    auto it = s_.ListDolg.find(QString::number(r.DNom()));
    if (it != s_.ListDolg.end() && it->second.DocKl == r.KodI()) it->second.MoneySum += r.Sum();
  });
}

void AgentExport::ExportTotals() {
  for (auto& [code, r] : s_.ListB) r.OstCount = 0;
  const auto index = IndexByCode(s_.ListB);
  salesForceStorage().StockOn({s_.Sh}, [&](const Baz& b, size_t, double kol) {
    if (b.model() < 1000 || !GroupPasses(s_.SetGr, b.s()) || !(kol > 0.001)) return;
    auto it = index.find(static_cast<qint64>(std::trunc(b.model())));
    if (it != index.end()) it->second->OstCount += kol;
  });
  QStringList items;
  for (const auto& [code, r] : s_.ListB)
    if (r.OstCount > 0)
      items << AgentItem({{QStringLiteral("DataOst"), moment(sys::clock().now())},
                          {QStringLiteral("StorKod"), s_.WarehCode},
                          {QStringLiteral("Art"), r.BzRec.name5()},
                          {QStringLiteral("Quant"), quant(r.OstCount)}});
  writeFile(QStringLiteral("Totals_"), QStringLiteral("<INFORMATION Name=\"ОстаткиПродукции\">"),
            QStringLiteral("</INFORMATION>"), items);
}

void AgentExport::ExportDebts() {
  QStringList items;
  for (const auto& [key, d] : s_.ListDolg)
    if (d.DolgSum() > 1)
      items << AgentItem({{QStringLiteral("DataDoc"), moment(sys::clock().now())},
                          {QStringLiteral("DataPay"), QString()},
                          {QStringLiteral("KontragKod"), QString()},
                          {QStringLiteral("NumBill"), QStringLiteral("0")},
                          {QStringLiteral("QuantDays"), QStringLiteral("0")},
                          {QStringLiteral("Sum"), QStringLiteral("0")}});
  writeFile(QStringLiteral("Debts_"), QStringLiteral("<INFORMATION Name=\"ДебиторскаяЗадолженностьКлиентов\">"),
            QStringLiteral("</INFORMATION>"), items);
}

QString AgentExport::ArtOfCode(double code) const {
  auto it = s_.ListB.find(CodeText(code));
  return it == s_.ListB.end() ? QString() : it->second.BzRec.name5();
}

void AgentExport::ExportSales() {
  QStringList items;
  salesForceStorage().SaleInvoices([&](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
    if (z.n() <= 0 || !z.f1() || !z.f2()) return;
    const TDateTime d = HeadDate(z);
    if (d < s_.DatBegin || !(d < s_.DatEnd)) return;
    struct Sum {
      double code = 0, kol = 0, sum = 0;
    };
    std::map<QString, Sum> keyed;
    const QString head = toQDate(d).toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('=') + QString::number(z.kod()) +
                         QLatin1Char('=');
    for (const Prihod_2& t : lines) {
      if (!GroupPasses(s_.SetGr, t.s())) continue;
      Sum& s = keyed[head + CodeText(t.nn())];
      s.code = t.nn();
      s.kol += t.kol();
      s.sum += t.kol() * t.czg();
    }
    for (const auto& [key, s] : keyed)
      items << AgentItem({{QStringLiteral("DataSale"),
                           toQDate(d).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 00:00:00")},
                          {QStringLiteral("KontragKod"), vrn(z.kod())},
                          {QStringLiteral("TradeKod"), vrn(z.kod()) + QStringLiteral("-TT")},
                          {QStringLiteral("Art"), ArtOfCode(s.code)},
                          {QStringLiteral("Quant"), quant(s.kol)},
                          {QStringLiteral("Sum"), money(s.sum)}});
    s_.ListCodeKl.insert(QString::number(z.kod()));
  });
  writeFile(QStringLiteral("Sales_"), QStringLiteral("<INFORMATION Name=\"Реализации\">"),
            QStringLiteral("</INFORMATION>"), items);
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
