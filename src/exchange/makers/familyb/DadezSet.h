#pragma once
// The Dadez report: the current stock of each shop (accounting account) and
// its sales of the period for the goods of the chosen trade marks, as
// "rest.csv" and "sale.csv" (";", no header, UTF-8), each uploaded to the
// report server as a multipart form. Read from the store's files under the
// read lock.
#include <QString>
#include <QStringList>

namespace lmw::maker {

struct MakerRun;

// The items of a list's comma text split at commas only (blanks inside an
// item stay; with blanksSplit a blank ends an item too); a quoted item loses
// its quotes, "" inside it is one quote.
QStringList StrictCommaTextToList(const QString& text, bool blanksSplit = false);

// The goods name of the rows: right-trimmed, trailing blanks and
// underscores gone, every "*" removed.
QString DadezName(const QString& name);
// Whether a goods name holds one of the trade marks (lines trimmed, case
// aside); none listed passes nothing.
bool DadezMarkPasses(const QStringList& marks, const QString& name);
// The upload address of a file kind ("rests" or "sales") for the report
// kind shown ("день", "неделя", "месяц").
QString DadezUploadUrl(const QString& server, const QString& kind, const QString& reportKind);

void WriteDadezSet(MakerRun& run);
// Uploads "rest.csv" and then "sale.csv" (each when it exists). What the
// server accepted goes to run.sentNotes, what failed to run.sendError.
void SendDadezFiles(MakerRun& run);

}  // namespace lmw::maker
