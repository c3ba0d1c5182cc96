/*
 * Writes one XML file with the invoices of the run's period and the clients they name. Invoices
 * are gathered first, under the store lock when one is needed, because the Catalogs section stands
 * before Documents yet its clients are known only from the invoices. The XML then grows in a line
 * writer and reaches the disk in one save at the end. The clock is read once, so the upload time,
 * the packet number and the file name agree.
 */
#include "exchange/makers/familyb/TxwSet.h"

#include <QDate>
#include <QDir>
#include <cmath>
#include <optional>
#include <vector>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/text/TextKeyMap.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// No zone or offset is written: 5 March 2024, 14:07:09 gives 2024-03-05T14:07:09.
QString XmlDateTime(TDateTime t) {
  return toQDateTime(t).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Whole seconds since the start of 2000, so 2 January 2000 at 00:01:00 gives 86460. Two sets made
// within one second get the same number.
qint64 TxwPacketNumber(const QDateTime& now) {
  return QDateTime(QDate(2000, 1, 1), QTime(0, 0)).secsTo(now);
}

// The day stands before the month in the stamp: 5 March 2024, 14:07:09 gives
// 000000001_PA_20240503140709.xml.
QString TxwFileName(const QDateTime& now) {
  return QStringLiteral("000000001_PA_") + now.toString(QStringLiteral("yyyyddMMHHmmss")) + QStringLiteral(".xml");
}

namespace txw_set {
namespace {

constexpr const char* kSeller = "000000006";

// Holds the header and its lines themselves, so the XML can be written after the lock is gone. Q
// and A keep their signs; they sum quantity and quantity times czg over the kept lines.
struct Invoice {
  TDateTime T = 0;
  Naklad_1 z;
  std::vector<Prihod_2> lines;  // of the ticked groups
  double Q = 0, A = 0;
};

QString q3(double x) { return FmtNumPoint(1, 3, x); }
QString s2(double x) { return FmtNumPoint(1, 2, x); }

}  // namespace
}  // namespace txw_set

void WriteTxwSet(MakerRun& run) {
  using namespace txw_set;
  using salesforce::XmlLineWriter;
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const QDateTime now = sys::clock().now();
  const TDateTime nowT = fromQDateTime(now);
  const QString sender = run.settings.value("SenderName").trimmed();
  XmlLineWriter w;
  // Every value goes out escaped: a name with "&" or "<" kept the file unreadable.
  auto v = [&](const char* tag, const QString& value, int level) {
    w.WriteTagValueEscaped(QString::fromLatin1(tag), value, level);
  };
  // Levels are given by hand and nothing in this function checks the nesting, so each open needs
  // its close with the same tag and level.
  auto open = [&](const char* tag, int level) { w.WriteTagOpen(QString::fromLatin1(tag), level); };
  auto close = [&](const char* tag, int level) { w.WriteTagClose(QString::fromLatin1(tag), level); };
  w.WriteXmlText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  open("TorvinExchange", 0);
  open("Headers", 1);
  open("Sender", 2);
  v("SenderId", QString::fromLatin1(kSeller), 3);
  v("SenderName", sender, 3);
  close("Sender", 2);
  open("Recipient", 2);
  v("RecipientId", QStringLiteral("000000001"), 3);
  v("RecipientName", QStringLiteral("Сами знаете кто ..."), 3);
  close("Recipient", 2);
  v("DateTimeUpload", XmlDateTime(nowT), 2);
  open("Description", 2);
  v("DescriptionId", QStringLiteral("01"), 3);
  v("DescriptionName", QStringLiteral("Выгрузка данных"), 3);
  v("PeriodFrom", XmlDateTime(run.datb), 3);
  // The day before run.date: with 1 April 2024 there, PeriodTo is 2024-03-31T00:00:00.
  v("PeriodTo", XmlDateTime(run.date - 1), 3);
  close("Description", 2);
  v("PacketNumber", QString::number(TxwPacketNumber(now)), 2);
  close("Headers", 1);

  std::vector<Invoice> invoices;
  TextKeyMap<Baz> goods;
  {
    // Held from the goods file to the end of the invoices: writers wait.
    std::optional<FlatStoreLocker> lock;
    if (makerRepStorage().HoldsReadLock(*run.row)) lock.emplace(1);
    // Keyed by the code as text; the lookup in the Lines loop builds its key from the whole part
    // of nn() and must keep that form.
    makerRepStorage().NewestCards([&](const QString& code, const Baz& b) { goods.add(code, b); });
    if (run.progress) run.progress(0, 1, 1, 3);
    const FileTable& ft = fileTable();
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      const TDateTime T = DocDate(z);
      if (!AcceptsHeader(run, T, z.h(), z.n(), z.f1() && z.f2(), z.kod())) return;
      Invoice inv;
      inv.T = T;
      inv.z = z;
      for (const Prihod_2& t : lines()) {
        if (!GroupPasses(run.GrSet, t.s())) continue;
        inv.lines.push_back(t);
        inv.Q += t.kol();
        inv.A += t.kol() * t.czg();
      }
      // Leaves out an invoice with no line in the ticked groups and one whose lines cancel out,
      // such as 2 and -2. The Type below relies on Q not being 0.
      if (inv.Q != 0) invoices.push_back(std::move(inv));
    });
  }

  TKlientDir& kl = KlientDir();
  open("Catalogs", 1);
  TextKeyMap<bool> clients;
  for (const Invoice& inv : invoices) {
    const QString kod = QString::number(inv.z.kod());
    // One entry per client, in the order of its first invoice.
    if (clients.contains(kod)) continue;
    clients.add(kod, true);
    const Pk k = kl.AttrKS(inv.z.kod());
    open("Client", 2);
    v("Id", kod, 3);
    v("UID", kod, 3);
    v("GUID", QString(), 3);
    v("ParentGUID", QString(), 3);
    v("ParentName", QString(), 3);
    v("IsFolder", QStringLiteral("false"), 3);
    v("Name", k.name(), 3);
    v("FullName", k.FullName(), 3);
    v("INN", k.inn(), 3);
    v("KPP", k.kpp(), 3);
    v("LegalAddress", k.adress(), 3);
    v("ActualAddress", k.adress(), 3);
    v("Phones", k.tel(), 3);
    v("ContactPerson", QString(), 3);
    v("DistributingFacilitiesId", QString(), 3);
    v("Type", QStringLiteral("SM0000002"), 3);
    v("StoreFormat", QStringLiteral("Магазин"), 3);
    open("DeliveryAddress", 3);
    v("Description", k.adress(), 4);
    for (const char* tag : {"PlainCode", "AOID", "House", "Building", "Korpus", "Office"}) v(tag, QString(), 4);
    close("DeliveryAddress", 3);
    open("Statuses", 3);
    open("Status", 4);
    v("StatusDate", XmlDateTime(nowT), 5);
    v("StatusId", QStringLiteral("000000010"), 5);
    v("StatusName", QStringLiteral("Работает"), 5);
    close("Status", 4);
    close("Statuses", 3);
    close("Client", 2);
  }
  close("Catalogs", 1);
  open("Documents", 1);
  for (const Invoice& inv : invoices) {
    const QString kod = QString::number(inv.z.kod());
    open("Document", 2);
    // Set by the net quantity: lines of 5 and -2 give 3 and type 01, lines of 1 and -4 give -3 and
    // type 02.
    v("Type", inv.Q > 0 ? QStringLiteral("01") : QStringLiteral("02"), 3);
    v("GUID", QString(), 3);
    // The year keeps apart invoices whose number is used again in another year: number 15 of 2024
    // gives 2024-15.
    v("UID", toQDate(inv.T).toString(QStringLiteral("yyyy-")) + QString::number(inv.z.n()), 3);
    v("Number", QString::number(inv.z.n()), 3);
    v("DateTime", XmlDateTime(inv.T), 3);
    v("DeletedMark", QStringLiteral("false"), 3);
    v("Posted", QStringLiteral("true"), 3);
    open("Buyer", 3);
    v("Id", kod, 4);
    v("UID", kod, 4);
    v("GUID", QString(), 4);
    close("Buyer", 3);
    open("Seller", 3);
    v("Id", QString::fromLatin1(kSeller), 4);
    v("UID", QString::fromLatin1(kSeller), 4);
    v("GUID", QString(), 4);
    v("Name", sender, 4);
    close("Seller", 3);
    v("Bonus", QStringLiteral("false"), 3);
    v("Description", QString(), 3);
    v("Torvin", QStringLiteral("true"), 3);
    open("Lines", 3);
    for (const Prihod_2& t : inv.lines) {
      // A goods code missing from the cards gives null; StockId then falls back to the line's own
      // name5.
      const Baz* b = goods.value(QString::number(static_cast<int64_t>(std::trunc(t.nn()))));
      open("Line", 4);
      v("StockId", (b ? b->name5() : t.name5()).trimmed(), 5);
      v("EAN", t.name6().trimmed(), 5);
      v("StockName", TrimStrMode(t.name(), 5), 5);
      v("Price", s2(t.czg()), 5);
      // Signs are dropped since Type tells the direction: -3 at a czg of 10 goes out as quantity
      // 3.000 and amount 30.00.
      v("Quantity", q3(std::fabs(t.kol())), 5);
      v("Amount", s2(std::fabs(t.kol() * t.czg())), 5);
      close("Line", 4);
    }
    close("Lines", 3);
    open("Summary", 3);
    v("TotalQuantity", q3(std::fabs(inv.Q)), 4);
    v("TotalAmount", s2(std::fabs(inv.A)), 4);
    close("Summary", 3);
    close("Document", 2);
  }
  close("Documents", 1);
  close("TorvinExchange", 0);
  const QString path = QDir(fs::resolveNoCase(run.ExpDir())).absoluteFilePath(TxwFileName(now));
  // The path is added to written only after Save has returned.
  w.Save(path);
  run.written << path;
}

}  // namespace lmw::maker
