/*
 * Carries a window's settings between its file and a MakerSettings, and gives a run its end date,
 * ticked groups and print file. LoadMakerIni and SaveMakerIni both walk row.controls and take
 * path, section and keys from the same helpers, so a change to one of the two walks usually needs
 * its twin in the other. Ticks loaded into settings.groups become, through TickedGroups, the set
 * that GroupPasses tests.
 */
#include "exchange/makers/engine/MakerRun.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/Utilities.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/ParamRec.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::maker {

// Group g lands in bit g % 8 of byte g / 8: group 10 sets bit 2 of byte 1. The 208 groups fill the
// 26 bytes exactly, so a larger GroupSet needs a larger array.
std::array<uint8_t, 26> GroupBytes(const GroupSet& set) {
  std::array<uint8_t, 26> b{};
  for (size_t g = 0; g < set.size(); ++g)
    if (set.test(g)) b[g / 8] = static_cast<uint8_t>(b[g / 8] | (1u << (g % 8)));
  return b;
}

QString MakerIniPath(const MakerWindowRow& row) {
  return fs::resolveNoCase(fs::joinPath(globals().DirCommon, QStringLiteral("\\") + QString::fromLatin1(row.iniFile)));
}

namespace {

// Sealing and opening both take their box from here, so a password is opened for the same COMMON
// folder it was sealed for.
sys::SecretBox box() { return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)); }

QString groupKey(int g) { return QStringLiteral("Grup") + QString::number(g); }

}  // namespace

MakerSettings LoadMakerIni(const MakerWindowRow& row, const QList<int>& groupsInUse, int repCode) {
  ini::IniFile f(MakerIniPath(row));
  const QString sec = MakerSection(row, repCode);
  MakerSettings s;
  for (const MakerControl& c : row.controls) {
    if (c.kind == MakerControl::Groups) {
      for (int g : groupsInUse) s.groups[g] = f.readBool(sec, groupKey(g), false);
      continue;
    }
    const QString key = QString::fromLatin1(c.key);
    // Set without looking at the file, so an old value left there has no effect. A Choice with the
    // default "a|b|c" starts as "a".
    if (c.unsaved) {
      s.values[key] = c.kind == MakerControl::Choice ? QString::fromUtf8(c.def).section(QLatin1Char('|'), 0, 0)
                                                     : QString::fromUtf8(c.def);
      continue;
    }
    if (c.kind == MakerControl::Check) {
      s.values[key] = f.readBool(sec, key, QLatin1String(c.def) == QLatin1String("1")) ? QStringLiteral("1")
                                                                                        : QStringLiteral("0");
      continue;
    }
    QString v = f.readString(sec, key, QString::fromUtf8(c.def));
    // Past this step values holds the opened password or an empty text, never the sealed one;
    // SaveMakerIni seals it again.
    if (c.masked) {
      try {
        v = box().open(v);
      } catch (const sys::SecretError&) {
        v.clear();  // another installation's key: the operator types it anew
        s.unreadable << key;
      }
    }
    s.values[key] = v;
  }
  return s;
}

void SaveMakerIni(const MakerWindowRow& row, const MakerSettings& s, const QList<int>& groupsInUse, int repCode) {
  const QString path = MakerIniPath(row);
  const QString sec = MakerSection(row, repCode);
  QList<ini::IniFile::Entry> entries;
  for (const MakerControl& c : row.controls) {
    if (c.kind == MakerControl::Groups) {
      for (int g : groupsInUse)
        entries.push_back({sec, groupKey(g), s.groups.value(g, false) ? QStringLiteral("1") : QStringLiteral("0")});
      continue;
    }
    if (c.readOnly || c.unsaved) continue;
    const QString key = QString::fromLatin1(c.key);
    // A key missing from values is written as an empty text: the control's default is applied on
    // loading, not here.
    QString v = s.values.value(key);
    if (c.trimmed) v = v.trimmed();
    if (c.masked) v = box().seal(v);
    entries.push_back({sec, key, v});
  }
  // The COMMON folder is shared by every workstation: written under the
  // store lock, the whole file replaced at once.
  FlatStoreLockerIfFree lock(2);
  ini::IniFile f(path);
  if (!f.writeStrings(entries))
    throw std::runtime_error(
        QStringLiteral("Не удалось записать файл настроек %1; прежние настройки сохранены.").arg(path).toStdString());
}

QString MakerRun::ExpDir() const { return settings.value("Dir").trimmed(); }

QString MakerRun::PrintFN() const {
  // The component name keeps apart the print files of windows whose rows share a word, as the two
  // Krzk rows do.
  return QStringLiteral("sale") + QString::fromLatin1(row->word) + QLatin1Char('-') + component + QStringLiteral(".txt");
}

QString MakerRun::PrintPath() const { return fs::joinPath(globals().DirTemp, PrintFN()); }

TDateTime ConditionsEndDate() {
  const TParamRec& p = CurParamRec();
  return EncodeDateSafe(p.de, p.me, p.ge);
}

void ForEachMakerGroup(const std::function<void(int code, const QString& name)>& f) {
  const NamedLists& lists = namedLists();
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = lists.GrupNames[size_t(g - 1)];
    // A group without a positive code of its own goes by its place counted from 1: the entry at
    // index 4 is handed over as 5.
    if (e.inUse()) f(int(e.Kod()) > 0 ? int(e.Kod()) : g, e.Name());
  }
}

GroupSet TickedGroups(const MakerSettings& s) {
  GroupSet set;
  // Keys outside 0..207 are skipped because bitset::set throws on them. If no tick remains, the
  // empty set lets every group pass in GroupPasses.
  for (auto it = s.groups.begin(); it != s.groups.end(); ++it)
    if (it.value() && it.key() >= 0 && it.key() <= 207) set.set(static_cast<size_t>(it.key()));
  return set;
}

QStringList MakerPrintLines(TDateTime start, const QString& expDir) {
  const QString bar(64, QLatin1Char('='));
  return {LogStampOperator(start), QString(), bar, QStringLiteral("Отчеты записаны в папку ") + expDir, bar, QString()};
}

namespace {

void writePrintFile(const QString& path, const QStringList& lines) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Opened without QIODevice::Text, since the loop below adds CR LF itself; on Windows that flag
  // would make each line end in CR CR LF.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(QStringLiteral("Не удалось создать файл %1").arg(path).toStdString());
  // The text is gathered first so that one write, and one comparison of its count, covers all
  // lines.
  QByteArray out;
  for (const QString& l : lines) out += cp::toCp1251(l) + "\r\n";
  if (f.write(out) != out.size())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
}

}  // namespace

void WriteMakerPrintFile(const QString& path, const QStringList& lines) { writePrintFile(path, lines); }

}  // namespace lmw::maker
