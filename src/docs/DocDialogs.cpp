/*
 * Turns dialog answers into result codes and stored bases, holds the shared values in
 * function-local statics that callers read and change by reference, reads invoice kinds from an
 * ini file and composes the shortage texts. NklKindEntries supplies the list to choose from, and
 * NklKindOf then opens the ini file again for the chosen section, so it sees the file as it is at
 * that moment. ApplyEditCount is the one function here that changes a document line.
 */
#include "docs/DocDialogs.h"
#include "docs/DocStandartStorage.h"

#include <QFileInfo>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/DataModCore.h"
#include "model/reports/RepItogList.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

int SaveDlgResult(TSaveChoice c) {
  switch (c) {
    case TSaveChoice::Rewrite: return 1;
    case TSaveChoice::FreeNumber: return 22;
    case TSaveChoice::NextNumber: return 21;
    // DoNotWrite lands here, and so would a value outside the enum, which therefore counts as not
    // writing.
    default: return 2;
  }
}

bool SaveDlgFreeAllowed() {
  return docStandartStorage().FreeNumbersOffered() && globals().ConfigCode != QStringLiteral("Brosk");
}

TSaveChoice SaveDlgPreset(TSaveChoice preset) {
  if (!SaveDlgFreeAllowed() && preset == TSaveChoice::FreeNumber) return TSaveChoice::NextNumber;
  return preset;
}

TSaleValues& saleValues() {
  static TSaleValues v;
  return v;
}

// Position 10 gives 101 and 16 gives 107; a position outside 10..16 is returned as it is, with no
// range check.
int SaleBaseFromPosition(int position) { return (position >= 10 && position <= 16) ? position + 91 : position; }

QStringList SaleDopCenEntries() {
  QStringList out;
  for (int i = 1; i <= 14; ++i) out << QStringLiteral("доп. цена ") + QString::number(i);
  return out;
}

double& totalSumValue() {
  static double v = 0;
  return v;
}

int& chosenKindValue() {
  static int v = 0;
  return v;
}

namespace {
// Null stands for both an unset path and an absent file, so callers treat either as "no kinds set
// up" and not as an error.
std::shared_ptr<ini::IniFile> selectIni() {
  const QString path = fileTable().iniSelect.path;
  if (path.isEmpty() || !QFileInfo::exists(path)) return nullptr;
  return std::make_shared<ini::IniFile>(path);
}
}  // namespace

std::vector<TNklKindEntry> NklKindEntries() {
  std::vector<TNklKindEntry> out;
  try {
    const auto ini = selectIni();
    if (!ini) return out;
    for (int s = 0; s <= 10; ++s) {
      // Blank sections are skipped, so a place in the list is not a section number: with Info only
      // in 0 and 3, the second entry has section 3.
      const QString info = ini->readString(QString::number(s), QStringLiteral("Info"), QString()).trimmed();
      if (!info.isEmpty()) out.push_back({s, info});
    }
  } catch (...) {
    // A failure halfway drops the entries already read: the caller gets the full list or an empty
    // one.
    out.clear();
  }
  return out;
}

TNklKind NklKindDefaults() {
  TNklKind k;
  k.Sh = globals().DefShSkl;
  k.Org = globals().DefOrgCode;
  k.TCode = 1;
  return k;
}

TNklKind NklKindOf(const TNklKindEntry& entry) {
  const TNklKind def = NklKindDefaults();
  try {
    const auto ini = selectIni();
    if (!ini) return def;
    const QString s = QString::number(entry.section);
    TNklKind k;
    // A key missing from the section falls back on its own default, while an exception discards
    // the half-filled k and returns def whole.
    k.Sh = ini->readInteger(s, QStringLiteral("Sh"), def.Sh);
    k.Org = ini->readInteger(s, QStringLiteral("Org"), def.Org);
    k.TCode = ini->readInteger(s, QStringLiteral("TCode"), 1);
    k.GrupOnly = ini->readString(s, QStringLiteral("GrupOnly"), QString());
    k.GrupNot = ini->readString(s, QStringLiteral("GrupNot"), QString());
    k.MarkOnly = ini->readString(s, QStringLiteral("MarkOnly"), QString());
    k.MarkNot = ini->readString(s, QStringLiteral("MarkNot"), QString());
    return k;
  } catch (...) {
    return def;
  }
}

QStringList EditCountReasons() {
  return {QStringLiteral("пересорт склад"),
          QStringLiteral("недовложение в упаковке"),
          QStringLiteral("отказ"),
          QStringLiteral("брак"),
          QStringLiteral("пересорт накладная"),
          QStringLiteral("недовложение по складу"),
          QStringLiteral("недостача склада"),
          QStringLiteral("маленький срок реализации")};
}

bool ApplyEditCount(Prihod_2& line, const Naklad_1& header, double newKol, int reason) {
  const double old = line.kol();
  if (newKol == old) return false;
  const TDateTime d = EncodeDateSafe(header.d(), header.m(), header.g());
  const TDateTime now = fromQDateTime(sys::clock().now());
  // Logged before the line is changed: the line passed still holds the old quantity, and if
  // logging throws, it keeps it.
  docStandartStorage().LogEditCount(header, line, old, newKol, reason, d, now);
  line.setKol(newKol);
  return true;
}

TShortageTexts ShortageTexts(const QString& name, double nn, double need, double shortage) {
  TShortageTexts t;
  // Need 10 with shortage 4 leaves 6, the "not enough" warning; shortage 10 leaves 0, the "absent"
  // one.
  const double have = need - shortage;
  t.warning = have <= 0 ? QStringLiteral("Указанный товар отсутствует на учетном счете")
                        : QStringLiteral("Недостаточное количество товара");
  t.name = QStringLiteral("Наименование ") +
           QStringLiteral("%1").arg(static_cast<qint64>(std::trunc(nn)), 5, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           name;
  auto num = [](double v) { return FmtKolType(3, IsWholeNumber(v) ? 0 : 2, QStringLiteral("f"), v); };
  t.need = QStringLiteral("Требуется  ") + num(need);
  t.have = QStringLiteral("В наличии ") + num(have);
  t.lack = QStringLiteral("Недостаток ") + num(shortage);
  // The same figure as in t.have, without the padding spaces.
  t.proposal = num(have).trimmed();
  return t;
}

}  // namespace lmw
