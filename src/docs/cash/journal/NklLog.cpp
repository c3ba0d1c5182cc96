/*
 * Writes an invoice's lines to the shared log as raw fixed-size records and hands the log's upload
 * to the shell's sender. One record filled from the invoice header is the template each line
 * copies, so the lines of a call share date, number, client, card and work time. Both functions
 * swallow exceptions, so a caller is not told that something failed.
 */
#include "docs/cash/journal/NklLog.h"

#include <QUuid>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/cash/DisCard.h"
#include "common/Utilities.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"
#include "shell/SendLog.h"
#include "store/FileTable.h"

namespace lmw {

void SaveNklLog(TNakl& nk, bool FlagSave) {
  try {
    const Globals& g = globals();
    TNklLog head;
    head.setWorkCode(FlagSave ? 1 : 0);
    head.setFlagLoad(false);
    head.setDat(EncodeDateSafe(nk.zn.d(), nk.zn.m(), nk.zn.g()));
    head.setDocNom(nk.zn.n());
    head.setKlCode(nk.zn.kod());
    head.setKlName(operList().StOperName(nk.zn.oper()));
    head.setCardNom(nk.zn.dop_sf_n());
    head.setCardType(nk.zn.box_count());
    head.setCardProc(nk.zn.dop_day_n());
    head.setCodeTT(g.DiscountShopCode);
    head.setDatWork(fromQDateTime(sys::clock().now()));
    QByteArray all;
    for (int i = 0; i < nk.StGBody().Count(); ++i) {
      const Prihod_2& t = nk.BodyItem(i)->tl;
      TNklLog r = head;
      r.setUID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
      r.setCode1(QString::number(static_cast<qint64>(std::trunc(t.nn()))));
      r.setCode2(t.name6());
      r.setNameT(TrimStrMode(t.name(), 5));
      // A line of 3 is logged as 3 with work code 1 on acceptance and as -3 with work code 0 on
      // cancellation, so the pair sums to zero.
      r.setCount(FlagSave ? t.kol() : -t.kol());
      r.setRCen(t.czg());
      r.setUCen(t.cen());
      r.setSCen(t.opt2());
      r.setZCen(t.cz());
      r.setPrim(t.prim());
      // The record goes in byte for byte, so TNklLog must stay a flat structure: a member owning
      // memory would put a pointer into the file.
      all.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // The log is shared by the workstations of the shop: whole records, under its lock.
    if (!all.isEmpty()) fs::appendShared(fileTable().nkl_log.path, all, static_cast<int>(sizeof(TNklLog)));
  } catch (...) {
    // The log never stops an acceptance.
  }
}

int SendLogToServer(net::HttpClient& http) {
  try {
    return shell::SendLogToServer(http, GetDiscountServer(), "1").sent;
  } catch (...) {
    return 0;
  }
}

}  // namespace lmw
