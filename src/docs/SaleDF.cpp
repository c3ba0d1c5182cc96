/*
 * Holds the values that two dialogs hand to the invoice, and remembers the markup dialog's
 * controls and goods groups between runs. The handed values live in process-wide statics, while
 * the remembered ones are stored under names ending in the current operator's code. Storage errors
 * are swallowed, so a failed read or write does not stop the caller.
 */
#include "docs/SaleDF.h"

#include <QStringList>

#include "base/Globals.h"
#include "docs/DocStandartStorage.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw {

// The reference leads to one shared object, so a value written through it stays for later callers
// until it is overwritten.
TNakl::TSaleDFValues& saleDFValues() {
  static TNakl::TSaleDFValues v;
  return v;
}

double& saleVKProc() {
  static double p = 0;
  return p;
}

double SaleDFAmount(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

int SaleDFSection(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

namespace {
QString groupKey() { return QStringLiteral("SelGrupSet_") + QString::number(globals().CurOperCode); }
}  // namespace

QString SaleDFSectionName() { return QStringLiteral("FormSaleDF_") + QString::number(globals().CurOperCode); }

void LoadSaleDFControls(std::vector<TSaleDFControl>& controls) {
  try {
    docStandartStorage().ReadWindowOptions(SaleDFSectionName(), controls);
  } catch (...) {  // the controls keep what they show
  }
}

void SaveSaleDFControls(const std::vector<TSaleDFControl>& controls) {
  if (globals().FlagCD) return;
  try {
    docStandartStorage().WriteWindowOptions(SaleDFSectionName(), controls);
  } catch (...) {  // the settings are only remembered
  }
}

std::set<int> LoadSaleDFGroups() {
  std::set<int> out;
  try {
    const QString text = WorkstationIni().readString(QStringLiteral("SelGrupSet"), groupKey(), QString());
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int code = part.trimmed().toInt(&ok);
      // Bad entries are skipped one by one: "3;x;300;7" gives 3 and 7.
      if (ok && code >= 0 && code <= 207) out.insert(code);
    }
  } catch (...) {
  }
  return out;
}

void SaveSaleDFGroups(const std::set<int>& groups) {
  QString text;
  // The set makes the text ascending and free of duplicates.
  for (int code : groups)
    if (code >= 0 && code <= 207) text += QString::number(code) + QLatin1Char(';');
  try {
    WorkstationIni().writeString(QStringLiteral("SelGrupSet"), groupKey(), text);
  } catch (...) {
  }
}

}  // namespace lmw
