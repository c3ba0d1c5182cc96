#pragma once
// The Tormed report's four tab-separated files, read from the store's
// record files under the read lock: "1.csv" the distributor, "3.csv" the
// stock of each goods code at the period's start and end, "2.csv" every
// sales and receipt line of the period, "4.csv" the equipment (header
// only). Numbers with ",", codes in brackets, dates short. Then the four
// files by mail.
#include <QDateTime>
#include <QString>
#include <functional>

#include "base/dates/DateTime.h"
#include "common/office/SendMail.h"

namespace lmw::maker {

struct MakerRun;

struct DelimitedLayout;
}  // namespace lmw::maker
namespace lmw {
struct Baz;
}
namespace lmw::maker {
// The stock of every card as the day `at` began, through the temporary
// stock files: codes from 1000, the run's groups, the card's total over
// every account. Every card of the files counts: the temporary catalogue
// has no reserved first record. onCard (when set) is told each card's
// place in the file before it is judged.
void ForEachTempStockCard(const MakerRun& run, TDateTime at, const std::function<void(const Baz&, double)>& fn,
                          const std::function<void(qint64)>& onCard = {});
// The layout of "1.csv" (the distributor), "2.csv" (movements), "3.csv"
// (stock) or "4.csv" (equipment) by its number: the Tormed and Фолнари sets
// share them.
DelimitedLayout TormedFileLayout(int number);

// The run's middle; a failed run releases the lock and closes its files.
// run.written holds "1.csv" .. "4.csv" in the mail's order.
void WriteTormedSet(MakerRun& run);

// The movement type of a line: sales 0/2, receipts 1/4 by the sign of the
// quantity; 8 out to and 7 in from a counterparty listed in notKl.
int TormedMoveType(bool sale, double kol, int kod, const QString& notKl);

// The subject and five body lines of the mail.
MailContent TormedMailContent(const QString& name, const QString& nom, const QDateTime& now, TDateTime datb,
                              TDateTime date);

// Mails the four files to the "SendMail" recipients: nothing without a
// recipient or with a file missing. The outcome goes to the information
// log and none raises; no connection is also shown to an operator.
void SendTormedMail(const MakerRun& run);

}  // namespace lmw::maker
