// The payer and the account of a sales invoice and the client rules around
// them: the debt blocks of choosing a payer, the credit limit, the minimum
// shipment and the block test of unattended order processing.
#include <QLocale>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/DocProcs.h"
#include "db/DataModCore.h"
#include "store/lock/FlatStoreLock.h"
#include "db/TableRecords.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

// Amounts that would round to 0.00 print as a dash, which also avoids "-0.00".
QString naklClientMoney(double v) { return std::abs(v) < 0.005 ? QStringLiteral("- ") : QString::asprintf("%4.2f", v); }
QString days(double v) { return QString::asprintf("%4.0f", v); }
TDateTime naklClientNow() { return fromQDateTime(sys::clock().now()); }
QString weekdayName(int mondayZero) {
  // Qt numbers weekdays from 1 for Monday, while the code here counts from 0.
  return QLocale(QLocale::Russian).dayName(mondayZero + 1, QLocale::LongFormat);
}
// A lookup that was not set answers false, so without the list functions no client counts as
// black- or white-listed.
bool hook(const std::function<bool(int32_t)>& f, int32_t kod) { return f && f(kod); }

}  // namespace

bool TNakl::OldDebtUnpaid(int32_t kod) { return invoiceStorage().OldDebtUnpaid(kod); }

// Returns the reason for a block, or an empty string if there is none. Each rule overwrites the
// text of the one before, so the order sets the priority: the last rule that applies is what the
// user reads, and the delivery weekday outranks everything.
QString TNakl::PlBlockText(int32_t kod, const TDolgResult& d) const {
  const Globals& g = globals();
  QString text;
  if (OldDebtUnpaid(kod)) text = QStringLiteral("Старый долг клиента не оплачен.");
  if (g.BlockSaleSum && g.MaxDolg >= 1 && d.Dolg > g.MaxDolg)
    text = QStringLiteral("Отпуск товаров запрещен. Долг покупателя ") + naklClientMoney(d.Dolg) + QStringLiteral("\n\r") +
           QStringLiteral("больше, чем максимально возможный долг ") + QString::number(g.MaxDolg);
  // The debt minus SumLastDays is the overdue part: 1000 owed with 700 recent leaves 300 and
  // blocks. The margin of 0.1 absorbs small remainders.
  if (g.BlockSaleDays && g.MaxDays >= 1 && d.Dolg - d.SumLastDays > 0.1)
    text = QStringLiteral("Отпуск товаров запрещен. Долг покупателя ") + naklClientMoney(d.Dolg - d.SumLastDays) +
           QStringLiteral("\n\r") + QStringLiteral("не оплачен в течении ") + days(g.MaxDays) + QStringLiteral(" дней");
  // The count must equal MaxDoc, so a client with fewer invoices is not blocked by this rule. If
  // the last three total 900 and MaxDoc is 3, a debt of 900 blocks and 899 does not.
  if (g.BlockSaleDoc && d.Dolg > 0.01 && d.Dolg >= std::abs(d.SumLastDoc) && d.CountLastDoc == g.MaxDoc)
    text = QStringLiteral("Отпуск товаров запрещен. Долг покупателя ") + naklClientMoney(d.Dolg) + QStringLiteral("\n\r") +
           QStringLiteral("больше или равен сумме последних ") + QString::number(g.MaxDoc) +
           QStringLiteral(" накладных ") + naklClientMoney(d.SumLastDoc);
  if (g.BlockOldDolg && d.OldDolg > 0.01)
    text = QStringLiteral("Отпуск товаров запрещен. Старый долг покупателя ") + naklClientMoney(d.OldDolg) +
           QStringLiteral(" не оплачен. ");
  // The client's own credit days extend the term. On the 20th, with BlockDocDay 10 and DayCred 5,
  // an invoice of the 4th blocks and one of the 5th does not.
  if (g.FBlockDocDay && g.BlockDocDay >= 1 && d.OldNom > 0 &&
      d.OldDat < datePart(naklClientNow()) - g.BlockDocDay - d.DayCred)
    text = QStringLiteral("Отпуск товаров запрещен. Накладная ") + QString::number(d.OldNom) + QStringLiteral(" от ") +
           DateToShortStr(d.OldDat) + QStringLiteral(" не оплачена.");
  if (g.BlockDD && KlientDir().DogDateKl(kod) < naklClientNow())
    text = QStringLiteral("Отпуск товаров запрещен. Отсутствует договор с покупателем.");
  if (g.BlockDayR) {
    // The weekday comes from DatR rather than from the current day, shifted so that Monday is 0.
    const int wd = toQDateTime(zn.DatR()).date().dayOfWeek() - 1;
    if (!KlientDir().FlagDayRKl(kod, wd))
      text = QStringLiteral("В день недели ") + weekdayName(wd) + QStringLiteral(" развоз запрещен.");
  }
  return text;
}

// With FVideo the user picks a payer; without it the current payer goes through the same rules
// again. Codes below 1001, including the -1 of an absent chooser, end the call with the invoice
// unchanged.
void TNakl::PlClick(bool FVideo) {
  const Globals& g = globals();
  int32_t code = zn.kod();
  if (FVideo) {
    const int32_t gr = GrupOfKl(zn.kod());
    code = chooseClient ? chooseClient(gr, gr < 101 ? 3 : 2) : -1;
  }
  if (code < 1001) return;
  // Tested before the code is stored, so a blacklisted choice leaves the previous payer in place.
  if (hook(saleLookups().IsKlInBlackList, code)) {
    ShowMessCode(217);
    return;
  }
  zn.setKod(code);
  if (g.UseOrg) {
    const int32_t org = KlientDir().OrgCodeKl(code);
    // Organisation codes start at 101 and are stored from zero, so 103 becomes 2. Without such a
    // code the one-based default is used, lowered by one, or 0 if none is set.
    zn.setOrg_code(org >= 101 ? org - 101 : (g.DefOrgCode >= 1 ? g.DefOrgCode - 1 : 0));
  }
  // May stay unfilled: each debt rule in PlBlockText first tests its own option, and any of those
  // options triggers the calculation here.
  TDolgResult d;
  if (g.UseInfoDolg || g.BlockSaleSum || g.BlockSaleDays || g.BlockSaleDoc || g.BlockOldDolg || g.FBlockDocDay) {
    d = CalcDolgKl(code, naklClientNow(), false);
    StatusDolgText = QStringLiteral("Долг покупателя : ") + naklClientMoney(d.Dolg);
  }
  // A white-listed client skips every rule of PlBlockText, the contract and weekday ones included.
  const QString text = hook(saleLookups().IsKlInWhiteList, code) ? QString() : PlBlockText(code, d);
  if (!text.isEmpty()) {
    // Decides what Yes will mean. With a soft block the sale goes on and flag5 marks the invoice;
    // with a hard one the invoice is limited to a return of goods. No puts the default payer in,
    // not the one chosen before.
    const bool soft = g.SoftBlock || invoiceStorage().MayPassBlock();
    const MsgResult r = ShowMessage(
        {QStringLiteral("Запрет !"),
         text + QStringLiteral("\n\r") +
             (soft ? QStringLiteral("Продолжить выписку накладной ?") : QStringLiteral("Сделать возврат товаров ?")),
         MsgIcon::Error, MsgButtons::YesNo, MsgResult::No});
    if (r == MsgResult::No)
      zn.setKod(g.DefKodPl);
    else if (soft)
      zn.setFlag5(1);
    else
      FlagReturnOnly = true;
  }
  ZagRefresh();
  if (FHistory) ChHistory();
}

void TNakl::SdClick() {
  const int32_t code = chooseAccount ? chooseAccount() : -1;
  // Covers both a cancelled choice and an account outside 0 to KSMax; nothing is changed then.
  if (code < 0 || code > globals().KSMax) return;
  zn.setH(static_cast<int16_t>(code));
  // The default price code depends on the account, so it has to be looked up again after the
  // change.
  if (globals().UseOptCen) CodeCen = DefCodeCen(1, code);
  ZagRefresh();
}

bool TNakl::ControlLimit(QString& text) { return invoiceStorage().ControlLimit(*this, text); }

bool TNakl::ControlMinSum(QString& text) { return invoiceStorage().ControlMinSum(*this, text); }

// Returns true if the client is blocked, with the reason in text, and asks nothing. The first rule
// that applies wins, unlike in PlBlockText, where the last one does. When the result is false,
// text is left untouched.
bool TNakl::TestBlockKl(int32_t kod, QString& text, bool skipOldDebt) {
  const Globals& g = globals();
  auto block = [&](const QString& t) {
    text = t;
    return true;
  };
  if (hook(saleLookups().IsKlInBlackList, kod)) return block(QStringLiteral("Клиент занесен в \"Чернный список\""));
  if (GrLimitBlockFlag(GrupOfKl(kod), false)) return block(QStringLiteral("Группа клиентов заблокирована"));
  if (g.BlockDayR) {
    const int wd = toQDateTime(zn.DatR()).date().dayOfWeek() - 1;
    if (!KlientDir().FlagDayRKl(kod, wd))
      return block(QStringLiteral("В день недели ") + weekdayName(wd) + QStringLiteral(" развоз запрещен."));
  }
  // skipOldDebt leaves out this one test; the debt tests further down still run.
  if (!skipOldDebt && OldDebtUnpaid(kod)) return block(QStringLiteral("Старый долг клиента не оплачен."));
  // The white list spares a client only the calculated debt tests below. The black list, group,
  // weekday and old debt tests have already been applied to it.
  if (!(g.BlockSaleSum || g.BlockSaleDays || g.BlockSaleDoc || g.BlockOldDolg || g.FBlockDocDay) ||
      hook(saleLookups().IsKlInWhiteList, kod))
    return false;
  const TDolgResult d = CalcDolgKl(kod, naklClientNow(), false);
  if (g.MaxDolg >= 1 && d.Dolg > g.MaxDolg)
    return block(QStringLiteral("Долг клиента ") + naklClientMoney(d.Dolg) + QStringLiteral(" больше ") +
                 QString::number(g.MaxDolg));
  if (g.MaxDays >= 1 && d.Dolg - d.SumLastDays > 0.1)
    return block(QStringLiteral("Долг клиента ") + naklClientMoney(d.Dolg - d.SumLastDays) +
                 QStringLiteral(" не оплачен в течении ") + days(g.MaxDays) + QStringLiteral(" дней"));
  if (d.Dolg > 0.01 && d.Dolg >= std::abs(d.SumLastDoc) && d.CountLastDoc == g.MaxDoc)
    return block(QStringLiteral("Долг клиента ") + naklClientMoney(d.Dolg) + QStringLiteral(" больше ") + naklClientMoney(d.SumLastDoc));
  if (d.OldDolg > 0.01)
    return block(QStringLiteral("Старый долг клиента ") + naklClientMoney(d.OldDolg) + QStringLiteral(" не оплачен"));
  if (g.BlockDocDay >= 1 && d.OldNom > 0 && d.OldDat < datePart(naklClientNow()) - g.BlockDocDay - d.DayCred)
    return block(QStringLiteral("Накладная ") + QString::number(d.OldNom) + QStringLiteral(" от ") +
                 DateToShortStr(d.OldDat) + QStringLiteral(" не оплачена"));
  return false;
}

QString TNakl::GetEMail() {
  Pk card;
  AttrKS(zn.kod(), card);
  // Trimmed before the cut, so leading spaces do not use up the 255 characters.
  return card.email().trimmed().left(255);
}

}  // namespace lmw
