/*
 * Runs the check cycle of one handheld order monitor and decides what becomes of each order file.
 * RunCycle copies the settings into Values and then hands over to the base cycle; ProcessFolder
 * reads an order's header and sends the file down one route by its work code, client code and the
 * split settings. Values has to be filled before a folder is processed, because the routes take
 * their percentages and switches from it. Each file gets its own OrderRoutes, while the journal is
 * shared by all of them.
 */
#include "exchange/handhelds/autoorder/IntakeMonitor.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

#include "base/Globals.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/autoorder/ReturnRequests.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsLogs.h"

namespace lmw::reps {

// The table is built on the first call and lives as long as the program, so the returned reference
// stays valid. Numbers outside the range are clamped: 0 gives the first member, 20 the fifteenth.
const orders::WatcherMember& MonitorMember(int number) {
  static const std::array<orders::WatcherMember, 15> members = [] {
    std::array<orders::WatcherMember, 15> m{};
    for (int i = 0; i < 15; ++i)
      m[size_t(i)] = {"TFormAutoPPC", i + 1, "Автоматическое оформление заказов с КПК (", "*.zz", "", "", true, "",
                      "", {"", ""}};
    return m;
  }();
  return members[size_t(std::clamp(number, 1, 15) - 1)];
}

QString MonitorSuffix(int number) { return number <= 1 ? QString() : QString::number(number); }

IntakeMonitor::IntakeMonitor(int number, bool viewOnly)
    : OrderWatch(MonitorMember(number), MonitorSuffix(number), viewOnly), Number(number) {}

QString IntakeMonitor::Caption() const {
  return QStringLiteral("Автоматическое оформление заказов с КПК (") + QString::number(Number) +
         QStringLiteral(") ") + Settings.NameM;
}

// Takes sections 1 to 200 of the ini file. The percentage may be written with a comma, so "2,5"
// reads as 2.5; a missing folder, an unreadable number or zero leaves the section out. When two
// sections name the same folder, the later one wins.
void IntakeMonitor::LoadTotalNac() {
  Values.TotalNac.clear();
  const ini::IniFile mob(MobIniPath());
  for (int i = 1; i <= 200; ++i) {
    const QString sec = QString::number(i);
    const QString folder = ExchangeCode(mob.readString(sec, QStringLiteral("FTPDir"), QString()));
    bool ok = false;
    const double p =
        mob.readString(sec, QStringLiteral("TotalNac"), QString()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!folder.isEmpty() && ok && p != 0) Values.TotalNac[folder] = p;
  }
  // Every group starts at 100 percent, and only the Varnet configuration with UseMaxSale puts
  // other limits in. The group number indexes the table, hence the range check.
  Values.MaxProc.fill(100);
  if (globals().ConfigCode == QLatin1String("Varnet") && Settings.UseMaxSale)
    for (const auto& [gr, proc] : handheldStorage().GroupDiscountLimits())
      if (gr >= 1 && gr <= 200) Values.MaxProc[size_t(gr)] = proc;
}

void IntakeMonitor::RunCycle() {
  LoadTotalNac();
  // Copied at the start of every cycle, so a changed setting takes effect with the next one.
  Values.MinProcExe = Settings.MinProcExe;
  Values.AutoCar = Settings.AutoCar;
  Values.UseSale = Settings.UseSale;
  Values.UseOrg = Settings.UseOrg;
  Values.UseLastDay = Settings.UseLastDay;
  Values.UseSelPrc = Settings.UseSelPrc;
  Values.UseNetReserv = Settings.UseNetReserv;
  Values.CarCodeSV = Settings.CarCodeSV;
  // Read once and kept for later cycles; the storage is asked again only while the list is empty.
  if (Settings.DivMark && Values.MarkCodes.empty()) Values.MarkCodes = handheldStorage().MarkingKinds();
  OrderWatch::RunCycle();
}

void IntakeMonitor::AddFolderNotice(const QString& folder, const QString& text) {
  const QDateTime now = sys::clock().now();
  TLogPPC r;
  r.setDT(fromQDateTime(now));
  r.setOperCode(globals().CurOperCode);
  r.setKlName(QFileInfo(folder).fileName().left(100));
  // The texts are cut to 100 and 250 characters before they go into the journal record, so a long
  // path loses the end of its notice.
  r.setPrim((QStringLiteral("В папке ") + folder + text).left(250));
  r.setStatus(2);
  r.setOrgCode(-1);
  Journal.AddJournalRecord(r, now);
  if (onJournal) onJournal();
}

void IntakeMonitor::ProcessFolder(const QString& folder) {
  const QDir d(folder);
  // The lower-case folder name is the key under which OrderToSale looks up the folder's markup in
  // Values.TotalNac.
  const QString key = QFileInfo(folder).fileName().trimmed().toLower();
  if (!Settings.ItOnly) {
    // entryList returns a finished list, so part files the split routes write into this folder are
    // not picked up by the running loop.
    for (const QString& name : d.entryList({QStringLiteral("*.zz")}, QDir::Files, QDir::Name)) {
      const QString path = d.filePath(name);
      if (!Settings.ZOnly && name.contains(QLatin1String("_dolg.zz")))
        AddFolderNotice(folder, QStringLiteral(" обнаружен список оплат от \"ST-Чикаго\"."));
      OrderRoutes routes(Journal, Values);
      routes.sendMessage = sendMessage;
      // A file whose client code is neither a client nor an account is passed over: it stays in
      // the folder and gets no journal entry.
      if (!routes.ReadOrderHeader(path)) continue;
      // Return requests are tested first, so work code 5 decides even when the client code is an
      // account. The entry is written before the request is loaded and remains if the loading
      // throws.
      if (routes.H.WorkCode == 5) {
        const QDateTime now = sys::clock().now();
        TLogPPC r;
        r.setDT(fromQDateTime(now));
        r.setOperCode(globals().CurOperCode);
        r.setKlCode(routes.H.KlCode);
        r.setKlName((NameKl(routes.H.KlCode, false) + QStringLiteral(" (") + QFileInfo(folder).fileName() +
                     QLatin1Char(')'))
                        .left(100));
        r.setPrim(QStringLiteral("Заявка на возврат."));
        r.setUID(routes.H.UID.left(50));
        // The header counts organisations from 1, the journal from 0.
        r.setOrgCode(routes.H.OrgCode - 1);
        r.setStatus(2);
        Journal.AddJournalRecord(r, now);
        LoadReturnRequest(path, key);
      } else if (routes.H.FlagVDoc) {
        routes.OrderToTransfer(path);
      } else if (Settings.DivMark) {
        routes.SplitByMarking(path, key);
      } else if (Settings.DivSek) {
        routes.SplitBySections(path, key);
      } else {
        routes.OrderToSale(path, key, QString());
      }
      if (onJournal) onJournal();
    }
  }
  // ZOnly leaves just the order files to this monitor; ItOnly above does the reverse and leaves
  // just the notices.
  if (Settings.ZOnly) return;
  auto has = [&](const char* f) { return QFileInfo::exists(d.filePath(QLatin1String(f))); };
  if (has("dolg.zip") && has("plan.zip")) AddFolderNotice(folder, QStringLiteral(" обнаружены необработанные итоги дня."));
  if (has("dolg.zz")) AddFolderNotice(folder, QStringLiteral(" обнаружен список оплат (dolg.zz)."));
  if (has("qdoc.txt")) AddFolderNotice(folder, QStringLiteral(" обнаружен список накладных."));
  if (has("trust.zz")) AddFolderNotice(folder, QStringLiteral(" обнаружен список необходимых доверенностей."));
  if (has("trlist.zz")) AddFolderNotice(folder, QStringLiteral(" обнаружен список использованных доверенностей."));
}

}  // namespace lmw::reps
