// The Medvyana files REMAINS, DISPATCH, INCOME and CLIENTS (rows of child
// elements), and their mail with the INN as subject.
#include <QDate>
#include <QFileInfo>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "common/office/SendMail.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/SaleGather.h"
#include "exchange/makers/xml/XmlSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

namespace medvyana_set {

using F = XmlRowForm;
const XmlRowShape kRemains{"Remains", F::Elements, {"REPDATE", "CODEPROD", "WEIGHT"}};
const XmlRowShape kDispatch{"Dispatch", F::Elements,
                            {"REPDATE", "CODETTN", "CODECLN", "CODEPROD", "WEIGHT", "QNT", "SUM", "CODETP", "CODESV"}};
const XmlRowShape kIncome{"Income", F::Elements, {"REPDATE", "CODETTN", "CODEPROD", "WEIGHT"}};
const XmlRowShape kClients{"Clients", F::Elements,
                           {"CODECLN", "NAMECLN", "NAMECNTR", "ADDRFIZ", "ADDRFUR", "TYPE", "INN", "CODETP", "CODESV"}};
// The positions matter: the writer picks each file's name by index, and the mail attaches the
// files in this order.
const char* const kFiles[] = {"REMAINS.XML", "DISPATCH.XML", "INCOME.XML", "CLIENTS.XML"};

QString isoDay(TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"); }
// Goods numbers carry a fraction that the lookups in the goods list do not take, so it is cut off
// first.
int codeOf(double x) { return static_cast<int>(std::trunc(x)); }

QString missingCode(const Prihod_2& t) {
  return QStringLiteral("Отсутствует код производителя ") + FmtNumPoint(10, 0, std::trunc(t.nn())) +
         QLatin1Char(' ') + TrimStrMode(t.name(), 5);
}

}  // namespace medvyana_set

// Counts whole packages and gives 1 where the division yields none: 25 by 10 is 2, 4 by 10 is 0
// and so becomes 1. A package size of 0 also gives 1 and avoids the division. Negative quantities
// are cut towards zero, so -25 by 10 is -2.
int MedvyanaPackages(double kol, double kmp) {
  if (kmp == 0) return 1;
  const int n = static_cast<int>(std::trunc(kol / kmp));
  return n == 0 ? 1 : n;
}

// The goods list is loaded before anything else because each of the first three files needs it.
// Clients comes last since ListK is filled while the dispatch rows are written.
void WriteMedvyanaSet(MakerRun& run) {
  using namespace medvyana_set;
  SetConditionsPeriod(run);
  const QString dir = fs::resolveNoCase(run.ExpDir());
  MakerGoodsList list;
  list.Load();
  auto save = [&](const ReadableXml& d, const char* name) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    d.save(path);
    run.written << path;
  };
  {
    StockRows RepL;
    GatherStock(run, list, StockCodeOf::Name5, true, RepL);
    ReadableXml d(QStringLiteral("Remains"));
    // Goods without a manufacturer's code or without positive stock are left out, here without a
    // note. The rows carry the last day of the period, one before run.date.
    for (const auto& [key, r] : RepL)
      if (!r.Code.trimmed().isEmpty() && r.OstKol > 0)
        AddXmlRow(d.root(), kRemains, {isoDay(run.date - 1), r.Code, XmlDecimal(r.OstKol)});
    save(d, kFiles[0]);
  }
  TextKeyMap<bool> ListK;
  QHash<int, QString> groupNames;
  {
    ReadableXml d(QStringLiteral("Dispatch"));
    if (run.progress) run.progress(32, 100, 2, 5);
    ForEachSaleLine(run, FramedList(run.settings.value("ControlCen")), QString(), [&](const SaleLine& l) {
      const Prihod_2& t = *l.t;
      const int code = codeOf(t.nn());
      const QString name5 = list.GetName5(code).trimmed();
      // A line without the manufacturer's code is skipped and noted. It returns before ListK is
      // reached, so a buyer whose lines are all skipped does not appear in the clients file
      // either.
      if (name5.isEmpty()) {
        run.notes << missingCode(t);
        return;
      }
      // WEIGHT is the quantity times the list's factor for the code, so 4 with a factor of 0.5
      // gives 2, while QNT is the package count from the unconverted quantity.
      AddXmlRow(d.root(), kDispatch,
                {isoDay(l.T), QString::number(l.z->n()), QString::number(l.z->kod()), name5,
                 XmlDecimal(t.kol() * list.GetMip2(code)), QString::number(MedvyanaPackages(t.kol(), t.kmp())),
                 XmlDecimal(l.sum), l.groupName, QString()});
      // The text key holds a buyer once, however many lines it has.
      ListK.add(QString::number(l.z->kod()), true);
    });
    save(d, kFiles[1]);
  }
  {
    ReadableXml d(QStringLiteral("Income"));
    if (run.progress) run.progress(52, 100, 3, 5);
    // Receipts follow the same rule for a missing code, but leave ListK alone: it holds buyers
    // from the dispatch rows, not suppliers.
    makerRepStorage().ForEachReceiptHead(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
      const int code = codeOf(t.nn());
      const QString name5 = list.GetName5(code).trimmed();
      if (name5.isEmpty()) {
        run.notes << missingCode(t);
        return;
      }
      AddXmlRow(d.root(), kIncome,
                {isoDay(T), QString::number(z.n()), name5, XmlDecimal(t.kol() * list.GetMip2(code))});
    });
    save(d, kFiles[2]);
  }
  {
    ReadableXml d(QStringLiteral("Clients"));
    for (const auto& [key, unused] : ListK) {
      const Pk k = KlientDir().AttrKS(ClientOfKey(key));
      const QString name = k.name().trimmed(), addr = k.adress().trimmed();
      // The directory's one name and one address each fill two columns. CODETP takes the name of
      // the client's group, and CODESV stays empty as in the dispatch rows.
      AddXmlRow(d.root(), kClients,
                {QString::number(k.kod()), name, name, addr, addr, QString(), k.inn().trimmed(),
                 GroupNameOf(GrupOfKl(k.kod())), QString()});
    }
    save(d, kFiles[3]);
  }
}

// The moment is passed in and not read here, so the text depends on the arguments and the global
// date format. The hour has no leading zero, as in 9:05:00.
MailContent MedvyanaMailContent(const QString& inn, const QDateTime& now, TDateTime datb, TDateTime date) {
  const QString fmt = globals().ShortDateFormat;
  return {inn.trimmed(),
          {QStringLiteral("Автоматическая отправка отчета ") + now.date().toString(fmt) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("H:mm:ss")) + QLatin1Char(' ') + toQDate(datb).toString(fmt) +
           QStringLiteral(" - ") + toQDate(date).toString(fmt)}};
}

// An empty address means that no mail is wanted, and the method ends without a message.
void SendMedvyanaMail(const MakerRun& run) {
  using namespace medvyana_set;
  const QString to = run.settings.value("SendMail").trimmed();
  if (to.isEmpty()) return;
  const QString dir = fs::resolveNoCase(run.ExpDir());
  QStringList files;
  // The mail goes out complete or not at all: if one of the four files is missing, nothing is sent
  // and nothing is reported.
  for (const char* n : {kFiles[1], kFiles[0], kFiles[2], kFiles[3]})
    if (!QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(n))) return;
  for (const char* n : kFiles) files << dir + QLatin1Char('/') + QLatin1String(n);
  try {
    // An outcome other than Sent is logged in an automatic run and shown in a dialog otherwise; an
    // exception is logged in both cases and goes no further.
    if (SendMailContent(to, MedvyanaMailContent(run.settings.value("INN"), sys::clock().now(), run.datb, run.date),
                        files, true) == MailOutcome::Sent)
      return;
    const QString text = QStringLiteral("Ошибка соединения с почтовым сервером.");
    if (run.FlagAutoRep)
      LogInfoLine(QStringLiteral("Отчет Медвяна не отправлен: ") + text);
    else
      ShowMessage({QStringLiteral("Сообщение."), text, MsgIcon::Warning});
  } catch (const std::exception& e) {
    // The files are written; a failed sending ends the run normally.
    LogInfoLine(QStringLiteral("Отчет Медвяна не отправлен: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw::maker
