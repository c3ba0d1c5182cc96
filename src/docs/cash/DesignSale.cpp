#include "docs/cash/DesignSale.h"

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "base/StrUtils.h"
#include "db/DataMod.h"

namespace lmw {

TDesignSale LoadDesignSale() {
  TDesignSale d;
  if (!globals().FlagSQL) return d;
  TDataMod& dm = DataMod();
  d.ProcSale = dm.SelectInfoValFloat(2023, QStringLiteral("ProcSale"));
  d.ProcBonus = dm.SelectInfoValFloat(2023, QStringLiteral("ProcBonus"));
  d.Code = dm.SelectInfoValInt(2023, QStringLiteral("Code"));
  return d;
}

bool SaveDesignSale(const TDesignSale& old, const QString& sale, const QString& bonus, const QString& code) {
  if (!globals().FlagSQL) {
    // The values live in the database only: say so rather than seem saved.
    ShowMessCode(300);
    return false;
  }
  TDataMod& dm = DataMod();
  dm.UpdateInfoValFloat(2023, QStringLiteral("ProcSale"), StrToFloatDefDot(sale, old.ProcSale));
  dm.UpdateInfoValFloat(2023, QStringLiteral("ProcBonus"), StrToFloatDefDot(bonus, old.ProcBonus));
  bool ok = false;
  const int c = code.trimmed().toInt(&ok);
  dm.UpdateInfoVal(2023, QStringLiteral("Code"), ok ? c : old.Code);
  return true;
}

}  // namespace lmw
