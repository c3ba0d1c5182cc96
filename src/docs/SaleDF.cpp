#include "docs/SaleDF.h"

#include <QStringList>

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/FileTable.h"

namespace lmw {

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
bool controlsInDb() { return globals().FlagSQL && !globals().FlagCloud; }
QString groupKey() { return QStringLiteral("SelGrupSet_") + QString::number(globals().CurOperCode); }
}  // namespace

QString SaleDFSectionName() { return QStringLiteral("FormSaleDF_") + QString::number(globals().CurOperCode); }

void LoadSaleDFControls(std::vector<TSaleDFControl>& controls) {
  const QString sec = SaleDFSectionName();
  const bool db = controlsInDb();
  try {
    if (db) {
      auto& dm = DataModOptions();
      dm.StartR11();
      for (TSaleDFControl& c : controls) {
        if (c.kind == TSaleDFControl::Index) c.index = dm.OptIniReadInteger(sec, c.name, c.index);
        if (c.kind == TSaleDFControl::State) c.state = dm.OptIniReadBool(sec, c.name, c.state);
        if (c.kind == TSaleDFControl::Text) c.text = dm.OptIniReadString(sec, c.name, c.text);
      }
      dm.CommitR11();
      return;
    }
    const auto& ini = fileTable().iniOptions.ini;
    if (!ini) return;
    for (TSaleDFControl& c : controls) {
      if (c.kind == TSaleDFControl::Index) c.index = ini->readInteger(sec, c.name, c.index);
      if (c.kind == TSaleDFControl::State) c.state = ini->readBool(sec, c.name, c.state);
      if (c.kind == TSaleDFControl::Text) c.text = ini->readString(sec, c.name, c.text);
    }
  } catch (...) {  // the controls keep what they show
  }
}

void SaveSaleDFControls(const std::vector<TSaleDFControl>& controls) {
  if (globals().FlagCD) return;
  const QString sec = SaleDFSectionName();
  try {
    if (controlsInDb()) {
      auto& dm = DataModOptions();
      for (const TSaleDFControl& c : controls) {
        if (c.kind == TSaleDFControl::Index) dm.OptIniWriteInteger(sec, c.name, c.index);
        if (c.kind == TSaleDFControl::State) dm.OptIniWriteBool(sec, c.name, c.state);
        if (c.kind == TSaleDFControl::Text) dm.OptIniWriteString(sec, c.name, c.text);
      }
      return;
    }
    const auto& ini = fileTable().iniOptions.ini;
    if (!ini) return;
    for (const TSaleDFControl& c : controls) {
      if (c.kind == TSaleDFControl::Index) ini->writeInteger(sec, c.name, c.index);
      if (c.kind == TSaleDFControl::State) ini->writeBool(sec, c.name, c.state);
      if (c.kind == TSaleDFControl::Text) ini->writeString(sec, c.name, c.text);
    }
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
      if (ok && code >= 0 && code <= 207) out.insert(code);
    }
  } catch (...) {
  }
  return out;
}

void SaveSaleDFGroups(const std::set<int>& groups) {
  QString text;
  for (int code : groups)
    if (code >= 0 && code <= 207) text += QString::number(code) + QLatin1Char(';');
  try {
    WorkstationIni().writeString(QStringLiteral("SelGrupSet"), groupKey(), text);
  } catch (...) {
  }
}

}  // namespace lmw
