/*
 * Writes eleven tab-separated files for one run, in two variants chosen by the run's set.
 * WriteCsvSet sets the period, takes a store lock if the storage wants one, opens all the files
 * and passes them to the gathering steps. The steps share the run's lists: goods fills run.LT,
 * which the sales and receipt writers are given, and outlets are limited to the clients in run.LK.
 * Goods must therefore come first and outlets after the documents.
 */
#include "exchange/makers/csv/CsvSet.h"

#include <QDate>
#include <cmath>
#include <memory>
#include <optional>

#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/engine/StockDays.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

namespace {

QStringList cols(std::initializer_list<const char*> names) {
  QStringList l;
  for (const char* n : names) l << QString::fromLatin1(n);
  return l;
}

// The files in the order they are created.
enum File { Skus, Outlets, Employee, Rests, Sales, GoodsReturns, Stores, Receipts, ReturnToSupplier, Movement, Other };

// The vector is indexed by File, so its size must equal the number of roles, and its order is the
// order of creation. The third value in an initializer is periodRows: files with true get two rows
// with the period's first and last day under the header.
std::vector<DelimitedLayout> layouts(bool vedamor) {
  std::vector<DelimitedLayout> s(11);
  s[Skus] = {"skus", cols({"Outercode", "Name", "Article", "PieceName", "weight", "ProducerCode", "PieceBarcode",
                           "ShowBoxName", "ShowBoxBarcode", "PiecesPerShowBox", "CartonName", "CartonBarcode",
                           "PiecesPerCarton", "VATRate", "Weight"})};
  s[Outlets] = {"outlets", cols({"Outercode", "Name", "Code", "Banner", "Address", "INN", "ProducerCode", "InstopList"})};
  // Goes with the ninth field that writeOutlets appends for Vedamor; the two conditions must
  // change together.
  if (vedamor) s[Outlets].header << QStringLiteral("SalesChannel");
  s[Employee] = {"employee", vedamor ? cols({"Outercode", "Name", "Code"})
                                     : cols({"Outercode", "Name", "Code", "DateAcceptance", "DateDismissal"})};
  s[Rests] = {"rests", cols({"Date", "Quantity_begin", "Quantity_end", "SKU", "Store"}), true};
  s[Sales] = {"sales", cols({"Date", "Outercode", "DocumentNumber", "Store", "SKU", "Quantity", "Amount", "Price",
                             "Outlet", "Employee", "BaseDoc", "Atr_Type_Sale", "HAtr_Brif"}), true};
  s[GoodsReturns] = {"goodsreturns", cols({"Date", "Outercode", "DocumentNumber", "Store", "SKU", "Quantity", "Amount",
                                           "Price", "Outlet", "Employee", "Overdue"}), true};
  s[Stores] = {"stores", cols({"Outercode", "Name", "Code", "CL_Type_Store"})};
  s[Receipts] = {"goodsreceipts", cols({"Date", "Outercode", "Store", "SKU", "Quantity", "Amount", "DocumentNumber",
                                        "WayBillNumber", "WayBillDate"}), true};
  s[ReturnToSupplier] = {"returntosupplier",
                         cols({"Date", "Outercode", "Store", "SKU", "Quantity", "Amount", "DocumentNumber"}), true};
  s[Movement] = {"goodsmovement", cols({"Date", "Outercode", "Store_Receiver", "Store_Sender", "Employee_Receiver",
                                        "Employee_Sender", "SKU", "Quantity", "DocumentNumber"}), true};
  s[Other] = {"otherturnover",
              cols({"Date", "Outercode", "Store", "SKU", "Quantity", "Amount", "DocumentNumber", "RefDocInfo"}), true};
  return s;
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

void writeGoods(MakerRun& run, MakerRepStorage& st, bool vedamor, DelimitedFile& f) {
  // When set, a card with a blank article gets its own code as the article, cut to 30 characters.
  const bool article = vedamor || st.ArticleFromCode();
  st.Goods([&](const Baz& b) {
    if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
    const QString code = QString::number(static_cast<int64_t>(std::trunc(b.model())));
    if (!run.LT.add(code, true).second) return;  // the first card of a code gives its row
    QString name5 = b.name5(), name7 = b.name7();
    if (article && blank(name5)) name5 = code.left(30);
    if (vedamor && blank(name7)) name7 = QStringLiteral("шт.");
    const QString w = FmtNumPoint(1, 3, b.mip2());
    // Fifteen fields to match the header: the code also serves as ProducerCode, the six empty ones
    // are the box and carton columns, and the weight is written twice because the header has both
    // "weight" and "Weight".
    f.row({code, TrimStrMode(b.name(), 5), name5, name7, w, code, b.name6(), {}, {}, {}, {}, {}, {},
           FmtNumPoint(1, 0, b.pnds()), w});
  });
}

QString channelName(int code) {
  // Codes run from 1 to 200 but the array starts at 0, so code 1 reads element 0. Any other code
  // gives an empty name.
  return code >= 1 && code <= 200 ? namedLists().ChanNames[size_t(code - 1)].Name() : QString();
}

void writeOutlets(MakerRun& run, MakerRepStorage& st, bool vedamor, DelimitedFile& f) {
  st.Clients([&](const Pk& p, int bufChannel) {
    const QString kod = QString::number(p.kod());
    // Only clients in run.LK get a row. WriteCsvSet empties that list at the start, so calling
    // this before the document stages would leave just the header.
    if (!run.LK.contains(kod)) return;
    const QString address = blank(p.adress()) ? QStringLiteral("(нет)") : p.adress();
    const QString name = blank(p.name())
                             ? (QStringLiteral("Клиент номер ") + kod + QLatin1Char('-') + run.LocalBaseName).left(100)
                             : p.name();
    QStringList row{kod, name, kod, QString(), address, p.inn(), kod, QStringLiteral("0")};
    if (vedamor) {
      // The client's own channel comes first, then bufChannel, and "(нет)" stays only when neither
      // lies in 1 to 200. A valid code whose name is empty gives an empty field, not "(нет)".
      QString channel = QStringLiteral("(нет)");
      if (p.CodeChan() >= 1 && p.CodeChan() <= 200)
        channel = channelName(p.CodeChan());
      else if (bufChannel >= 1 && bufChannel <= 200)
        channel = channelName(bufChannel);
      row << channel.left(50);
    }
    f.row(row);
  });
}

// Writes client groups for Vedamor and sales representatives otherwise. This goes with
// employeeIsGroup in WriteCsvSet, which is set for the same variant.
void writeEmployees(bool vedamor, DelimitedFile& f) {
  const QChar tab('\t');
  if (vedamor) {
    // The client groups; every line has an empty fourth field.
    f.line(QStringLiteral("0\t(нет)\t0\t"));
    for (int code = 101; code <= 500; ++code) {
      const QString name = NameKl(code, false).trimmed();
      // Group codes without a name are skipped, and so is the group named "Все".
      if (!name.isEmpty() && name != QStringLiteral("Все"))
        f.line(QString::number(code) + tab + name + tab + QString::number(code) + tab);
    }
    return;
  }
  f.row({QStringLiteral("0"), QStringLiteral("ТП не определён"), QStringLiteral("0"), QString(), QString()});
  for (int i = 1; i <= 200; ++i) {
    const TGrupName& e = namedLists().ManagerNames[size_t(i - 1)];
    if (e.inUse()) f.row({QString::number(e.Kod()), e.Name(), QString::number(e.Kod()), QString(), QString()});
  }
}

}  // namespace

void WriteCsvSet(MakerRun& run) {
  MakerRepStorage& st = makerRepStorage();
  auto stage = [&](int k) {
    if (run.progress) run.progress(0, 1, k, 7);
  };
  const bool vedamor = run.row->set == MakerSet::Vedamor;
  std::optional<FlatStoreLocker> lock;
  // The optional lets the lock be taken conditionally and still live to the end of the function; a
  // locker declared inside the if would be released at once.
  if (st.HoldsReadLock(*run.row)) lock.emplace(1);  // released when the run ends, also by an error
  stage(1);

  run.date = ConditionsEndDate();
  run.datb = run.date - 45;
  run.DayCount = 45;
  if (vedamor) {
    const TDateTime floor = fromQDate(QDate(2020, 10, 1));
    // Vedamor periods never start before 1 October 2020. With an end date of 20 October 2020 the
    // start would be 5 September; it becomes 1 October and DayCount becomes 19.
    if (run.datb < floor) {
      run.datb = floor;
      run.DayCount = static_cast<int>(run.date - run.datb);
    }
  }
  run.LT.clear();
  run.LK.clear();
  // Taken once, so all eleven names carry the same second even if creating the files takes longer.
  run.Stamp = RunStamp(sys::clock().now());
  const QString store = vedamor ? run.StoreCode : QStringLiteral("0");

  const QString dir = run.ExpDir();
  std::vector<std::unique_ptr<DelimitedFile>> f;
  for (const DelimitedLayout& s : layouts(vedamor)) {
    // The end date itself is outside the period, so the last day shown in the period rows is the
    // day before it.
    f.push_back(std::make_unique<DelimitedFile>(dir, s, run.Stamp, run.datb, run.date - 1));
    run.written << fs::resolveNoCase(f.back()->path());
  }
  // The one store row uses the same code that is passed to the document lines and the stock lines
  // below, so their Store column refers to it.
  f[Stores]->row({store, QStringLiteral("склад"), store, QStringLiteral("Основной")});

  stage(2);
  writeGoods(run, st, vedamor, *f[Skus]);
  stage(3);
  DocLineOptions o;
  o.wholeUnits = !vedamor;
  o.employeeIsGroup = vedamor;
  o.store = store;
  o.dateFirst = st.DocKeysDateFirst();
  {
    MakerDocLines sales(MakerDocLines::Kind::Sale, run, o);
    // The NotKl setting is passed on for Vedamor only; the other variant passes an empty text.
    st.SaleLines(run, sales, vedamor ? run.settings.value("NotKl") : QString());
    sales.Write(run.LT, *f[Sales], *f[GoodsReturns]);
  }
  stage(4);
  {
    MakerDocLines receipts(MakerDocLines::Kind::Receipt, run, o);
    st.ReceiptLines(run, receipts);
    receipts.Write(run.LT, *f[Receipts], *f[ReturnToSupplier]);
  }
  stage(5);
  writeOutlets(run, st, vedamor, *f[Outlets]);
  writeEmployees(vedamor, *f[Employee]);
  stage(6);
  // StockDayLine returns a finished line, so it goes through line(), which writes it as it stands,
  // and must already hold its tabs.
  ForEachRunStockDay(run, st, RunStockOptions(run, st), [&](const TRecMarvik& r) { f[Rests]->line(StockDayLine(r, store)); });
  stage(7);
  // Movement and Other get no data, so they are closed with only the header and the period rows.
  // Closing here lets a failed last write raise an error, which the destructor would not do.
  for (auto& file : f) file->close();
}

}  // namespace lmw::maker
