#pragma once
// The Ловерья (Neon) and Фолнари report sets: tab-separated files of the
// distributor, the stock at the period's start and end and every goods
// movement of the period, mailed from the export folder in their order.
// The Folnari writer is the Neon layout with barcodes, supply prices and a
// running end stock; both are kept here for the sets that follow them.
#include <QString>
#include <QStringList>

#include "common/office/SendMail.h"

namespace lmw::maker {

struct MakerRun;

// The three files ("Главная.csv", "Товар - остатки товара.csv", "Товар -
// движение по складу.csv"). File mode holds the store's read lock for the
// whole run (the temporary stock included); the movements come from the
// database in SQL mode with the report switch on, else from the store.
void WriteNeonSet(MakerRun& run);
// "1.csv" … "4.csv" from the database; the stock only with "FlagNotOrg".
void WriteFolnariSet(MakerRun& run);
// Irvel's "1.csv", "2.csv", "3.csv": the Folnari files with the goods'
// article and unit, without the equipment file.
void WriteIrvelSet(MakerRun& run);

// The quantities of the Neon files: whole without decimals, otherwise
// with `decimals` and the program's point.
QString NeonQty(double x, int decimals);
// The prices: two decimals and ",".
QString NeonPrice(double x);
// A whole quantity, halves away from zero.
QString WholeQty(double x);
// Whether ";" + number + ";" is in the ";"-list (framed here).
bool InCodeList(const QString& list, int number);

// Mails the files (each in the export folder, in this order) with the
// automatic report subject "… <Name> <Nom> <start> - <end>" and its five
// body lines; nothing without a recipient or with a file missing. A failure
// goes to run.sendError.
void MailSetInOrder(MakerRun& run, const QStringList& names);
// The mail of the travelling sets: the files attached in the order given;
// a connection that does not come up or a refused send to run.sendError.
void MailFilesInOrder(MakerRun& run, const QString& recipients, const MailContent& content,
                      const QStringList& paths);

}  // namespace lmw::maker
