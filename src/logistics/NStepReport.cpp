/*
 * Builds the text summary of the delivery run and the powers of attorney for the earlier invoices
 * of a row's cheque list. The summary goes over the journal's rows twice, first grouping the
 * invoices in the run by forwarder, then listing those left out, and is written to disk as a
 * separate step. For the form, TrustEntries turns the cheque list into pages and PrepareTrust
 * loads the layout, whose variables are answered page by page by TrustValue. Notes, invoice dates
 * and organisations come through the logistics storage, so both the database and the file mode
 * serve the same code.
 */
#include "logistics/NStepReport.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/money/MoneyWords.h"
#include "clients/KlientDir.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "docs/trust/TrustPrint.h"
#include "logistics/ListDolg.h"
#include "logistics/LogisticsStorageImpl.h"
#include "model/clients/KlientLookup.h"
#include "model/exchange/ElemPath.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

constexpr int kNoteCode = 3001;  // INFO_VAL code of the invoices' notes

// Invoices with one of these picker codes are counted in the two water columns of the summary,
// apart from the rest.
bool water(const Naklad_1& z) { return z.st_1() == 19 || z.st_1() == 64 || z.st_1() == 200; }

// A non-zero StatusD keeps an invoice out of both parts of the summary; noSelf also drops
// forwarder codes 0 and 17.
bool passes(const Naklad_1& z, bool noSelf) {
  if (z.StatusD() != 0) return false;
  return !noSelf || (z.car_code() != 0 && z.car_code() != 17);
}

}  // namespace

QString InvoiceNote(int32_t n) { return logisticsStorage().invoiceNote(n); }
bool SetInvoiceNote(int32_t n, const QString& text) { return logisticsStorage().setInvoiceNote(n, text); }

QString SqlLogisticsStorage::invoiceNote(int32_t n) {
  return DataModOptions().SelectInfoValString(kNoteCode, QString::number(n));
}
bool SqlLogisticsStorage::setInvoiceNote(int32_t n, const QString& text) {
  TDmOptions& dm = DataModOptions();
  // Success is told by the error count staying the same over the update, so it has to be read
  // before it.
  const int before = dm.errorCount();
  dm.UpdateInfoVal(kNoteCode, QString::number(n), text);
  return dm.errorCount() == before;
}

TDateTime SqlLogisticsStorage::invoiceDateAndOrg(int32_t n, int32_t& org) {
  return DataModJournals().SelectNklDatAndOrg(n, org);
}

// The header file holds both: the first header of the number.
TDateTime FileLogisticsStorage::invoiceDateAndOrg(int32_t n, int32_t& org) {
  // If the number is not found, the date stays 0 and org keeps the value the caller put in.
  TDateTime out = 0;
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>&) {
    for (const Naklad_1& z : hz.readMany(0, hz.count()))
      if (z.n() == n) {
        out = EncodeDateSafe(z.d(), z.m(), z.g());
        org = z.org_code();
        return;
      }
  });
  return out;
}

// Rows with n_day set are grouped by forwarder, the others are listed one by one at the end.
QStringList MakeNStepReport(const TNStep& journal, bool noSelf) {
  std::map<QString, TRecPInfo> routes;  // keyed by the code as text, as the list sorts them
  for (const TRecNCar& r : journal.Rows) {
    const Naklad_1& z = r.Rec;
    if (z.n_day() == 0 || !passes(z, noSelf)) continue;
    // The keys are text, so forwarder 10 comes before forwarder 9. The first invoice of a
    // forwarder creates his entry with zero counts.
    TRecPInfo& p = routes[QString::number(z.car_code())];
    if (water(z)) {
      ++p.DocCountViro;
      // A box count above 0 is what marks an invoice as picked, here and in the branch below.
      if (z.box_count() > 0) ++p.DocCountViroOk;
    } else {
      ++p.DocCount;
      if (z.box_count() > 0)
        ++p.DocCountOk;
      else
        p.StNotOk += QString::number(z.n()) + QLatin1Char(' ') + TrimStrMode(r.StPl, 5) + QLatin1Char(';');
    }
  }
  QStringList out;
  out << QStringLiteral("Маршрут") + QString(22, QLatin1Char(' ')) +
             QStringLiteral("Кол-во документов/набрано/вода/вода набрано")
      << QString();
  // Five places for each number keep the columns in line: 42 becomes "   42".
  const auto d5 = [](int v) { return QString::number(v).rightJustified(5); };
  for (const auto& [code, p] : routes) {
    QString name = TNStep::NameOf(code.toInt());
    // The name takes exactly 40 places: a shorter one is filled with "_", a longer one is cut, so
    // the counts after it start at the same place.
    name = name.leftJustified(40, QLatin1Char('_'), true);
    out << name + QLatin1Char(' ') + d5(p.DocCount) + QLatin1Char(' ') + d5(p.DocCountOk) + QLatin1Char(' ') +
               d5(p.DocCountViro) + QLatin1Char(' ') + d5(p.DocCountViroOk);
    if (!p.StNotOk.trimmed().isEmpty()) {
      // The closing ";" of the last entry would give an empty line; SkipEmptyParts drops it.
      for (const QString& e : p.StNotOk.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << QStringLiteral("     ") + e;
      out << QString();
    }
  }
  out << QString() << QStringLiteral("Не включены в развоз") << QString()
      << QStringLiteral("№  Дата дост. Номер      Покупатель") << QString();
  // Counts only the rows printed, so the numbers have no gaps where an invoice is passed over.
  int i = 0;
  for (const TRecNCar& r : journal.Rows) {
    const Naklad_1& z = r.Rec;
    if (z.n_day() != 0 || !passes(z, noSelf)) continue;
    out << QString::number(++i) + QStringLiteral("  ") + DateToShortStr(z.DatR()) + QStringLiteral("  ") +
               QString::number(z.n()) + QStringLiteral("  ") + r.StPl + QStringLiteral("  ") + InvoiceNote(z.n());
  }
  return out;
}

QString WriteNStepReport(const QStringList& lines) {
  const QString path = globals().DirTemp + QStringLiteral("/log_rep.txt");
  QFile f(path);
  // An earlier report is overwritten whole, in code page 1251 with Windows line ends.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(cp::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  return path;
}

QString NStepReportFileName() {
  // The time is written with a hyphen because a Windows file name cannot contain a colon.
  return QStringLiteral("Итоговый отчет ") + sys::clock().now().toString(QStringLiteral("yyyy-MM-dd hh-mm")) +
         QStringLiteral(".txt");
}

std::vector<TrustEntry> TrustEntries(const TRecNCar& row) {
  std::vector<TrustEntry> out;
  for (const auto& [n, sum] : TListDolg::ParseCheques(row.Rec.prim3())) {
    // Entries without a number or an amount have nothing to collect and make no page.
    if (n <= 0 || sum <= 0) continue;
    // The row's own organisation is the starting value; the storage replaces it when it finds the
    // earlier invoice.
    int32_t org = row.Rec.org_code();
    const TDateTime d = logisticsStorage().invoiceDateAndOrg(n, org);
    out.push_back({QString::number(n) + QStringLiteral(" от ") + DateToShortStr(d), org, sum});
  }
  // The order is that of text, not of numbers: "10 от ..." comes before "9 от ...". Equal texts
  // keep their order in the cheque list.
  std::stable_sort(out.begin(), out.end(), [](const TrustEntry& a, const TrustEntry& b) {
    return QString::compare(a.St, b.St, Qt::CaseInsensitive) < 0;
  });
  return out;
}

// Answers one variable of the form. Names are compared in lower case, so the layout may write them
// in any case.
QVariant TrustValue(const TrustEntry& e, const TRecNCar& row, const QString& var) {
  const TDateTime now = fromQDateTime(sys::clock().now());
  const QString v = var.toLower();
  if (v == QLatin1String("dat") || v == QLatin1String("datb")) return DateToShortStr(now);
  if (v == QLatin1String("date")) return DateToShortStr(now + 5);  // valid 120 hours
  if (v == QLatin1String("nameplat")) return NameKl(row.Rec.kod(), false);
  if (v == QLatin1String("docsum")) return FmtNumDash(3, 2, e.Sum);
  if (v == QLatin1String("docsumslovo")) return SumToWords(e.Sum);
  if (v == QLatin1String("docnom")) return e.St;
  if (v == QLatin1String("orgname") || v == QLatin1String("nameorg")) return DocOrgName(e.OrgCode);
  // The organisation's card is read only for the three variables that need it.
  const bool orgCard = v == QLatin1String("innkpporg") || v == QLatin1String("adresorg") || v == QLatin1String("okpo");
  if (orgCard) {
    const Pk o = DocOrgCard(e.OrgCode);
    if (v == QLatin1String("innkpporg")) return o.inn() + QStringLiteral(" / ") + o.kpp();
    if (v == QLatin1String("adresorg")) return o.adress();
    return o.OKPO();
  }
  return QString();  // the number, the person and the passport are written by hand
}

std::unique_ptr<report::Report> PrepareTrust(const TRecNCar& row, QString* error) {
  // Shared ownership, because the data set's callback below stays in the report and is called
  // after this function has returned.
  auto entries = std::make_shared<std::vector<TrustEntry>>(TrustEntries(row));
  // Nothing to print: null is returned and error is left as it was, which tells this case from a
  // failure.
  if (entries->empty()) return nullptr;
  auto r = std::make_unique<report::Report>();
  try {
    r->loadFromXml(TrustReportXml());
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return nullptr;
  }
  // The callback keeps its own copy, so the journal may reload its rows while the form is open.
  const TRecNCar copy = row;
  r->addDataSet({QStringLiteral("DSet"), int(entries->size()), [entries, copy](int rec, const QString& f, QVariant& v) {
                   // A record number out of range leaves v unset.
                   if (rec >= 0 && rec < int(entries->size())) v = TrustValue((*entries)[size_t(rec)], copy, f);
                 }});
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw
