#pragma once
// The supplier mailing: the list of suppliers and their addresses
// ("\dat\pstmail.dat" of the data folder, 237-byte records), and the send of
// each supplier's stock report (the text the report wrote into the
// temporary folder's "Mail", and an HTML page of it) with a pause between
// mails. The report itself is the stock-by-supplier report.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/docs/RecTL.h"

namespace lmw::orders {

// Creates the list file empty when it is missing (under the write lock).
void EnsurePstMailFile();
// Every record in file order, under the read lock.
std::vector<TRecPstMail> LoadPstMail();
// Rewrites the file with the records in order, under the write lock.
void SavePstMail(const std::vector<TRecPstMail>& rows);

// [Mail] of the shared settings.
struct PstMailSettings {
  int StopInt = 10;   // seconds of pause after each mail
  QString ControlAdr;  // copy of every mail; empty for none
};
PstMailSettings ReadPstMailSettings();

// The page "<code>.htm" beside the text: the report's lines, each cut to 255
// characters and escaped, inside a "<pre>" of a Windows-1251 page.
QString WritePstMailPage(const QString& textFile);

struct PstMailResult {
  int sent = 0;
  QStringList failed;  // the suppliers' codes whose mail did not go
};
// One mail per row with a report file, to PstMail (and the control
// address), the pause after each; the folder emptied at the end. A mail
// that cannot go is reported through `failed` (and `onFailure`) and the
// next follows.
PstMailResult SendAllMail(const std::vector<TRecPstMail>& rows,
                          const std::function<void(const QString& message)>& onFailure = {});

}  // namespace lmw::orders
