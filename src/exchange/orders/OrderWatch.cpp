/*
 * Turns order files dropped into watched folders into invoices. A one-shot timer calls TIntTimer,
 * which runs RunCycle over the folders, ProcessFolder over a folder's files and ReadOrderFile over
 * a workbook, whose lines InvoiceOrder hands to the invoice step. A workbook is moved away only
 * when no section failed; until then done_ remembers which sections exist. A second timer,
 * TInfoTimer, shows the state and revives a watch that stayed off. The bar-code map is kept in
 * barCache_ between passes and lent to listBar_ during one.
 */
#include "exchange/orders/OrderWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FileCopy.h"
#include "exchange/orders/OrderInvoiceStep.h"
#include "platform/fs/SharedAppend.h"
#include "platform/office/WorkbookReader.h"
#include "platform/sys/Clock.h"
#include "shell/Scheduler.h"
#include "store/records/RecordsLogs.h"

namespace lmw::orders {

// ---- the parts made ----

QString DoneParts::Key(const QString& path, int section) {
  // Name, size, modification time and section, joined by tabs. The folder is left out, so a moved
  // file keeps its key, while a file changed in size or time gets new keys and counts as not yet
  // made.
  const QFileInfo fi(path);
  return fi.fileName() + QLatin1Char('\t') + QString::number(fi.size()) + QLatin1Char('\t') +
         QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\t') + QString::number(section);
}

void DoneParts::reload() {
  // Emptied first, so a list file that does not exist yet means that nothing has been made.
  keys_.clear();
  QFile f(CommonFile(QStringLiteral("orderdone") + win_ + QStringLiteral(".txt")));
  if (!f.open(QIODevice::ReadOnly)) return;
  for (QString l : cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'))) {
    l.remove(QLatin1Char('\r'));
    if (!l.isEmpty()) keys_.insert(l);
  }
}

bool DoneParts::has(const QString& key) {
  reload();  // another workstation may have made it
  return keys_.count(key) != 0;
}

void DoneParts::add(const QString& key) {
  // The file is what counts, since has() rereads it before answering. The line ends in CR LF;
  // reload splits at LF and drops the CR.
  fs::appendShared(CommonFile(QStringLiteral("orderdone") + win_ + QStringLiteral(".txt")), cp::toCp1251(key) + "\r\n");
  keys_.insert(key);
}

// ---- the window's core ----

OrderWatch::OrderWatch(const WatcherMember& member, const QString& suffix, bool viewOnly)
    : Member(member),
      WinName(suffix),
      FlagViewOnly(viewOnly),
      Settings(WinName),
      Journal(WinName),
      done_(WinName) {
  // Settings come first: StartWatch below takes its interval from them. An empty mask or map name
  // in the member's row means there is nothing to load for it.
  Settings.load();
  if (*Member.mask) Folders = LoadFolderList(WinName);
  if (*Member.clientMap) ClientMap.load(CommonFile(QLatin1String(Member.clientMap)));
  if (*Member.goodsMap) GoodsMap.load(CommonFile(QLatin1String(Member.goodsMap)));
  if (*Member.localMap) LocalMap.load(CommonFile(QLatin1String(Member.localMap)));
  if (Member.timers) {
    StartWatch();
    scheduleInfo();
  }
  Journal.LoadJournal(sys::clock().now());
}

OrderWatch::~OrderWatch() {
  // Both timer callbacks hold this, so neither may stay scheduled once the object is gone.
  StopWatch();
  if (infoId_) shell::scheduler().cancel(infoId_);
}

QString OrderWatch::Caption() const {
  return QString::fromUtf8(Member.captionPrefix) + WinName + QStringLiteral(") ") + Settings.NameM;
}

void OrderWatch::status(QString& panel, const QString& text) {
  panel = text;
  if (onStatus) onStatus();
}

void OrderWatch::StartWatch() {
  // At most one watch shot is pending: an earlier one is cancelled before the new one is made.
  StopWatch();
  watchId_ = shell::scheduler().singleShot(IntervalMs(), [this] {
    // Cleared before the tick runs, because the shot has already fired: WatchOn() then reads
    // false, and StopWatch has no spent id to cancel.
    watchId_ = 0;
    TIntTimer();
  });
}

void OrderWatch::StopWatch() {
  if (watchId_) shell::scheduler().cancel(watchId_);
  watchId_ = 0;
}

void OrderWatch::scheduleInfo() {
  infoId_ = shell::scheduler().singleShot(5000, [this] {
    infoId_ = 0;
    TInfoTimer();
    // Scheduled again only after the tick has finished, so status ticks do not pile up.
    scheduleInfo();
  });
}

void OrderWatch::TIntTimer() {
  // A tick delivered while a cycle runs (the status timer restarted the
  // watch) never starts a second cycle inside it.
  if (running_) return;
  // A tick can also come from the test button while a shot is pending. The watch stays off during
  // the cycle and is started after it, so the interval runs from the end of one cycle to the next.
  StopWatch();
  if (!FlagViewOnly) {
    running_ = true;
    try {
      RunCycle();
    } catch (const std::exception& e) {
      // An error ends this cycle only: the watch is started again below. The text stays until a
      // later error replaces it.
      LastError = QString::fromUtf8(e.what());
    } catch (...) {
      LastError = QStringLiteral("?");
    }
    running_ = false;
  }
  StartWatch();
}

void OrderWatch::TInfoTimer() {
  const QString t = sys::clock().now().toString(QStringLiteral("hh:mm:ss"));
  if (WatchOn()) {
    status(Panel0, QStringLiteral("Наблюдение включено / интервал ") + QString::number(IntervalMs() / 60000) +
                       QStringLiteral(" минут"));
    TT = 0;
    return;
  }
  status(Panel0, QStringLiteral("Наблюдение остановлено ") + t);
  ++TT;
  // TT counts the status ticks, five seconds apart, with the watch off. At 15 minutes the interval
  // is 900000 ms: tick 180 gives exactly 900000, which is not more, so tick 181 starts the watch.
  // The product is 64-bit so that it cannot overflow int.
  if (qint64(5000) * TT > IntervalMs()) {
    StartWatch();
    status(Panel0, QStringLiteral("Аварийный старт ") + t);
    TT = 0;
  }
}

void OrderWatch::RunAutoRep() {
  // Unlike TIntTimer, this run does not start the watch again afterwards.
  StopWatch();
  if (FlagViewOnly) return;
  running_ = true;
  try {
    RunCycle();
  } catch (...) {
    // Unattended: every error is swallowed.
  }
  running_ = false;
}

void OrderWatch::ComBoxIntChange(const QString& text) {
  // The pending shot was made with the old interval, so it is dropped and the new interval counts
  // from now.
  StopWatch();
  Settings.setTimeIntText(text);
  StartWatch();
}

void OrderWatch::RunCycle() {
  const auto t = [] { return sys::clock().now().toString(QStringLiteral("hh:mm:ss")); };
  status(Panel1, QStringLiteral("Начало проверки ") + t());
  int found = 0;
  for (const QString& d : Folders) {
    // A folder that is missing or out of reach is skipped, not an error; the closing status shows
    // it as, say, 2/3.
    if (!QFileInfo(d).isDir()) continue;
    ++found;
    status(Panel1, QStringLiteral("Проверка ") + d);
    ProcessFolder(d);
  }
  status(Panel1, QStringLiteral("Конец проверки ") + t() + QStringLiteral("   ") + QString::number(found) +
                     QStringLiteral("/") + QString::number(Folders.size()));
}

QStringList OrderWatch::FolderFiles(const QString& folder) const {
  return QDir(folder).entryList({QLatin1String(Member.mask)}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

void OrderWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  const QStringList files = FolderFiles(folder);
  if (files.isEmpty()) return;
  // The token is taken before the map is read. If the catalogue changes during the read, the
  // stored token is the older one and the next pass reads again.
  const QByteArray version = orderStorage().GoodsVersion();
  if (version.isEmpty() || version != barCacheVersion_) {
    // Cleared before the read: if that throws, no old token is left to vouch for the map.
    barCacheVersion_.clear();
    barCache_ = orderStorage().GoodsByBarCode();
    // An empty map may be a read that failed: tried again at the next pass.
    if (!barCache_.empty()) barCacheVersion_ = version;
  }
  // The pass works on listBar_; the map goes back to the cache on every way out.
  listBar_.swap(barCache_);
  // The destructor also runs when a file's reader throws, so the map is not lost to the next pass.
  // Swapping avoids copying a large map, and listBar_ is left empty afterwards.
  struct Back {
    OrderWatch& w;
    ~Back() {
      w.barCache_.swap(w.listBar_);
      w.listBar_.clear();
    }
  } back{*this};
  for (const QString& f : files) ReadOrderFile(QDir(folder).filePath(f), QString());
}

void OrderWatch::ReportUnreadable(const QString& path, const QString& why) {
  // Section -1 stands for the file as a whole and cannot clash with the section numbers from 0 up.
  // A file saved anew has another key and is reported again.
  const QString key = DoneParts::Key(path, -1);
  if (done_.has(key)) return;
  // Marked before the journal is written, so a failing journal does not bring the same report back
  // at each cycle.
  done_.add(key);
  const QDateTime now = sys::clock().now();
  TLogPPC r;
  r.setDT(fromQDateTime(now));
  r.setOperCode(globals().CurOperCode);
  r.setPrim((QStringLiteral("Ошибка чтения файла ") + QFileInfo(path).fileName() + QStringLiteral(": ") + why).left(250));
  // The journal counts organisations from 0, the settings from 101: 101 is stored as 0, 103 as 2.
  r.setOrgCode(Settings.OrgCode - 101);
  Journal.AddJournalRecord(r, now);
  if (onJournal) onJournal();
}

int32_t OrderWatch::ClientOf(const QString& shop) const {
  bool ok = false;
  // A shop without a row gives an empty text, which fails the conversion just as a non-number
  // does.
  const int32_t client = ClientMap.value(shop).trimmed().toInt(&ok);
  return ok ? client : globals().DefKodPl;
}

bool OrderWatch::InvoiceOrder(const QString& path, int part, std::vector<TNkElem> lines, int32_t client,
                              const QString& uid, const std::function<void(OrderInvoiceStep&)>& setup) {
  OrderInvoiceStep step(Journal, StepValues());
  // Gives each part its own range of a thousand keys: part 2, section 15 is key number 2015.
  // Section numbers must stay below 1000 for the ranges not to overlap.
  const int base = part * 1000;
  step.sectionDone = [&](int sek) { return done_.has(DoneParts::Key(path, base + sek)); };
  step.markSectionDone = [&](int sek) { done_.add(DoneParts::Key(path, base + sek)); };
  // Runs after the two callbacks are set, so setup may replace them too.
  if (setup) setup(step);
  bool failed = false;
  // One failed section marks the whole order as failed, yet the others keep their results.
  // listBar_ is filled only while ProcessFolder is running.
  for (const SectionResult& r : step.Run(std::move(lines), client, uid, listBar_)) failed |= r.Failed;
  if (onJournal) onJournal();
  return !failed;
}

void OrderWatch::MoveToDayFolder(const QString& path) {
  const QFileInfo fi(path);
  const QString day =
      fi.absolutePath() + QLatin1Char('/') + sys::clock().now().toString(QStringLiteral("yyyy-MM-dd"));
  // The day folder lies inside the watched one, but FolderFiles lists only files directly in the
  // folder, so a moved workbook is not met again.
  QDir().mkpath(day);
  MoveFileKeepDate(path, day + QLatin1Char('/') + fi.fileName());
}

void OrderWatch::ReadOrderFile(const QString& path, const QString& uidPrefix) {
  Workbook9x7 wb;
  // Only the reading is guarded here. An error thrown by the invoice step leaves the cycle and is
  // caught in TIntTimer or RunAutoRep.
  try {
    wb = ReadWorkbook9x7(path);
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  // A part that could not be saved is made at a later cycle: the workbook stays.
  if (InvoiceOrder(path, 0, std::move(wb.Lines), ClientOf(wb.Shop), uidPrefix)) MoveToDayFolder(path);
}

InvoiceStepValues OrderWatch::StepValues() const {
  InvoiceStepValues v;
  v.ShCode = Settings.ShCode;
  v.OrgCode = Settings.OrgCode;
  v.DocType = Settings.DocType;
  v.MinProcExe = Settings.MinProcExe;
  v.UseLastDay = Settings.UseLastDay;
  v.AutoCar = Settings.AutoCar;
  v.DocTime = DocTime;
  v.FileTime = FileTime;
  return v;
}

BarGroups OrderWatch::LoadListBar() { return orderStorage().GoodsByBarCode(); }

// Compares the text of the names; the rows of 98 and 99 both name this file.
bool OrderWatch::SharedClientMap() const { return QLatin1String(Member.clientMap) == QLatin1String("auto9x7.txt"); }

void OrderWatch::FormClose() {
  // The map 98 and 99 share is written at each edit: a whole write here
  // would drop the other window's edits.
  if (*Member.clientMap && !SharedClientMap()) ClientMap.save(CommonFile(QLatin1String(Member.clientMap)));
  if (*Member.goodsMap) GoodsMap.save(CommonFile(QLatin1String(Member.goodsMap)));
  if (*Member.localMap) LocalMap.save(CommonFile(QLatin1String(Member.localMap)));
  // These options are stored at closing, while the interval is stored at each change.
  Settings.writeInt("ShCode", Settings.ShCode);
  Settings.writeInt("DocType", Settings.DocType);
  Settings.writeInt("OrgCode", Settings.OrgCode);
  if (Member.number == 98) Settings.writeBool("FVariant2", Settings.FVariant2);
  if (Member.number == 92) Settings.writeBool("UseCode", Settings.UseCode);
}

// ---- the 9x7 workbook ----

namespace {
QString cellText(const office::ReadCell& c) {
  if (c.kind != office::ReadCell::Number) return c.text;
  // Most of an order's numbers are whole (line numbers, quantities): below
  // 10^15 their fifteen significant digits are just their digits, which the
  // general conversion spends thousands of instructions on.
  const double v = c.number;
  // Negative zero is left to the general conversion, which keeps its sign. NaN fails the first
  // test and infinity the second, so the cast to int64_t stays in range. 4601234567890 takes this
  // path; 2.5 does not.
  if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
    // Fifteen digits and a sign fit easily, so to_chars cannot run out of room.
    char d[24];
    const char* end = std::to_chars(d, d + sizeof d, static_cast<int64_t>(v)).ptr;
    return QString::fromLatin1(d, end - d);
  }
  return QString::number(v, 'g', 15);
}
}  // namespace

Workbook9x7 ReadWorkbook9x7(const QString& path) {
  const office::SheetData sh = office::readWorkbookSheet(path, 0);
  Workbook9x7 out;
  out.Shop = cellText(sh.at(3, 3)).trimmed();
  // Cells count from 0: column k of the order is index k - 1.
  for (int r = 0; r < sh.rows; ++r) {
    bool ok = false;
    const int n = cellText(sh.at(r, 0)).trimmed().toInt(&ok);
    // Only rows whose first cell is a positive whole number are order lines, which passes over
    // headings, totals and blank rows.
    if (!ok || n <= 0) continue;
    const QString name = cellText(sh.at(r, 3)).trimmed().left(120);
    // A decimal comma becomes a point: "1,5" is passed on as "1.5".
    const QString kol = cellText(sh.at(r, 4)).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const QString cen = cellText(sh.at(r, 6)).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const QString bar = cellText(sh.at(r, 10)).trimmed().left(30);
    out.Lines.push_back(TNkElem::Create12b(name, bar, kol, cen));
  }
  return out;
}

}  // namespace lmw::orders
