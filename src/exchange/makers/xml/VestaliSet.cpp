// The Vestali exchange folder: Input\ost.xml, otgr.xml and newtt.xml for
// the partner's tool, the outlet identifiers it left in Output, the tool
// started and not waited for; and the report of what the tool did.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "common/office/SendMail.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/SaleGather.h"
#include "exchange/makers/xml/XmlSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/proc/Launcher.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

namespace vestali_set {

using F = XmlRowForm;
// The names pair by position with the values given to AddXmlRow in WriteVestaliSet, so a column
// added or moved here must be added or moved there too.
const XmlRowShape kOst{"ost", F::Elements, {"doc_date", "id_dist", "tmc", "kod_tmc", "q"}};
const XmlRowShape kOtgr{"otgr", F::Elements,
                        {"doc_date", "id_dist", "tmc", "kod_tmc", "q", "s", "tt_guid", "doc_no", "stock_nom"}};
const XmlRowShape kNewTT{"tt", F::Elements,
                         {"id_dist", "kl_code", "kl_name", "kl_main_code", "kl_main_name", "city", "adress",
                          "adress_main", "kl_type"}};

QString dmy(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }
QString orDash(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("-") : s.trimmed(); }
// A missing child reads as an empty string, the same as an empty element, so callers need only one
// isEmpty test.
QString childText(const pugi::xml_node& n, const char* name) {
  return QString::fromUtf8(n.child(name).child_value()).trimmed();
}

// A result file's rows (children of the root of that name); a file that
// is missing or broken gives what was read before the break.
template <class Fn>
void forEachRow(const QString& path, const char* row, Fn fn) {
  if (!QFileInfo::exists(path)) return;
  pugi::xml_document doc;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray raw = f.readAll();
  // The parse result is not tested because pugixml keeps the nodes built before an error. With no
  // root at all, the loop below has nothing to visit. The nodes belong to doc, so fn must not keep
  // them.
  doc.load_buffer(raw.constData(), size_t(raw.size()));
  for (pugi::xml_node n : doc.document_element().children(row)) fn(n);
}

}  // namespace vestali_set

QString VestaliGuids::GetTTGuid(int32_t kod) const {
  const QString* g = byClient.value(QString::number(kod));
  return g ? *g : QString();
}

// The -1 means an unknown identifier; a stored client code that is not a number would come back as
// 0 instead.
int32_t VestaliGuids::GetKlByGuid(const QString& guid) const {
  const QString* c = byGuid.value(guid);
  return c ? c->toInt() : -1;
}

// The two maps are filled independently. If the file pairs client 10 first with A and then with B,
// client 10 gives A, while both A and B lead back to 10. A missing file leaves both maps empty.
VestaliGuids LoadTTGuid(const QString& exportDir) {
  VestaliGuids g;
  vestali_set::forEachRow(fs::resolveNoCase(exportDir.trimmed()) + QStringLiteral("/Output/tt_guid_result.xml"), "tt",
                          [&](const pugi::xml_node& n) {
                            const QString id = vestali_set::childText(n, "guid");
                            const QString code = vestali_set::childText(n, "kl_code");
                            if (id.isEmpty() || code.isEmpty()) return;
                            g.byClient.add(code, id);  // a key met again keeps its first value
                            g.byGuid.add(id, code);
                          });
  return g;
}

// The period is set first because the stock and sales walks read it from run. The identifiers are
// loaded before the sales walk, which uses them to split clients into those it can report and
// those that go to newtt.xml as new outlets. If no identifiers were read, otgr.xml has no rows and
// every client with sales lands in newtt.xml.
void WriteVestaliSet(MakerRun& run) {
  using namespace vestali_set;
  SetConditionsPeriod(run);
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString input = dir + QStringLiteral("/Input/");
  const QString nom = run.settings.value("Nom").trimmed();
  MakerGoodsList list;
  list.Load();
  const VestaliGuids guids = LoadTTGuid(run.ExpDir());
  {
    StockRows RepL;
    GatherStock(run, list, StockCodeOf::Name6, true, RepL);
    // Recomputed stock is dated the day before run.date, so a run.date of 1 March gives the last
    // day of February. Current stock carries today's date.
    const QString day =
        run.settings.value("CalcOst") == QLatin1String("1") ? dmy(run.date - 1) : dmy(fromQDate(sys::clock().now().date()));
    ReadableXml d(QStringLiteral("ost_j"));
    // Goods without a manufacturer code, and totals of zero or less, are left out of the file.
    for (const auto& [key, r] : RepL)
      if (!r.Code.trimmed().isEmpty() && r.OstKol > 0) AddXmlRow(d.root(), kOst, {day, nom, r.Name, r.Code, XmlDecimal(r.OstKol)});
    d.save(input + QStringLiteral("ost.xml"));  // no Input folder: the run ends here
    run.written << input + QStringLiteral("ost.xml");
  }
  // Both serve as sets keyed by the client code's text, and their values are not read. They live
  // outside the block because the sales walk fills them and newtt.xml is built from them
  // afterwards.
  TextKeyMap<bool> ListK, ListNotGUID;
  {
    ReadableXml d(QStringLiteral("otgr_j"));
    if (run.progress) run.progress(32, 100, 2, 5);
    ForEachSaleLine(run, FramedList(run.settings.value("ControlCen")), FramedList(run.settings.value("NotKl")),
                    [&](const SaleLine& l) {
                      // The same cut toward zero that GatherStock makes, so the number matches the
                      // keys of the goods list.
                      const int32_t code = static_cast<int32_t>(std::trunc(l.t->nn()));
                      const QString kod = QString::number(l.z->kod());
                      const QString name6 = list.GetName6(code).trimmed();
                      const QString guid = guids.GetTTGuid(l.z->kod());
                      // Noted before the goods code is tested, so a client whose lines are all
                      // left out of otgr.xml can still be announced as a new outlet.
                      if (guid.isEmpty()) ListNotGUID.add(kod, true);
                      // A line is written only when both its goods and its outlet can be
                      // identified. The quantity is weighed but the sum is not: 6 packs at weight
                      // 0.5 go out as 3 with the full line sum.
                      if (!name6.isEmpty() && !guid.isEmpty())
                        AddXmlRow(d.root(), kOtgr,
                                  {dmy(l.T), nom, TrimStrMode(l.t->name(), 5), name6,
                                   XmlDecimal(l.t->kol() * list.GetMip2(code)), XmlDecimal(l.sum), guid,
                                   QString::number(l.z->n()), QString()});
                      ListK.add(kod, true);
                    });
    d.save(input + QStringLiteral("otgr.xml"));
    run.written << input + QStringLiteral("otgr.xml");
  }
  {
    ReadableXml d(QStringLiteral("newtt"));
    // Both sets take the client's key on the same line of the walk, so going through ListK and
    // testing ListNotGUID gives the clients with no identifier, once each.
    for (const auto& [key, unused] : ListK) {
      if (!ListNotGUID.contains(key)) continue;
      const Pk k = KlientDir().AttrKS(ClientOfKey(key));
      const QString name = orDash(k.name()), addr = orDash(k.adress()), kod = QString::number(k.kod());
      // The client is written as its own main client, which is why its code, name and address each
      // appear twice.
      AddXmlRow(d.root(), kNewTT,
                {nom, kod, name, kod, name, QStringLiteral("Воронеж"), addr, addr, QStringLiteral("5")});
    }
    d.save(input + QStringLiteral("newtt.xml"));
    run.written << input + QStringLiteral("newtt.xml");
  }
}

void StartVestaliTool(const MakerRun& run) {
  // The partner's "SendAll.cmd", by argument vector in its folder, not
  // waited for (the launcher runs a ".cmd" as its same-named ".sh").
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString tool = dir + QStringLiteral("/SendAll.cmd");
  // A failed start shows as a negative pid and is only logged; the files already written stay in
  // place.
  const qint64 pid = proc::launcher().start(tool, {}, dir);
  if (pid < 0) LogInfoLine(QStringLiteral("Вестали: не запущен ") + proc::ScriptPathOf(tool));
}

// The headings are added whether or not the result files exist, so before the tool has answered
// the report is just its section titles.
QStringList VestaliResultLines(const QString& exportDir) {
  using namespace vestali_set;
  const QString dir = fs::resolveNoCase(exportDir.trimmed());
  const VestaliGuids guids = LoadTTGuid(exportDir);
  QStringList out{QStringLiteral("Отчет об отправке данных ВЕСТАЛИ-РУС"), QString(), QStringLiteral("Загрузка остатков"),
                  QString()};
  const QString gap = QStringLiteral("   ");
  forEachRow(dir + QStringLiteral("/Output/ost_result.xml"), "ost", [&](const pugi::xml_node& n) {
    out << childText(n, "tmc_name") + gap + childText(n, "err_txt");
  });
  out << QString() << QStringLiteral("Загрузка продаж") << QString();
  forEachRow(dir + QStringLiteral("/Output/otgr_result.xml"), "otgr", [&](const pugi::xml_node& n) {
    QString name = childText(n, "tmc_name");
    // A row without a goods name is labelled by its outlet instead, found back through the
    // identifier. An identifier not in the tool's list gives code -1, and the label then ends in
    // [-1].
    if (name.isEmpty()) {
      const int32_t kod = guids.GetKlByGuid(childText(n, "tt_guid"));
      name = NameKl(kod, false) + QStringLiteral(" [") + QString::number(kod) + QLatin1Char(']');
    }
    out << name + gap + childText(n, "err_txt");
  });
  out << QString();
  return out;
}

// The text file is written before the address is looked at, so it exists even when nothing is
// mailed. An empty address counts as success; a file that cannot be written throws.
bool SendVestaliResult(const MakerSettings& s, bool unattended) {
  const QStringList lines = VestaliResultLines(s.value("Dir"));
  const QString path = fs::joinPath(globals().DirTemp, QStringLiteral("RepVestali.txt"));
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QByteArray bytes;
  for (const QString& l : lines) bytes += cp::toCp1251(l) + "\r\n";
  // The comparison is in encoded bytes, so a short write, as on a full disk, is caught as well as
  // a failed open.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
  // Closed before mailing so that buffered bytes reach the disk before the file is attached by its
  // path.
  f.close();
  const QString to = s.value("EMail").trimmed();
  if (to.isEmpty()) return true;
  const QDateTime now = sys::clock().now();
  const MailContent c{QStringLiteral("Отчет об отправке данных ВЕСТАЛИ-РУС ") +
                          now.date().toString(globals().ShortDateFormat) + QLatin1Char(' ') +
                          now.time().toString(QStringLiteral("H:mm:ss")),
                      lines};
  if (SendMailContent(to, c, {path}) == MailOutcome::Sent) return true;
  const QString text = QStringLiteral("Ошибка соединения с почтовым сервером.");
  // An unattended run has nobody to close a message box, so the failure goes to the log.
  if (unattended)
    LogInfoLine(QStringLiteral("Отчет Вестали не отправлен: ") + text);
  else
    ShowMessage({QStringLiteral("Сообщение."), text, MsgIcon::Warning});
  return false;
}

}  // namespace lmw::maker
