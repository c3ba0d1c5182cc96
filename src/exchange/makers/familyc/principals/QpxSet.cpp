// The Промвелта request files: request/entities/entity rows whose values are
// `attribute name="key"` children, the keys in each file's table; the
// Ярвенский кондитер twin takes the article for the product code and
// counts its day stock in whole units.
#include "exchange/makers/familyc/principals/QpxSet.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QPair>
#include <cmath>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/XmlSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

// Named apart: the library is built as one unit with its neighbours.
namespace qpx_set {

using F = XmlRowForm;
// Each shape fixes the keys of a row and their order. The value lists passed to AddXmlRow below
// follow that order, so a key added or moved here needs the same change in the matching call.
const XmlRowShape kQ{"entity", F::NamedAttributes, {"userGroupKey", "extId", "eanCode", "name", "shortName", "isActive"}};
const XmlRowShape kS{"entity", F::NamedAttributes,
                     {"distribId", "clientId", "pointId", "dateApplied", "productId", "quantity", "weight", "sumGSV",
                      "sumNSV", "Tax", "rashNum", "invNum", "TTNNum", "locId", "manId", "Product", "dateLoad"}};
const XmlRowShape kI{"entity", F::NamedAttributes,
                     {"distribId", "dateApplied", "productId", "quantity", "mInvNum", "MTTNNum", "locId", "Product",
                      "dateLoad"}};
const XmlRowShape kM{"entity", F::NamedAttributes,
                     {"distribId", "manId", "firstName", "middleName", "lastName", "exTeam", "dateLoad"}};
const XmlRowShape kL{"entity", F::NamedAttributes, {"distribId", "locId", "locName", "dateLoad"}};
const XmlRowShape kR{"entity", F::NamedAttributes,
                     {"distribId", "locId", "dateApplied", "productId", "quantityE", "quantityS", "quantityIn",
                      "quantityO", "weight", "sum", "Product", "dateLoad"}};

// One request file: request/entities, the rows under it.
struct QpxFile {
  // The order of the two members matters: rows is initialised from doc's root, so doc has to be
  // built first.
  ReadableXml doc{QStringLiteral("request")};
  XmlElem rows = doc.root().add(QStringLiteral("entities"));
};

QString dmy(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }
QString r5(const QString& s) { return TrimStrMode(s, 5); }
// Goods codes arrive as doubles. Dropping the fraction gives one text form for cards and documents
// alike, so 1234.0 is "1234" both when it is stored and when it is looked up.
QString codeOf(double code) { return QString::number(static_cast<long long>(std::trunc(code))); }
// Cuts towards zero and does not round: 7.9 gives "7" and -7.9 gives "-7".
QString whole(double x) { return QString::number(static_cast<long long>(std::trunc(x))); }
// A price of zero counts as a hundredth in its sum.
double priced(double p) { return p == 0 ? 0.01 : p; }

// Writes the set in steps that hand results on through shared state: run_.LT and codes_ hold the
// goods listed in Q.xml, run_.LK the buyers met in the sales. Later files are filtered by these,
// so that they refer only to goods and buyers already known.
class QpxSet {
 public:
  QpxSet(MakerRun& run, QpxKind kind) : run_(run), kind_(kind), st_(makerRepStorage()) {
    id_ = run.settings.value("ID").trimmed().left(255);
    dir_ = fs::resolveNoCase(run.ExpDir());
    // Every record carries the day it is written on the clock.
    today_ = sys::clock().now().date().toString(QStringLiteral("dd.MM.yyyy"));
  }

  // The order is binding. Set01SQL fills codes_, without which the sales, receipt and stock rows
  // would all be dropped for want of a product code. Set05SQL fills LK, which Set02SQL needs to
  // pick the clients.
  void Write(bool withStock) {
    Set01SQL();
    Set05SQL();
    Set02SQL();
    Set03();
    Set06();
    if (withStock) Set04SQL();
  }

 private:
  void save(const QpxFile& f, const char* name) {
    const QString path = dir_ + QLatin1Char('/') + QLatin1String(name);
    f.doc.save(path);
    run_.written << path;
  }
  void progress(int pos) {
    if (run_.progress && !run_.FlagAutoRep) run_.progress(pos, 100, 1, 1);
  }
  // The maker's product code of a goods code listed in Q.xml, as kept.
  QString ManufCode(double code) const { return codes_.value(codeOf(code)); }
  // Empty for goods that are not in Q.xml, because the hash returns an empty string for an unknown
  // key. Callers take that as the sign to leave the row out.
  QString productOf(double code) const { return r5(ManufCode(code)); }
  QString makerCodeOf(const Baz& b) const { return kind_.yarven ? b.name5() : b.name51(); }

  void Set01SQL() {
    QpxFile q;
    progress(10);
    st_.Goods([&](const Baz& b) {
      if (!(b.model() > 1) || !GroupPasses(run_.GrSet, b.s())) return;
      const QString mc = makerCodeOf(b);
      // Tested before the code is marked as seen, so a card without a maker's code does not block
      // a later card of the same goods that has one.
      if (mc.trimmed().isEmpty()) return;
      const QString key = codeOf(b.model());
      if (run_.LT.contains(key)) return;  // the first card of a code wins
      run_.LT.add(key, true);
      codes_.insert(key, mc);
      AddXmlRow(q.rows, kQ, {id_, r5(mc), r5(b.name6()), r5(b.name()), r5(b.name()), QStringLiteral("1")});
    });
    save(q, "Q.xml");
  }

  // Sales and receipts both go through productOf, so a line whose goods are missing from Q.xml
  // appears in neither file.
  void Set05SQL() {
    QpxFile s;
    progress(40);
    st_.ForEachSaleHead(run_, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      const QString product = productOf(t.nn());
      if (product.isEmpty()) return;
      const QString n = QString::number(z.n()), kod = QString::number(z.kod());
      // One buyer code serves as both client and point. With a quantity of 10 and a zero price the
      // sum becomes 10 * 0.01 = 0.10, not zero.
      AddXmlRow(s.rows, kS,
                {id_, kod, kod, dmy(T), product, FmtNumPoint(1, 0, t.kol()), FmtNumPoint(1, 2, t.kol() * t.kmp2()),
                 FmtNumPoint(1, 2, t.kol() * priced(t.czg())), FmtNumPoint(1, 2, t.kol() * priced(t.cz())),
                 FmtNumPoint(1, 0, t.pnds()), n, QStringLiteral("Нет"), n, QStringLiteral("0"),
                 QString::number(GrupOfKl(z.kod())), r5(t.name()), today_});
      // Reached only for a line that was written, so a buyer whose lines were all skipped stays
      // out of the client files.
      run_.LK.add(kod, true);
    });
    save(s, "S.xml");
    QpxFile i;
    progress(50);
    st_.ForEachReceiptHead(run_, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
      const QString product = productOf(t.nn());
      if (product.isEmpty()) return;
      // The receipt's note fills both document number columns; a blank one becomes "-".
      const QString note = z.prim().trimmed().isEmpty() ? QStringLiteral("-") : z.prim();
      AddXmlRow(i.rows, kI,
                {id_, dmy(T), product, FmtNumPoint(1, 0, t.kol()), note, note, QStringLiteral("0"), r5(t.name()),
                 today_});
    });
    save(i, "I.xml");
  }

  // Each client adds to both documents in one walk, which is why the two are saved together after
  // it ends.
  void Set02SQL() {
    QpxFile c, p;
    st_.Clients([&](const Pk& k, int) {
      if (run_.LK.contains(QString::number(k.kod()))) AddRequestPartyRows(c.rows, p.rows, k, id_, r5(k.name()), today_);
    });
    save(c, "C.xml");
    save(p, "P.xml");
  }

  // The client groups stand for the sales representatives.
  void Set03() {
    QpxFile m;
    const QString none = QStringLiteral("(нет)"), dash = QStringLiteral("-"), zero = QStringLiteral("0");
    // This row with manId 0 does not depend on the groups, so M.xml has a row even when no group
    // has a usable name.
    AddXmlRow(m.rows, kM, {id_, zero, none, none, none, zero, today_});
    for (int code = 101; code <= 450; ++code) {
      const QString name = NameKl(code, false).trimmed();
      if (name.isEmpty() || name == QStringLiteral("Все")) continue;
      AddXmlRow(m.rows, kM, {id_, QString::number(code), name, dash, dash, zero, today_});
    }
    save(m, "M.xml");
  }

  // The single location "0" is the one that the sales, receipt and stock rows give as their locId.
  void Set06() {
    QpxFile l;
    AddXmlRow(l.rows, kL, {id_, QStringLiteral("0"), QStringLiteral("склад"), today_});
    save(l, "L.xml");
  }

  // Works in three passes: collect the day rows, merge those that share a day and product code,
  // then filter and write. Several goods codes can carry one maker's code, so figures are final
  // only after the merge.
  void Set04SQL() {
    QpxFile r;
    progress(20);
    StockDaysOptions o = RunStockOptions(run_, st_);
    o.FlagS = false;  // no account is left out of the opening balances
    o.keepZeroRows = true;  // merged first, then the empty rows skipped
    o.wholeUnits = kind_.yarven;
    std::vector<QpxDayRow> rows;
    ForEachRunStockDay(run_, st_, o, [&](const TRecMarvik& m) {
      QpxDayRow d;
      d.Dat = m.Dat;
      d.Name5 = productOf(m.Code);
      d.Kol = m.Kol;
      d.Sum = m.Sum;
      d.KolPlus = m.KolPlus;
      d.SumPlus = m.SumPlus;
      d.KolMinus = m.KolMinus;
      d.SumMinus = m.SumMinus;
      d.Mip2 = m.Mip2;
      rows.push_back(std::move(d));
    });
    MergeByProductCode(rows);
    for (QpxDayRow& d : rows) {
      if (d.gone || d.Name5.isEmpty()) continue;
      // All three quantities must be near zero for a row to be dropped. A day that ends at zero
      // but had movements is still reported.
      if (std::fabs(d.Kol) <= 0.001 && std::fabs(d.KolPlus) <= 0.001 && std::fabs(d.KolMinus) <= 0.001) continue;
      // Has to come before the opening balance, which is worked back from both movement figures.
      MoveNegativeMovements(d.KolPlus, d.KolMinus);
      const double kolE = std::trunc(d.Kol);
      // Opening is closing minus received plus issued. With 12.2 left, 5.8 in and 2 out, the
      // yarven twin cuts each figure first, 12 - 5 + 2 = 9, while the other cuts only the result,
      // 8.4 to 8.
      const QString open = kind_.yarven
                               ? whole(kolE - std::trunc(d.KolPlus) + std::trunc(d.KolMinus))
                               : whole(d.Kol - d.KolPlus + d.KolMinus);
      // Mip2 is not summed in the merge, so the first row's value weighs the whole merged
      // quantity.
      const double weight = (kind_.yarven ? kolE : d.Kol) * d.Mip2;
      // The row is dated one day before Dat. The sum is written as "0.00" when the whole part of
      // the closing quantity is zero, so 0.4 left shows no value.
      AddXmlRow(r.rows, kR,
                {id_, QStringLiteral("0"), dmy(d.Dat - 1), d.Name5, whole(d.Kol), open, whole(d.KolPlus),
                 whole(d.KolMinus), FmtNumPoint(1, 0, weight),
                 kolE == 0 ? QStringLiteral("0.00") : FmtNumPoint(1, 2, d.Sum), QStringLiteral("-"), today_});
    }
    save(r, "R.xml");
  }

  MakerRun& run_;
  QpxKind kind_;
  MakerRepStorage& st_;
  QString id_, dir_, today_;
  QHash<QString, QString> codes_;  // the maker's code of each goods code in LT
};

}  // namespace qpx_set

// Collects row indexes by rounded day and product code. Nothing is erased, so the indexes stay
// valid, and the hash's arbitrary order does no harm because no row belongs to two groups.
void MergeByProductCode(std::vector<QpxDayRow>& rows) {
  QHash<QPair<qint64, QString>, std::vector<size_t>> groups;
  for (size_t i = 0; i < rows.size(); ++i)
    groups[{static_cast<qint64>(std::llround(rows[i].Dat)), rows[i].Name5}].push_back(i);
  for (const std::vector<size_t>& g : groups) {
    if (g.size() < 2) continue;
    QpxDayRow& first = rows[g.front()];
    // Stops at 1 because index 0 is the receiving row; the unsigned counter therefore never passes
    // below zero. Quantities 5, 2 and 1 are added as 5 + 1 + 2 = 8.
    for (size_t j = g.size() - 1; j >= 1; --j) {
      QpxDayRow& k = rows[g[j]];
      first.Kol += k.Kol;
      first.Sum += k.Sum;
      first.KolPlus += k.KolPlus;
      first.SumPlus += k.SumPlus;
      first.KolMinus += k.KolMinus;
      first.SumMinus += k.SumMinus;
      first.SumPlusR += k.SumPlusR;
      first.SumMinusR += k.SumMinusR;
      // The row keeps its own figures and its place in the list, so readers must test this flag or
      // they count it twice.
      k.gone = true;
    }
  }
}

// The period is settled first, since the print text shows its bounds and length. That text is set
// outside the twin call and so does not depend on which storage branch runs.
void WriteQpxSet(MakerRun& run, QpxKind kind) {
  SetDayCountPeriod(run);
  const TFormatSettings fs = DefaultFormatSettings();
  const QString dir = run.ExpDir();
  run.ownPrint = {FormatDateTimeSettings(fs.ShortDateFormat, run.datb, fs) + QLatin1Char(' ') +
                      FormatDateTimeSettings(fs.ShortDateFormat, run.date, fs) + QLatin1Char(' ') +
                      QString::number(static_cast<long long>(std::llround(run.date - run.datb))),
                  QString(), QString(64, QLatin1Char('=')), QStringLiteral("Отчеты записаны в папку ") + dir,
                  QString(64, QLatin1Char('=')), QString()};
  // The database only: in file mode the folder is left as it was.
  makerRepStorage().RunTwin(
      [] {}, [&] { qpx_set::QpxSet(run, kind).Write(run.settings.value("NotOst") != QStringLiteral("1")); });
}

}  // namespace lmw::maker
