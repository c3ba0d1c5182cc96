// The Livmor files: stock.xml (the stock of each goods code) and sale.xml
// (the period's invoices with their lines), attribute rows; and the
// catalogue the manufacturer's service answers with.
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/XmlSets.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/net/HttpClient.h"
#include "shell/ParamRec.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

namespace livmor_set {

using F = XmlRowForm;
const XmlRowShape kSku{"sku", F::Attributes, {"id", "name", "weight_type", "quantity"}};
const XmlRowShape kDoc{"doc", F::Attributes, {"id", "date", "tp_id", "tp_name", "tt_id", "tt_address", "tt_org"}};
const XmlRowShape kLine{"sku", F::Attributes, {"id", "name", "weight_type", "quantity", "sum", "action"}};

// The search is case-sensitive and finds "кг" anywhere in the text; other units, and an empty one,
// count as "unit".
QString weightType(const QString& unit) {
  return unit.contains(QStringLiteral("кг")) ? QStringLiteral("kg") : QStringLiteral("unit");
}
QString ymd(TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyy-MM-dd")); }
// Drops the fraction of a goods number, so cards that differ just there share one code in both
// files.
QString codeText(double x) { return QString::number(static_cast<long long>(std::trunc(x))); }

// Lets the stock query be passed straight to the row walk: a null result throws with the
// database's message instead.
fb::Query* livmorQuery(fb::Query* q) {
  if (!q)
    throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModGoods().lastError()).toStdString());
  return q;
}

// Holds values, not references, because the lines are sorted and read after the walk over the
// sales has ended.
struct Line {
  TDateTime T;
  Naklad_1 z;
  Prihod_2 t;
};

}  // namespace livmor_set

// Fills stock.xml first and sale.xml second, and adds each path to run.written after its save, so
// an exception in the sales part leaves the stock file listed.
void WriteLivmorSet(MakerRun& run) {
  using namespace livmor_set;
  SetConditionsPeriod(run);
  const QString dir = fs::resolveNoCase(run.ExpDir());
  // The folder is the report's alone: emptied first; a folder the cleaning
  // refuses (a data folder, the root) stops the run before anything is written.
  if (!ClearFolder(dir))
    throw std::runtime_error(QStringLiteral("Папка %1 не очищена: отчет не построен.").arg(run.ExpDir()).toStdString());
  {
    TextKeyMap<std::pair<Baz, double>> LT;
    if (run.progress) run.progress(10, 100, 1, 5);
    forEachRow(livmorQuery(DataModGoods().SelectBazaFromRepWithCount(-1, {}, true)), nullptr, [&](const fb::Query& q) {
      const Baz b = TDmGoods::FieldsToBaz(q);
      if (b.model() <= 1 || !GroupPasses(run.GrSet, b.s())) return;
      const double kl = TDmGoods::FieldsToBazaKol(q);
      // Further cards of a code add their stock to the first one, whose name and unit are the ones
      // written: 1.5 and 2 give 3.500.
      auto [it, fresh] = LT.add(codeText(b.model()), {b, kl});
      if (!fresh) it->second.second += kl;
    });
    ReadableXml d(QStringLiteral("skus"));
    // There is no filter on the amount here, so a code whose stock sums to zero is written as
    // well.
    for (const auto& [code, v] : LT) {
      QString name = TrimStrMode(v.first.name(), 5);
      if (name.isEmpty()) name = QStringLiteral("товар с кодом ") + code;
      AddXmlRow(d.root(), kSku, {code, name, weightType(v.first.name7()), FmtNumPoint(1, 3, v.second)});
    }
    d.save(dir + QStringLiteral("/stock.xml"));
    run.written << dir + QStringLiteral("/stock.xml");
  }
  {
    if (run.progress) run.progress(35, 100, 2, 5);
    std::vector<Line> lines;
    makerRepStorage().ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      // Lines with zero quantity are dropped before grouping, so an invoice made up of nothing
      // else gets no doc element.
      if (t.kol() != 0) lines.push_back({T, z, t});
    });
    // In the order of the invoices' numbers.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.z.n() < b.z.n(); });
    const bool control = run.settings.value("ControlCen") == QLatin1String("1");
    ReadableXml d(QStringLiteral("documents"));
    // run.date is the day after the period, so one day is taken off: an end of 1 May is written as
    // 30 April.
    d.root().attr(QStringLiteral("date_from"), ymd(run.datb)).attr(QStringLiteral("date_to"), ymd(run.date - 1));
    XmlElem doc;
    int32_t last = 0;
    bool any = false;
    TKlientDir& kl = KlientDir();
    for (const Line& l : lines) {
      // The flag any opens a doc for the very first line even when its invoice number is 0, the
      // starting value of last.
      if (!any || l.z.n() != last) {
        any = true;
        last = l.z.n();
        const int32_t kod = l.z.kod();
        const int32_t m = kl.MCodeKl(kod);
        QString tpId, tpName;
        // A manager code from 1 to 200 names the representative, so 7 gives "ТП-7" and the name
        // from the managers' list. Otherwise the client's group stands in, with its bare number as
        // the id; the prefix keeps the two kinds of id apart.
        if (m >= 1 && m <= 200) {
          tpId = QStringLiteral("ТП-") + QString::number(m);
          tpName = ListEntryName(namedLists().ManagerNames, m).trimmed();
        } else {
          const int32_t g = GrupOfKl(kod);
          tpId = QString::number(g);
          tpName = kl.NameKS(g).trimmed();
        }
        if (tpName.isEmpty()) tpName = QStringLiteral("торговый представитель ") + tpId;
        QString addr = kl.AdresKS(kod).trimmed(), org = kl.NameKS(kod).trimmed();
        if (addr.isEmpty()) addr = QStringLiteral("безадресный покупатель");
        if (org.isEmpty()) org = QStringLiteral("безымянный покупатель");
        // doc stays set between passes, so the following lines of the same invoice go under this
        // element.
        doc = AddXmlRow(d.root(), kDoc, {QString::number(last), ymd(l.T), tpId, tpName, QString::number(kod), addr, org});
      }
      // With the setting at "1" the lower of the two prices counts: 2 units at 12 and 10 give a
      // sum of 20.000, otherwise czg is used.
      const double price = control ? std::min(l.t.czg(), l.t.cen()) : l.t.czg();
      AddXmlRow(doc, kLine,
                {codeText(l.t.nn()), TrimStrMode(l.t.name(), 5), weightType(l.t.name7()), FmtNumPoint(1, 3, l.t.kol()),
                 FmtNumPoint(1, 3, l.t.kol() * price), QString()});
    }
    d.save(dir + QStringLiteral("/sale.xml"));
    run.written << dir + QStringLiteral("/sale.xml");
  }
}

// Returns the lines to show the operator. A failed request is caught and becomes a line of that
// text, while a catalogue that cannot be written throws. The file is touched just for status 200
// with a non-empty body.
QStringList LivmorCatalogue(const MakerSettings& s) {
  QStringList print;
  net::HttpClient http;
  net::Response r;
  try {
    net::Form f;
    f.addText("user", s.value("Code").trimmed());
    r = http.post(s.value("Adres1").trimmed(), f);
  } catch (const std::exception& e) {
    print << QString::fromUtf8(e.what());
  }
  print << QStringLiteral("Ответ сервера ") + QString::number(r.status);
  if (r.status == 200 && !r.body.isEmpty()) {
    // The reply passes the ANSI code page as the service expects.
    const QString text = cp::fromCp1251(cp::toCp1251(QString::fromUtf8(r.body)));
    const QString dir = fs::resolveNoCase(s.value("Dir").trimmed());
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
    // write leaves the earlier catalogue in place.
    QSaveFile out(dir + QStringLiteral("/catalog_in.xml"));
    const QByteArray bytes = ReadableXmlOf(text.toUtf8());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
      throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(out.fileName()).toStdString());
  }
  return print;
}

}  // namespace lmw::maker
