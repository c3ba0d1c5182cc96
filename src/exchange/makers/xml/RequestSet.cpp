// The request file set of Corvash and CZU: eight files of
// request/entities/attributes/entity rows whose values are
// `attribute name="key"` children, the keys in each file's table.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <optional>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/XmlSets.h"
#include "platform/fs/Path.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "shell/ParamRec.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// Named apart: the library is built as one unit with its neighbours.
namespace request_set {

using F = XmlRowForm;
// As in the other tables here, the order of the keys is the order of the values at the AddXmlRow
// call that uses the table.
const XmlRowShape kQ{"entity", F::NamedAttributes, {"userGroupKey", "extId", "name", "shortName", "isActive"}};
const XmlRowShape kC{"entity", F::NamedAttributes,
                     {"distribId", "clientId", "clientName", "clientINN", "clientAddr", "dateLoad"}};
const XmlRowShape kP{"entity", F::NamedAttributes,
                     {"distribId", "clientId", "pointId", "pointName", "pointAddr", "pointType", "typeName",
                      "placeType", "shopBoard", "legalAddr", "empName", "isActive", "dateLoad"}};
const XmlRowShape kM{"entity", F::NamedAttributes,
                     {"distribId", "manId", "firstName", "middleName", "lastName", "exTeam", "dateBegin", "dateLoad"}};
const XmlRowShape kL{"entity", F::NamedAttributes, {"distribId", "locId", "locName", "dateLoad"}};
const XmlRowShape kS{"entity", F::NamedAttributes,
                     {"distribId", "clientId", "pointId", "dateApplied", "productId", "quantity", "weight", "sumGSV",
                      "sumNSV", "Tax", "rashNum", "invNum", "TTNNum", "locId", "Product", "dateLoad"}};
const XmlRowShape kI{"entity", F::NamedAttributes,
                     {"distribId", "dateApplied", "productId", "quantity", "mInvNum", "MTTNNum", "locId", "Product",
                      "dateLoad"}};
// Corvash wants the closing quantity first and CZU wants it last of the four; Set04 passes its
// values in the matching order for each.
const XmlRowShape kRCorvash{"entity", F::NamedAttributes,
                            {"distribId", "locId", "dateApplied", "productId", "quantityE", "quantityS", "quantityIn",
                             "quantityO", "weight", "sum", "Product", "dateLoad"}};
const XmlRowShape kRCzu{"entity", F::NamedAttributes,
                        {"distribId", "locId", "dateApplied", "productId", "quantityS", "quantityIn", "quantityO",
                         "quantityE", "weight", "sum", "Product", "dateLoad"}};

// One request file: request/entities/attributes, the rows under it.
struct RequestFile {
  // doc has to stay declared before rows, because members are initialised in that order and rows
  // is made from doc.
  ReadableXml doc{QStringLiteral("request")};
  XmlElem rows = doc.root().add(QStringLiteral("entities")).add(QStringLiteral("attributes"));
};

QString dmy(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }
QString r5(const QString& s) { return TrimStrMode(s, 5); }
bool blank(const QString& s) { return s.trimmed().isEmpty(); }
// Checks the length alone; any length other than 10 or 12 is replaced by twelve zeros.
QString inn(const Pk& k) {
  const QString v = k.inn().trimmed();
  return v.size() == 10 || v.size() == 12 ? v : QStringLiteral("000000000000");
}
// Cuts toward zero, so 7.9 gives "7" and -2.7 gives "-2".
QString whole(double x) { return QString::number(static_cast<long long>(std::trunc(x))); }

// Writes the files one after another, passing data forward in shared state: the goods pass fills
// name5_ and run.LT, the sales pass reads name5_ and fills run.LK, and the clients pass reads
// run.LK.
class RequestSet {
 public:
  RequestSet(MakerRun& run, bool czu) : run_(run), czu_(czu), st_(makerRepStorage()) {
    id_ = run.settings.value("ID").trimmed().left(255);
    dir_ = fs::resolveNoCase(run.ExpDir());
    today_ = sys::clock().now().date().toString(QStringLiteral("dd.MM.yyyy"));
  }

  // The order matters: Set05 and Set04 need the product codes from Set01, and Set02 needs the
  // clients gathered by Set05.
  void Write() {
    Set01();
    Set05();
    Set02();
    Set03();
    Set06();
    Set04();
  }

 private:
  // The path is listed after the save, so a file that could not be written is not reported.
  void save(const RequestFile& f, const char* name) {
    const QString path = dir_ + QLatin1Char('/') + QLatin1String(name);
    f.doc.save(path);
    run_.written << path;
  }
  void progress(int pos, int count, int stage) {
    if (run_.progress && !run_.FlagAutoRep) run_.progress(pos, count, stage, czu_ ? 6 : 5);
  }
  // Builds its key the way Set01 does, by cutting the fraction; a code that Set01 did not meet
  // gives an empty text.
  QString name5(double code) const {
    return name5_.value(QString::number(static_cast<long long>(std::trunc(code))));
  }

  void Set01() {
    RequestFile q;
    progress(10, 100, 1);
    st_.Goods([&](const Baz& b) {
      if (!(b.model() > 1) || !GroupPasses(run_.GrSet, b.s())) return;
      const QString key = QString::number(static_cast<long long>(std::trunc(b.model())));
      // A product met again adds no row to Q.xml. Its code may still be completed here, and the
      // sales, receipts and stock files then use the completed one.
      if (run_.LT.contains(key)) {
        QString& held = name5_[key];
        // A later batch completes an empty product code.
        if (held.trimmed().isEmpty() && !b.name5().trimmed().isEmpty()) held = b.name5().trimmed().left(30);
        return;
      }
      run_.LT.add(key, true);
      name5_.insert(key, b.name5());
      AddXmlRow(q.rows, kQ, {id_, r5(b.name5()), r5(b.name()), r5(b.name()), QStringLiteral("1")});
    });
    save(q, "Q.xml");
  }

  void Set05() {
    RequestFile s;
    progress(40, 100, 2);
    st_.ForEachSaleHead(run_, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      // The group filter and the dropping of quantities within 0.001 of zero apply to CZU; Corvash
      // gets every line the walk yields.
      if (czu_ && (!GroupPasses(run_.GrSet, t.s()) || std::fabs(t.kol()) <= 0.001)) return;
      // The two formats take the two prices the other way round: what fills sumGSV for one fills
      // sumNSV for the other.
      const double gsv = czu_ ? t.czg() : t.cz(), nsv = czu_ ? t.cz() : t.czg();
      const QString n = QString::number(z.n()), kod = QString::number(z.kod());
      // The client stands for its own sales point, so its code is written twice, and the invoice
      // number serves as both rashNum and TTNNum.
      AddXmlRow(s.rows, kS,
                {id_, kod, kod, dmy(T), r5(name5(t.nn())), FmtNumPoint(1, 0, t.kol()),
                 FmtNumPoint(1, 2, t.kol() * t.kmp2()), FmtNumPoint(4, 2, t.kol() * gsv),
                 FmtNumPoint(4, 2, t.kol() * nsv), FmtNumPoint(1, 0, t.pnds()), n, QStringLiteral("Нет"), n,
                 QStringLiteral("0"), r5(t.name()), today_});
      // Set02 picks its clients by this text.
      run_.LK.add(kod, true);
    });
    save(s, "S.xml");
    RequestFile i;
    progress(50, 100, 3);
    // Unlike the sales, receipts add no client to run.LK.
    st_.ForEachReceiptHead(run_, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
      if (czu_ && !GroupPasses(run_.GrSet, t.s())) return;
      QString note = z.prim();
      // CZU gets a dash for an empty note. The note fills both document number fields of the row.
      if (czu_) note = blank(note) ? QStringLiteral("-") : note.trimmed();
      AddXmlRow(i.rows, kI,
                {id_, dmy(T), r5(name5(t.nn())), FmtNumPoint(1, 0, t.kol()), note, note, QStringLiteral("0"),
                 r5(t.name()), today_});
    });
    save(i, "I.xml");
  }

  // One pass over the clients fills two files, so C.xml and P.xml hold the same clients in the
  // same order.
  void Set02() {
    RequestFile c, p;
    const QString none = QStringLiteral("(нет)");
    st_.Clients([&](const Pk& k, int) {
      const QString kod = QString::number(k.kod());
      if (!run_.LK.contains(kod)) return;
      QString name = r5(k.name());
      // Tests the name as stored, before r5 has shaped it.
      if (czu_ && blank(k.name())) name = none;
      AddRequestPartyRows(c.rows, p.rows, k, id_, name, today_);
    });
    save(c, "C.xml");
    save(p, "P.xml");
  }

  // Writes a single row with code 0 and no real names.
  void Set03() {
    RequestFile m;
    const QString none = QStringLiteral("(нет)");
    AddXmlRow(m.rows, kM,
              {id_, QStringLiteral("0"), none, none, none, QStringLiteral("0"), QStringLiteral("01.01.2000"), today_});
    save(m, "M.xml");
  }

  // The one store has code "0", the locId that the sales, receipt and stock rows carry.
  void Set06() {
    RequestFile l;
    AddXmlRow(l.rows, kL, {id_, QStringLiteral("0"), QStringLiteral("склад"), today_});
    save(l, "L.xml");
  }

  // Works back from the closing balance of each day to the opening one, then writes the row in the
  // form of the chosen format.
  void Set04() {
    RequestFile r;
    StockDaysOptions o = RunStockOptions(run_, st_);
    // For CZU both the Mip2 factor and the name are asked from the card; the weight below depends
    // on that factor.
    o.mip2FromCard = czu_;
    o.nameFromCard = czu_;
    ForEachRunStockDay(run_, st_, o, [&](const TRecMarvik& row) {
      double in = row.KolPlus, out = row.KolMinus;
      MoveNegativeMovements(in, out);
      // With a closing balance of 10, 4 received and 6 issued, the day opened with 10 - 4 + 6 =
      // 12.
      const double open = row.Kol - in + out;
      const QString code = name5(row.Code);
      const QString weight = FmtNumPoint(1, 0, row.Kol * row.Mip2);
      if (czu_) {
        auto q = [](double x) { return FmtNumPoint(1, 4, RoundDigits(4, x)); };
        // A balance within 0.0001 of zero gets a zero sum, whatever small remainder row.Sum still
        // holds.
        const QString sum = std::fabs(row.Kol) <= 0.0001 ? QStringLiteral("0.00") : FmtNumPoint(1, 2, row.Sum);
        AddXmlRow(r.rows, kRCzu,
                  {id_, QStringLiteral("0"), dmy(row.Dat - 1), code, q(open), q(in), q(out), q(row.Kol), weight, sum,
                   r5(row.Name), today_});
      } else {
        // Corvash gets whole quantities with the fraction cut off, and the product name left
        // empty.
        AddXmlRow(r.rows, kRCorvash,
                  {id_, QStringLiteral("0"), dmy(row.Dat - 1), code, whole(row.Kol), whole(open), whole(in),
                   whole(out), weight, FmtNumPoint(1, 2, row.Sum), QString(), today_});
      }
    });
    save(r, "R.xml");
  }

  MakerRun& run_;
  bool czu_;
  MakerRepStorage& st_;
  QString id_, dir_, today_;
  QHash<QString, QString> name5_;  // the product code of each code in LT
};

}  // namespace request_set

// Turns a negative receipt into an issue and a negative issue into a receipt, keeping in - out
// unchanged: -3 and 5 become 0 and 8, a difference of -8 both times.
void MoveNegativeMovements(double& in, double& out) {
  if (in < 0) {
    out += std::fabs(in);
    in = 0;
  }
  // Tests out after the step above may have raised it: for -2 and -5, out first becomes -3, then
  // in becomes 3 and out 0.
  if (out < 0) {
    in += std::fabs(out);
    out = 0;
  }
}

// Adds one client as a row in each of the two lists, the same code serving as client and as point.
// The name is written as passed, so the caller decides what an empty one becomes; an empty address
// is replaced here.
void AddRequestPartyRows(XmlElem clients, XmlElem points, const Pk& k, const QString& id, const QString& name,
                         const QString& today) {
  using namespace request_set;
  const QString kod = QString::number(k.kod());
  const QString addr = blank(k.adress()) ? QStringLiteral("(нет)") : k.adress();
  AddXmlRow(clients, kC, {id, kod, name, inn(k), addr, today});
  AddXmlRow(points, kP,
            {id, kod, kod, name, addr, QStringLiteral("ttt0000001"), QStringLiteral("Не определен"),
             QStringLiteral("tttm000000"), QString(), k.kpp().trimmed(), QString(), QStringLiteral("1"), today});
}

using request_set::RequestSet;

// Counts the period back from its end date: with a DayCount of 20 and an end on the 31st it begins
// on the 11th.
void SetDayCountPeriod(MakerRun& run) {
  run.date = ConditionsEndDate();
  bool ok = false;
  run.DayCount = run.settings.value("DayCount").trimmed().toInt(&ok);
  // An empty or non-numeric setting means 20 days; a zero that was really entered is kept.
  if (!ok) run.DayCount = 20;
  run.datb = run.date - run.DayCount;
  run.FlagS = false;
  run.ShS = -2;
}

// The reverse of SetDayCountPeriod: both dates come from the conditions, and the number of days
// follows from them.
void SetConditionsPeriod(MakerRun& run) {
  const TParamRec& p = CurParamRec();
  run.date = ConditionsEndDate();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.DayCount = int(run.date - run.datb);
}

// A key that is not a whole number falls back to client 1001 instead of raising an error.
int ClientOfKey(const QString& key) {
  bool ok = false;
  const int code = key.toInt(&ok);
  return ok ? code : 1001;
}

// Sets the period, writes the files under a lock where one is needed, and for CZU packs them.
// run.row must be set, since it is dereferenced for the lock test.
void WriteRequestSet(MakerRun& run, bool czu) {
  SetDayCountPeriod(run);
  MakerRepStorage& st = makerRepStorage();
  // Corvash reads the database only: in file mode the run writes its print
  // text and leaves the folder as it was.
  bool database = false;
  // RunTwin is used only to learn the mode: the flag is raised by the branch that runs on the
  // database.
  st.RunTwin([] {}, [&] { database = true; });
  if (!czu && !database) return;
  {
    // Optional because not every run needs the lock. The braces end it before the archiver starts,
    // so packing does not hold the store.
    std::optional<FlatStoreLocker> lock;
    if (st.HoldsReadLock(*run.row)) lock.emplace(1);  // released also by an error
    RequestSet(run, czu).Write();
  }
  if (!czu) return;
  // Packed once the archiver has finished; the print text says when it
  // could not.
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString zip = dir + QStringLiteral("/batch.zip");
  QStringList args{QStringLiteral("a"), QStringLiteral("-tzip"), zip};
  // Takes the list from the folder itself, so each .xml file lying there goes into the archive, in
  // name order.
  for (const QFileInfo& fi : QDir(dir).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
    args << fi.absoluteFilePath();
  QString error;
  // A failed archive leaves the XML files in place and adds a note; the run itself still counts as
  // done.
  if (!proc::RunArchiver(args, zip, &error, dir))
    run.notes << QStringLiteral("Архив batch.zip не создан: ") + error;
}

}  // namespace lmw::maker
