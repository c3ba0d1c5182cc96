/*
 * Reads, writes and sorts settings lines, and tests whether a group is in a line's code list.
 * Loading and saving mirror each other: a line is split at its first equals sign and joined with
 * one again.
 */
#include "reports/sales/structures/SettingLines.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FileCopy.h"
#include "common/text/TextKeyMap.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

QString CommonSettingsPath(const QString& fileName) { return globals().DirCommon + QLatin1Char('/') + fileName; }

bool LoadSettingLines(const QString& path, TSettingLines& out) {
  out.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString text = cp::fromCp1251(f.readAll());
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty()) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Only the first "=" separates: "A=b=1" gives key "A" and codes "b=1". A line without one
    // becomes a key with no codes.
    out.push_back(eq < 0 ? TSettingLine{line, QString()} : TSettingLine{line.left(eq), line.mid(eq + 1)});
  }
  return true;
}

void SaveSettingLines(const QString& path, const TSettingLines& lines) {
  QStringList texts;
  for (const TSettingLine& l : lines) texts << l.key + QLatin1Char('=') + l.codes;
  const QByteArray bytes = TextFileBytes(texts);
  // The bytes are prepared beforehand, so the lock covers only the writing.
  FlatStoreLockerIfFree lock(FlatLockWrite);
  WriteFileReplacing(path, bytes);
}

TSettingLines SortedSettingLines(const TSettingLines& lines) {
  TextKeyMap<TSettingLine> sorted(KeyCase::Insensitive, KeyDuplicates::Accept);
  // The joined text is just the sort key and ignores case; the line itself is carried along
  // unchanged.
  for (const TSettingLine& l : lines) sorted.add(l.key + QLatin1Char('=') + l.codes, l);
  TSettingLines out;
  for (const auto& [text, l] : sorted) out.push_back(l);
  return out;
}

bool CodeInList(const QString& codes, int group) {
  return (QLatin1Char(';') + codes + QLatin1Char(';')).contains(QLatin1Char(';') + QString::number(group) + QLatin1Char(';'));
}

}  // namespace lmw::reports
