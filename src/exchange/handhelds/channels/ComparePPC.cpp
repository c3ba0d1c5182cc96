#include "exchange/handhelds/channels/ComparePPC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/DataSetXml.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace compare {

const QString kKey = QStringLiteral("EdMobDirSklad");

bool sameKol(double a, double b) {
  return std::fabs(a - b) <= std::numeric_limits<double>::epsilon() * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

QStringList textLines(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), file, 0);
  return cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'));
}

}  // namespace compare

QString CompareWorkDir() { return handheld::ReadMobDir(compare::kKey); }

void SetCompareWorkDir(const QString& dir) {
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile(MobIniPath()).writeString(QStringLiteral("Def"), handheld::MobDirKey(compare::kKey), dir);
}

QStringList ListCollectFiles(const QString& dir) {
  QStringList out;
  for (const QString& n : QDir(fs::resolveNoCase(dir)).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (n.contains(QStringLiteral("-.in"))) out << n;
  return out;
}

CompareDoc LoadCollectFile(const QString& file, CompareFilter filter) {
  CompareDoc d;
  if (!QFileInfo::exists(file)) return d;
  const QString collect = fs::joinPath(globals().DirTemp, QStringLiteral("collect.txt"));
  const QString info = fs::joinPath(globals().DirTemp, QStringLiteral("collect_it.txt"));
  XmlDataSetToCsv(collect, file, QStringLiteral("TabCollect"),
                  {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Count"), QStringLiteral("OstCount"),
                   QStringLiteral("Mip"), QStringLiteral("MipCount"), QStringLiteral("RDat"), QStringLiteral("ZCen"),
                   QStringLiteral("RCen"), QStringLiteral("Mera"), QStringLiteral("Group")},
                  false);
  XmlDataSetToCsv(info, file, QStringLiteral("TabInfo"),
                  {QStringLiteral("Info01"), QStringLiteral("Info02"), QStringLiteral("Info03"), QStringLiteral("Info04"),
                   QStringLiteral("Info05")},
                  false);
  for (QString line : compare::textLines(collect)) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    const TNkElem e = TNkElem::Create14(line);
    if (e.tl.nn() <= 0) continue;
    d.KolTotal += e.tl.kol();
    d.DocTotal += e.tl.sum();
    const bool equal = e.tl.kol() == e.tl.sum();
    if (filter == CompareFilter::Differ && equal) continue;
    if (filter == CompareFilter::Match && !equal) continue;
    d.Lines.push_back(e);
  }
  std::stable_sort(d.Lines.begin(), d.Lines.end(),
                   [](const TNkElem& a, const TNkElem& b) { return a.tl.name() < b.tl.name(); });
  const QStringList head = compare::textLines(info);
  const QString first = head.isEmpty() ? QString() : head.first().trimmed();
  d.Info = GetSemicolonField(first, 4) + QStringLiteral(" * ") + GetSemicolonField(first, 2) +
           QStringLiteral(" * соответствие ") + FmtKolType(1, 1, QStringLiteral("f"), d.MatchPercent()) +
           QStringLiteral("%");
  d.loaded = true;
  return d;
}

int CompareColor(const TNkElem& e) {
  if (compare::sameKol(e.tl.kol(), e.tl.sum())) return 1;
  return e.tl.kol() > e.tl.sum() ? 2 : 0;
}

QString CompareCell(const TNkElem& e, int col, int row) {
  const int d = globals().DigitsKol;
  switch (col) {
    case 0: return QLatin1Char(' ') + QString::number(row + 1);
    case 1: return e.tl.name();
    case 2: return FmtKolZero(10, d, QStringLiteral("- "), e.tl.kol());
    case 3: return FmtKolZero(10, d, QStringLiteral("- "), e.tl.sum());
    case 4: return FmtKolZero(10, d, QStringLiteral("- "), e.tl.kol() - e.tl.sum());
    case 5: return DateToShortStr(PackDateToDate(e.tl.dt_r()));
  }
  return {};
}

bool DeleteCollectFile(const QString& file) {
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("DelFiles"));
  QDir().mkpath(fs::resolveNoCase(dir));
  const QString to = fs::joinPath(fs::resolveNoCase(dir), QFileInfo(file).fileName());
  QFile::remove(to);
  CopyFileKeepDate(file, to);
  const QFileInfo fi(file);
  if (fi.isSymLink() || !fi.isDir()) return QFile::remove(file);
  return QDir(file).removeRecursively();
}

}  // namespace lmw::reps
