#include "store/upgrade/UpgradeFlatStore.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/fs/RecordFile.h"
#include "store/lock/FileMoves.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StoreServices.h"
#include "store/upgrade/UpgradeRules.h"

namespace lmw {

using upgrade::Family;

namespace {

struct Conv {
  Family family;
  int oldSize, newSize;
};

struct Step {
  int32_t from, to;
  bool inPlace;
  std::vector<Conv> convs;  // in the order the step converts them
};

constexpr Family Money = Family::Money, Cards = Family::Counterparties, Invoices = Family::Invoices,
                 Receipts = Family::Receipts, Transfers = Family::Transfers, Goods = Family::Goods,
                 Lines = Family::Lines, Acts = Family::Acts;

// clang-format off
const std::vector<Step>& steps() {
  static const std::vector<Step> k = {
      {20060313, 20060719, false, {{Money, 719, 720}, {Invoices, 184, 201}, {Receipts, 124, 136}, {Goods, 733, 733},
                                   {Lines, 761, 761}, {Acts, 851, 851}}},
      {20060719, 20060809, false, {{Invoices, 201, 209}}},
      {20060809, 20060901, true, {{Lines, 761, 761}, {Goods, 733, 733}}},
      {20060901, 20060923, false, {{Receipts, 136, 140}}},
      {20060923, 20061009, false, {{Lines, 761, 882}, {Acts, 851, 972}}},
      {20061009, 20061023, false, {{Lines, 882, 1113}, {Acts, 972, 1203}, {Goods, 733, 834}}},
      {20061023, 20061116, false, {{Cards, 679, 994}}},
      {20061116, 20070221, true, {{Lines, 1113, 1113}, {Goods, 834, 834}}},
      {20070221, 20070227, false, {{Cards, 994, 1116}, {Invoices, 209, 217}}},
      {20070227, 20070605, false, {{Invoices, 217, 298}}},
      {20070605, 20070629, false, {{Invoices, 298, 306}}},
      {20070629, 20070823, false, {{Lines, 1113, 1193}, {Acts, 1203, 1283}, {Goods, 834, 914}}},
      {20070823, 20070829, false, {{Receipts, 140, 156}, {Invoices, 306, 322}, {Transfers, 103, 119}}},
      {20070829, 20071004, false, {{Cards, 1116, 1343}}},
      {20071004, 20080527, false, {{Cards, 1343, 1363}}},
      {20080527, 20080929, false, {{Invoices, 322, 334}}},
      {20080929, 20081010, false, {{Invoices, 334, 350}}},
      {20081010, 20081029, false, {{Cards, 1363, 1391}}},
      {20081029, 20081113, false, {{Lines, 1193, 1214}, {Acts, 1283, 1304}, {Goods, 914, 935}}},
      {20081113, 20090512, false, {{Invoices, 350, 358}}},
      {20090512, 20090618, false, {{Money, 720, 821}, {Cards, 1391, 1391}}},
      {20090618, 20111003, false, {{Cards, 1391, 1404}}},
      {20111003, 20111017, false, {{Cards, 1404, 1411}}},
      {20111017, 20111212, false, {{Cards, 1411, 1564}}},
      {20111212, 20121015, false, {{Cards, 1564, 1781}}},
      {20121015, 20130328, false, {{Cards, 1781, 1882}}},
      {20130328, 20130603, false, {{Lines, 1214, 1214}, {Acts, 1304, 1304}, {Goods, 935, 935}}},
      {20130603, 20130604, false, {{Money, 821, 821}}},
      {20130604, 20150430, false, {{Cards, 1882, 1882}}},
      {20150430, 20150506, false, {{Lines, 1214, 1218}, {Acts, 1304, 1308}, {Money, 821, 739},
                                   {Invoices, 358, 370}, {Receipts, 156, 160}}},
  };
  return k;
}

// Versions older than the first step's source: no conversion from them.
constexpr int32_t kOldVersions[] = {
    19995, 19996, 19997, 19998, 19999, 199911, 199912, 9911, 20000000, 20000118, 20000224, 20000315, 20000517,
    20000525, 20000714, 20000830, 20000922, 20000923, 20001012, 20001122, 20010302, 20010323, 20010523, 20010609,
    20011115, 20011126, 20011128, 20020221, 20020522, 20020524, 20020913, 20020921, 20021025, 20030425, 20030528,
    20030725, 20031017, 20031115, 20040310, 20040831, 20040915, 20041007, 20050323, 20050402, 20050907, 20051021,
    20051115, 20051206};
// clang-format on

std::vector<const StoreFile*> filesOf(Family f, bool inPlace) {
  const FileTable& t = fileTable();
  switch (f) {
    case Family::Money: return {&t.balans, &t.balansft};
    case Family::Counterparties: return {&t.klient, &t.bz_pk};
    case Family::Invoices: return {&t.nz_a, &t.nz_food};
    case Family::Receipts: return {&t.pz_a, &t.pz_arh, &t.az_a};
    case Family::Transfers: return {&t.vz_a};
    case Family::Goods: return {&t.baza, &t.initbaza};
    case Family::Lines:
      // The in-place passes leave the lines of production acts and norms.
      if (inPlace) return {&t.pt_a, &t.pt_arh, &t.nt_a, &t.vt_a, &t.at_a};
      return {&t.pt_a, &t.pt_arh, &t.nt_a, &t.vt_a, &t.at_a, &t.wt_a, &t.wt_norm};
    case Family::Acts: return {&t.wz_a, &t.wz_norm};
  }
  return {};
}

int stepNo(const Step& s) { return static_cast<int>(&s - steps().data()) + 1; }

const QString& versionPath() { return fileTable().version.path; }
// The next version, written in full before it takes the version file's
// place; while it exists, the step it names has all its new files written.
QString stagedVersionPath() { return versionPath().left(versionPath().size() - 4) + QStringLiteral(".new"); }

// X.new beside X.dat; X.old in the temporary folder.
QString newPath(const QString& dat) {
  const QFileInfo f(dat);
  return f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QStringLiteral(".new");
}
QString oldPath(const QString& dat) {
  return fs::joinPath(globals().DirTemp,
                      QLatin1Char('\\') + QFileInfo(dat).completeBaseName() + QStringLiteral(".old"));
}

QByteArray firstLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, 0);
  QByteArray line = f.readLine(256);
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line;
}

int32_t readVersionOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, 0);
  const QByteArray all = f.read(4096);
  qsizetype i = 0;
  while (i < all.size() && (all[i] == ' ' || all[i] == '\t' || all[i] == '\r' || all[i] == '\n')) ++i;
  if (i == all.size()) return 0;  // nothing to read: as the driver's own new file
  qsizetype j = i;
  if (all[j] == '-' || all[j] == '+') ++j;
  while (j < all.size() && all[j] >= '0' && all[j] <= '9') ++j;
  bool ok = false;
  const int32_t v = all.mid(i, j - i).toInt(&ok);
  if (!ok) throw fs::IoError(QStringLiteral("Ошибка чтения версии формата данных"), path, 0);
  return v;
}

void writeWhole(const QString& path, const QByteArray& data) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush())
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  fs::RecordFile sync(path, 1);
  sync.open(fs::RecordFile::ReadWrite);
  sync.sync();
}

QByteArray versionLine(int32_t v) { return QByteArray::number(v) + "\r\n"; }

// Whole or not at all: a staged version that exists names a step whose new
// files are all written.
void stageVersion(int32_t v) {
  const QString tmp = stagedVersionPath() + QStringLiteral(".tmp");
  writeWhole(tmp, versionLine(v));
  fs::moveFile(tmp, stagedVersionPath());
}
void commitVersion() { fs::moveFile(stagedVersionPath(), versionPath()); }

void upgradeFlatStoreFatal(const QString& text) {
  ShowMessage({QStringLiteral("Ошибка !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  throw StoreFatalError(text);
}

// One file of a rotated step.
struct Job {
  Conv conv;
  QString dat;
};

std::vector<Job> jobsOf(const Step& s) {
  std::vector<Job> jobs;
  for (const Conv& c : s.convs)
    for (const StoreFile* f : filesOf(c.family, s.inPlace)) jobs.push_back({c, f->path});
  return jobs;
}

bool mayBeMissing(const Step& s, const Job& j) {
  return s.to == CurrentFormatVersion && j.dat == fileTable().balansft.path;
}

// Writes X.new of one file from its whole old records. buf is the step's one
// buffer for converted records: kept over its files, grown as needed.
void writeNew(const Step& s, const Job& j, upgrade::RuleStats& stats, StoreProgressScope& progress, int stage,
              int stages, std::vector<unsigned char>& buf) {
  fs::RecordFile in(j.dat, j.conv.oldSize), out(newPath(j.dat), j.conv.newSize);
  out.rewrite();
  in.open(fs::RecordFile::ReadOnly);
  const qint64 n = in.count();
  if (n == 0) {
    out.sync();
    return;
  }
  // Its whole length is known: its space taken at once, not page by page.
  out.reserveSpace(n);
  const int step = stepNo(s);
  const qint64 batch = std::max<qint64>(1, (1 << 20) / j.conv.oldSize);
  const size_t need = static_cast<size_t>(batch * j.conv.newSize);
  if (buf.size() < need) buf.resize(need);
  for (qint64 i = 0; i < n; i += batch) {
    const qint64 k = std::min(batch, n - i);
    const unsigned char* old = in.view(i, k);
    upgrade::convertRecords(j.conv.family, step, old, j.conv.oldSize, buf.data(), j.conv.newSize, k, stats);
    // The new file holds the i records before these: nothing else writes it.
    out.writeManyWithin(i, i, k, buf.data());
    // On its way to disk while the next batch is converted, so that the sync
    // below waits for the last batch rather than for the whole file.
    out.startWriteback(i, k);
    progress.step(static_cast<int>(std::min<qint64>(i + k, INT32_MAX)),
                  static_cast<int>(std::min<qint64>(n, INT32_MAX)), stages, stage);
  }
  out.sync();
}

// Puts X.new in the place of X.dat, the old file into the temporary folder.
// Also finishes a rotation stopped between its two moves (X.dat gone, its
// old copy already in the temporary folder).
void rotate(const Job& j, FileMoves& moves) {
  const QString nw = newPath(j.dat);
  if (!fs::exists(nw)) return;  // rotated before
  if (fs::exists(j.dat)) {
    fs::removeIfExists(oldPath(j.dat));
    moves.move(j.dat, oldPath(j.dat));
  }
  moves.move(nw, j.dat);
}

void removeNew(const std::vector<Job>& jobs) noexcept {
  for (const Job& j : jobs) {
    try {
      fs::removeIfExists(newPath(j.dat));
    } catch (...) {
    }
  }
}

int64_t runRotated(const Step& s) {
  const std::vector<Job> all = jobsOf(s);
  std::vector<Job> jobs;
  upgrade::RuleStats stats;
  try {
    StoreProgressScope progress;
    std::vector<unsigned char> buf;
    for (const Job& j : all) {
      if (!fs::exists(j.dat) && mayBeMissing(s, j)) continue;
      jobs.push_back(j);
      writeNew(s, j, stats, progress, static_cast<int>(jobs.size()), static_cast<int>(all.size()), buf);
    }
    stageVersion(s.to);
  } catch (...) {
    removeNew(jobs);
    throw;
  }
  // The rotation's entries go on disk together, before the version that
  // says they are done.
  FileMoves moves(FileMoves::Together);
  try {
    for (const Job& j : jobs) rotate(j, moves);
    moves.syncFolders();
  } catch (...) {
    // Undone whole, the step is as if never begun; otherwise the staged
    // version lets the next attach finish the rotation.
    if (moves.undo()) {
      try {
        // The staged version goes first: without it the new files count
        // for nothing.
        fs::removeIfExists(stagedVersionPath());
        removeNew(jobs);
      } catch (...) {
      }
    }
    throw;
  }
  commitVersion();
  return stats.cutComments;
}

void runInPlace(const Step& s) {
  const int step = stepNo(s);
  for (const Job& j : jobsOf(s)) {
    fs::RecordFile f(j.dat, j.conv.oldSize);
    f.open(fs::RecordFile::ReadWrite);
    const qint64 n = f.count();
    std::vector<unsigned char> r(static_cast<size_t>(j.conv.oldSize));
    for (qint64 i = 0; i < n; ++i) {
      f.read(i, r.data());
      upgrade::convertInPlace(j.conv.family, step, r.data());
      f.write(i, r.data());
    }
    f.sync();
  }
  stageVersion(s.to);
  commitVersion();
}

// A step whose new files were all written before the program stopped:
// finishes its rotation instead of converting anew.
bool resumeStaged(const Step& s) {
  const QString staged = stagedVersionPath();
  if (!fs::exists(staged)) return false;
  if (readVersionOf(staged) != s.to) {
    fs::removeIfExists(staged);  // left by something else: not ours to finish
    return false;
  }
  FileMoves moves(FileMoves::Together);
  for (const Job& j : jobsOf(s)) rotate(j, moves);
  moves.syncFolders();
  commitVersion();
  return true;
}

QString question(const Step& s) {
  return QStringLiteral("Требуется конвертация данных из формата N ") + QString::number(s.from) +
         QStringLiteral(" в формат N ") + QString::number(s.to) +
         QStringLiteral(". Перед конвертацией рекомендуется сделать резервную копию данных. Продолжить ?");
}

void ensureVersionFile() {
  const QString path = versionPath();
  // Only a missing file is created: one that exists but cannot be read keeps
  // its version and fails below.
  if (!QFileInfo::exists(path)) {
    try {
      fs::placeNewFile(path, "0\r\n");
    } catch (const fs::IoError&) {  // told below
    }
  }
  if (!QFileInfo::exists(path))
    upgradeFlatStoreFatal(
        QStringLiteral("База данных недоступна.\rЕсли вы используете сетевую версию программы, то проверьте связь "
                       "с главным компьютером.\rЕсли вы используете один компьютер, то обратитесь к разработчику "
                       "програмы за консультацией."));
}

bool isOldVersion(int32_t v) {
  return v == 0 || std::find(std::begin(kOldVersions), std::end(kOldVersions), v) != std::end(kOldVersions);
}

}  // namespace

QString& FormatVersionText() {
  static QString text;
  return text;
}

int32_t ReadFormatVersion() { return readVersionOf(versionPath()); }

bool WriteCurrentFormatVersion() { return fs::placeNewFile(versionPath(), versionLine(CurrentFormatVersion)); }

void UpgradeFlatStore() {
  ensureVersionFile();
  for (;;) {
    const int32_t v = ReadFormatVersion();
    if (isOldVersion(v)) {
      FormatVersionText() = QString::fromLatin1(firstLine(versionPath()));
      // The files are in layouts this program cannot read: going on would
      // misread them.
      upgradeFlatStoreFatal(QStringLiteral("Для конвертации требуется программа версии программы не старше 2011 R3"));
    }
    const auto it = std::find_if(steps().begin(), steps().end(), [v](const Step& s) { return s.from == v; });
    if (it == steps().end()) break;
    const Step& s = *it;
    if (!MesQuestionWarn(question(s))) throw StoreUpgradeDeclined(QStringLiteral("Конвертация данных отменена"));
    int64_t cut = 0;
    {
      // Other workstations stay off the files while they are rewritten.
      FlatStoreLocker lock(FlatLockWrite);
      if (ReadFormatVersion() != v) continue;  // converted meanwhile by another workstation
      if (!resumeStaged(s)) {
        if (s.inPlace)
          runInPlace(s);
        else
          cut = runRotated(s);
      }
    }
    if (cut > 0)
      MesInfo(QStringLiteral("При конвертации сокращены до 10 символов дополнительные комментарии денежных операций: "
                             "%1. Прежние файлы сохранены в папке %2")
                  .arg(cut)
                  .arg(globals().DirTemp));
  }
  FormatVersionText() = QString::fromLatin1(firstLine(versionPath()));
}

}  // namespace lmw
