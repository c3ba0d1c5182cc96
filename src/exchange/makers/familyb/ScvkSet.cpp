/*
 * Walks the period's sales once and writes them to a semicolon-separated file and, on the database
 * side, also into an XML document. That document further takes five days of stock and the agents
 * and outlets met during the walk. Its sections are created empty at the start and filled as the
 * data becomes known, and it is saved last. On the file side it is saved too, with those sections
 * left empty.
 */
#include "exchange/makers/familyb/ScvkSet.h"

#include <QDate>
#include <QDir>
#include <cmath>
#include <map>
#include <optional>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Journals.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/RecGlass.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// The fields are written without quoting, so a separator or line break inside a text would split
// the row. Each such character becomes one space: "a;b" gives "a b".
QString ScvkField(const QString& s) {
  QString v = s;
  for (QChar& c : v)
    if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return v;
}

namespace scvk_set {
namespace {

QString dmy(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
QString whole(double x) { return FmtNumPoint(1, 0, x); }
// Drops the fraction of a goods number: 1234.56 gives 1234.
int32_t codeOf(double nn) { return static_cast<int32_t>(std::trunc(nn)); }
// Turns a map key back into a number; the fallback serves only a key that does not parse.
int32_t numberOr(const QString& key, int32_t fallback) {
  bool ok = false;
  const int32_t v = key.toInt(&ok);
  return ok ? v : fallback;
}

}  // namespace
}  // namespace scvk_set

void WriteScvkSet(MakerRun& run) {
  using namespace scvk_set;
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  MakerRepStorage& st = makerRepStorage();
  bool sql = false;
  // Runs only to learn the storage side: the empty branch is the file side, the other marks the
  // database.
  st.RunTwin([] {}, [&] { sql = true; });
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString today = sys::clock().now().date().toString(QStringLiteral("yyyy-MM-dd"));
  const bool comma = run.settings.value("Delim") == QLatin1String("1");
  // The decimal comma is for the delimited file alone: with it 12.5 becomes "12,50" at two digits,
  // while prices in the XML keep the point.
  auto num = [&](int d, double x) {
    QString s = FmtNumPoint(1, d, x);
    if (comma) s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
  };

  ReadableXml doc(QStringLiteral("Infodoc"));
  XmlElem root = doc.root();
  root.attr(QStringLiteral("Version"), QStringLiteral("1.5"))
      .attr(QStringLiteral("Type"), QStringLiteral("SALESTOCK"))
      .attr(QStringLiteral("Date"), sys::clock().now().date().toString(QStringLiteral("dd.MM.yyyy")))
      .attr(QStringLiteral("Vendor"), QStringLiteral("SCVK"));
  root.add(QStringLiteral("Partner"))
      .attr(QStringLiteral("Name"), run.settings.value("PartnerName"))
      .attr(QStringLiteral("INN"), run.settings.value("PartnerINN"))
      .attr(QStringLiteral("KPP"), QString())
      .attr(QStringLiteral("Code"), run.settings.value("CodeF").trimmed());
  // Added now to fix the order of the sections: agents and outlets stand before the sales but are
  // known only after them. The handles are filled further down.
  XmlElem agents = root.add(QStringLiteral("Agents"));
  XmlElem retails = root.add(QStringLiteral("Retails"));
  XmlElem sales = root.add(QStringLiteral("Sales"));
  // run.date is the day after the period's last one: for January it is 1 February, and DateTo
  // becomes 31.01.
  sales.attr(QStringLiteral("DateFrom"), dmy(run.datb)).attr(QStringLiteral("DateTo"), dmy(run.date - 1));
  XmlElem stocks = root.add(QStringLiteral("Stocks"));
  stocks.attr(QStringLiteral("DateFrom"), dmy(run.date - 5)).attr(QStringLiteral("DateTo"), dmy(run.date - 1));

  // Used as sets of codes: the flag says nothing, and only the keys are read back.
  TextKeyMap<bool> listKl, listAgent;
  TKlientDir& kl = KlientDir();
  const QByteArray csvName = (QStringLiteral("lm_00_") + today + QStringLiteral(".csv")).toUtf8();
  DelimitedLayout layout;
  // The layout borrows the bytes of csvName, which must therefore outlive it and stay unchanged.
  layout.stem = csvName.constData();
  layout.separator = QLatin1Char(';');
  layout.fixedName = true;
  layout.noHeader = true;
  {
    DelimitedFile csv(dir, layout, QString(), run.datb, run.date);
    std::optional<FlatStoreLocker> lock;
    // Taken only when the storage asks for it, and held through the walk and the closing of the
    // file until this block ends, before the stock is read.
    if (st.HoldsReadLock(*run.row)) lock.emplace(1);
    if (run.progress) run.progress(0, 1, 1, 2);
    st.ForEachSaleHeadLine(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      if (!GroupPasses(run.GrSet, t.s())) return;
      const int32_t kod = z.kod();
      const int32_t gr = kl.GrupKl(kod);
      const QString code = QString::number(codeOf(t.nn()));
      // There is no header row, so a column is known by its position alone and none may be added
      // or moved lightly. The amount is quantity times price, and a return keeps its minus sign
      // here.
      csv.row({toQDate(T).toString(QStringLiteral("yyyy-MM-dd")), QString::number(gr), ScvkField(NameKl(gr, false)),
               QString::number(kod), ScvkField(NameKl(kod, false)), QString::number(kod), ScvkField(kl.AdresKS(kod)),
               code, ScvkField(TrimStrMode(t.name(), 5)), num(2, t.kol() * t.czg()), whole(t.kol()),
               num(3, t.kol() * t.kmp2()), QStringLiteral("0"), QStringLiteral("склад")});
      // From here on the line goes into the XML, which takes sales from the database side only.
      if (!sql) return;
      // The sign moves into Return: a quantity of -3 gives QTY 3 with Return "1", a quantity of 3
      // gives QTY 3 with Return empty.
      sales.add(QStringLiteral("Sale"))
          .attr(QStringLiteral("LocalCode"), code)
          .attr(QStringLiteral("Code"), QString())
          .attr(QStringLiteral("Art"), t.name5())
          .attr(QStringLiteral("Barcode"), t.name6())
          .attr(QStringLiteral("QTY"), whole(std::fabs(t.kol())))
          .attr(QStringLiteral("Date"), dmy(T))
          .attr(QStringLiteral("RetailId"), QString::number(kod))
          .attr(QStringLiteral("AgentId"), QString::number(gr))
          .attr(QStringLiteral("Return"), t.kol() < 0 ? QStringLiteral("1") : QString())
          .attr(QStringLiteral("Price"), FmtNumPoint(1, 2, t.czg()));
      listKl.add(QString::number(kod), true);
      listAgent.add(QString::number(gr), true);
    });
    csv.close();
  }
  run.written << QDir(dir).absoluteFilePath(QString::fromUtf8(csvName));
  if (sql) {
    for (int i = 0; i < 5; ++i) {
      if (run.progress) run.progress(50 + i, 100, 1, 1);
      // The stock asked for at D is written under the day before. With run.date 1 February the
      // days run from 31.01 back to 27.01, the span named in the section's heading.
      const TDateTime D = run.date - i;
      std::map<QString, TRecOst> L;
      DataModJournals().SelectTovOst(D, L);
      // Puts the day's goods into the text map's order. It holds pointers into L, so L must not
      // change while they are used; both are made anew for each day.
      TextKeyMap<const TRecOst*> ordered;
      for (const auto& [key, r] : L) ordered.add(key, &r);
      for (const auto& [key, r] : ordered) {
        // Zero stock is left out only when groups are chosen; without a choice every goods item is
        // written. The small bound treats a rounding remainder as zero.
        if (run.GrSet.any() && (std::fabs(r->Kol) < 1e-12 || !GroupPasses(run.GrSet, r->Gr))) continue;
        stocks.add(QStringLiteral("Stock"))
            .attr(QStringLiteral("LocalCode"), QString::number(r->NN))
            .attr(QStringLiteral("Code"), QString())
            .attr(QStringLiteral("Art"), r->Name5)
            .attr(QStringLiteral("Barcode"), r->Name6)
            .attr(QStringLiteral("Name"), TrimStrMode(r->Name, 5))
            .attr(QStringLiteral("QTY"), whole(r->Kol))
            .attr(QStringLiteral("Date"), dmy(D - 1));
      }
    }
  }
  // Done after the walk, which collects the codes; on the file side both lists are empty and
  // nothing is added.
  for (const auto& [key, unused] : listAgent)
    agents.add(QStringLiteral("Agent"))
        .attr(QStringLiteral("Id"), key)
        .attr(QStringLiteral("Name"), NameKl(numberOr(key, 101), false))
        .attr(QStringLiteral("Phone"), QString())
        .attr(QStringLiteral("Email"), QString());
  for (const auto& [key, unused] : listKl) {
    const Pk k = kl.AttrKS(numberOr(key, 1001));
    retails.add(QStringLiteral("Retail"))
        .attr(QStringLiteral("Id"), key)
        .attr(QStringLiteral("INN"), k.inn())
        .attr(QStringLiteral("KPP"), k.kpp())
        .attr(QStringLiteral("Name"), k.name())
        .attr(QStringLiteral("City"), QString())
        .attr(QStringLiteral("Address"), k.adress())
        .attr(QStringLiteral("AgentId"), QString())
        .attr(QStringLiteral("Channel"), QString())
        .attr(QStringLiteral("Format"), QString());
  }
  // Named by today's date, not by the period, so a second run on the same day uses the same name.
  const QString xml = QDir(dir).absoluteFilePath(today + QStringLiteral(".xml"));
  doc.save(xml);
  run.written << xml;
}

}  // namespace lmw::maker
