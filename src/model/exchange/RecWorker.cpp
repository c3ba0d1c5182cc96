/*
 * Supplies the record functions that need more than field defaults: composed names, status texts,
 * and records stamped with the current date, time or shop.
 */
#include "model/exchange/RecWorker.h"

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "model/ShortText.h"

namespace lmw {

QString TRecWorker::FullName() const {
  return ShortText(TrimCtl(LastName + QLatin1Char(' ') + FirstName + QLatin1Char(' ') + MiddleName));
}

// Status 0, which a new record has, and any code outside 1..4 give an empty text.
QString TRecWorker::GetStatusName() const {
  switch (Status) {
    case 1: return QStringLiteral("Больничный");
    case 2: return QStringLiteral("Отпуск б/с");
    case 3: return QStringLiteral("Отпуск");
    case 4: return QStringLiteral("Выходной");
    default: return QString();
  }
}

TRecCRM TRecCRM::Create01() {
  TRecCRM r;
  r.Shop = globals().DiscountShopCode;
  r.Dat = TodayDate();
  r.Work = QStringLiteral("примерка");
  // Copied from Dat rather than asked for again, so both dates agree even when midnight passes
  // during the call.
  r.DepoDat = r.Dat;
  return r;
}

TRecGood TRecGood::Create01(int32_t NewCode, const QString& NewName, const QString& NewLocalName, int32_t NewGrCode,
                            int32_t NewVirtGrCode, int32_t NewTmCode, bool NewFlagUse) {
  // GrName, VirtGrName and TmName stay empty and OstKol stays 0; the caller fills them if it needs
  // them.
  TRecGood r;
  r.Code = NewCode;
  r.Name = NewName;
  r.LocalName = NewLocalName;
  r.GrCode = NewGrCode;
  r.VirtGrCode = NewVirtGrCode;
  r.TmCode = NewTmCode;
  r.FlagUse = NewFlagUse;
  return r;
}

TRecOrder TRecOrder::CreateNull() {
  TRecOrder r;
  r.REG_TIME = NowDateTime();
  return r;
}

}  // namespace lmw
