// The client documents of a period for the peer: sales invoices, returns
// from buyers and receipts as client\documents<stamp>.xml, announced in the
// client section of the file log.
#include <QString>
#include <cmath>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/chicago/ChicagoExchange.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::salesforce {

namespace {

QString docText(int64_t v) { return QString::number(v); }
QString dec2(double v) { return FmtNumPoint(1, 2, v); }

// The fields from "innercode" to "deleted", as invoices and receipts share them.
void docHead(XmlLineWriter& w, int32_t n, TDateTime date) {
  const QString nt = docText(n);
  w.WriteTagValues(3,
         {{"innercode", QString()}, {"outercode", nt}, {"innerparentcode", QStringLiteral("0")},
          {"outerparentcode", QString()}, {"date", ShortDateText(date)}, {"docno", nt}, {"printdocnum", nt},
          {"prndocnum", nt}, {"creatorcode", QString()}, {"deleted", QStringLiteral("0")}});
}

}  // namespace

QString ChicagoExchange::WriteDocuments() {
  const QString folder = destPath(QStringLiteral("client"));
  fs::makePath(folder);
  const QString stamp = FileStamp(fromQDateTime(sys::clock().now()));
  const QString path = fs::joinPath(folder, QStringLiteral("documents") + stamp + QStringLiteral(".xml"));
  const bool allGroups = isEmptySet(SetGr);
  auto linePasses = [&](const Prihod_2& t) { return allGroups || (t.s() <= 207 && inSet(SetGr, t.s())); };
  const TDateTime beg = std::trunc(DatBegin), end = std::trunc(DatEnd);
  auto inPeriod = [&](TDateTime d) { return beg <= d && d < end; };
  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("documents"), 0);
  {
    // The lock goes back on every way out, a failed read included.
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    // Sales invoices with a positive filtered quantity, then those with a
    // negative one as returns; a zero sum is in neither list.
    // A buyer's groups asked once a run, not at each invoice.
    const KlCondOnce buyerInGroups = KlCondOnce::groupInList(SetGrK);
    auto invoices = [&](bool returns) {
      forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
        if (z.n() <= 0 || !z.f1() || !z.f2()) return;
        const TDateTime date = EncodeDateSafe(z.d(), z.m(), z.g());
        if (!inPeriod(date)) return;
        if (CBoxSelKl && !buyerInGroups(z.kod())) return;
        double sum = 0;
        for (const Prihod_2& t : lines())
          if (linePasses(t)) sum += t.kol();
        if (returns ? !(sum < 0 && CBoxRet) : !(sum > 0 && CBoxNkl)) return;
        const QString entry = returns ? QStringLiteral("skusReturn") : QStringLiteral("invoice");
        const QString kod = docText(z.kod());
        w.WriteTagOpen(entry, 2);
        docHead(w, z.n(), date);
        w.WriteTagValues(3,
               {{"firmcode", docText(int64_t(z.org_code()) + 101)}, {"routecode", QString()},
                {"employeecode", EmployeeCode(z.kod())}, {"comment", QString()}, {"storecode", docText(Sh)},
                {"buypointcode", buyerInGroups(z.kod()) ? kod : QStringLiteral("0")},
                {"buyercode", kod}, {"counteragentcode", kod}, {"currencycode", QStringLiteral("Рубль")},
                {"bw", QStringLiteral("0")}, {"paytypecode", QStringLiteral("1")}});
        if (!returns)
          w.WriteTagValues(3,
                 {{"discountRate", QStringLiteral("0")}, {"usevatrate", QStringLiteral("1")},
                  {"includevat", QStringLiteral("1")}});
        w.WriteTagOpen(QStringLiteral("body"), 3);
        for (const Prihod_2& t : lines()) {
          if (!linePasses(t)) continue;
          const QString sku = docText(static_cast<int64_t>(std::trunc(t.nn())));
          w.WriteTagOpen(QStringLiteral("item"), 4);
          if (!returns)
            w.WriteTagValues(5,
                   {{"SKUcode", sku}, {"unitcode", QStringLiteral("1")}, {"unitfactor", QStringLiteral("1")},
                    {"quantity", dec2(t.kol())}, {"priceDiscount", dec2(t.czg())}, {"price", dec2(t.czg())},
                    {"pricetypecode", QStringLiteral("базовый")}, {"discountRate", QStringLiteral("0")},
                    {"discountAmount", QStringLiteral("0")}, {"amount", dec2(t.kol() * t.czg())},
                    {"VATRate", QStringLiteral("1")}, {"VATAmount", QStringLiteral("0")}});
          else
            w.WriteTagValues(5,
                   {{"SKUcode", sku}, {"unitcode", QStringLiteral("1")}, {"unitfactor", QStringLiteral("1")},
                    {"quantity", dec2(std::fabs(t.kol()))}, {"price", dec2(t.czg())},
                    {"amount", dec2(std::fabs(t.kol() * t.czg()))}, {"VATAmount", QStringLiteral("0")},
                    {"Overdue", QStringLiteral("0")}});
          w.WriteTagClose(QStringLiteral("item"), 4);
        }
        w.WriteTagClose(QStringLiteral("body"), 3);
        w.WriteTagClose(entry, 2);
      });
    };
    w.WriteTagOpen(QStringLiteral("invoices"), 1);
    invoices(false);
    w.WriteTagClose(QStringLiteral("invoices"), 1);
    w.WriteTagOpen(QStringLiteral("skusReturns"), 1);
    invoices(true);
    w.WriteTagClose(QStringLiteral("skusReturns"), 1);
    w.WriteTagOpen(QStringLiteral("skusreceipts"), 1);
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
      if (z.n() <= 0 || !z.f1() || !z.f2()) return;
      const TDateTime date = EncodeDateSafe(z.d(), z.m(), z.g());
      if (!inPeriod(date)) return;
      double sum = 0;
      for (const Prihod_2& t : lines())
        if (linePasses(t)) sum += t.kol();
      if (!(sum > 0 && CBoxPr)) return;
      w.WriteTagOpen(QStringLiteral("skusreceipt"), 2);
      docHead(w, z.n(), date);
      w.WriteTagValues(3,
             {{"employeecode", EmployeeCode(z.k_p())}, {"storecode", docText(Sh)},
              {"ownjuridicalpersoncode", docText(int64_t(z.org_code()) + 101)}});
      w.WriteTagOpen(QStringLiteral("body"), 3);
      for (const Prihod_2& t : lines()) {
        if (!linePasses(t)) continue;
        w.WriteTagOpen(QStringLiteral("item"), 4);
        w.WriteTagValues(5,
               {{"SKUcode", docText(static_cast<int64_t>(std::trunc(t.nn())))}, {"unitcode", QStringLiteral("1")},
                {"unitfactor", QStringLiteral("1")}, {"quantity", dec2(t.kol())}, {"price", dec2(t.cz())}});
        w.WriteTagClose(QStringLiteral("item"), 4);
      }
      w.WriteTagClose(QStringLiteral("body"), 3);
      w.WriteTagClose(QStringLiteral("skusreceipt"), 2);
    });
    w.WriteTagClose(QStringLiteral("skusreceipts"), 1);
  }
  w.WriteTagClose(QStringLiteral("documents"), 0);
  w.Save(path);
  // The log is changed under the write lock, after the read lock is gone.
  AddFileLogClient(stamp);
  return path;
}

}  // namespace lmw::salesforce
