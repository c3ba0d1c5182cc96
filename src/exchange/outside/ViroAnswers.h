#pragma once
// MORVA's answers in the incoming folder applied: "*.sale" (an invoice
// picked: corrected to the picked quantities, stamped with the picker and
// posted again, its hand-over mark set answered), "*.buy" (receipts
// announced: acknowledged by a new name) and "*.order" (the box count of
// an invoice). Each step goes into the protocol; processed files move into
// the day's archive folder. QtCore.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>

#include "model/goods/RecGlass.h"

namespace lmw::outside {

class TViroAnswers {
 public:
  QString InDir;          // the incoming folder
  QString ArhDir;         // "ArhMORVA" of the data
  int DefNabCode = 200;   // the picker stamped on a picked invoice
  bool LogAll = false;    // "Показывать все сообщения"
  QStringList Protocol;   // grows across runs
  // The answer's rows by goods code (codes ordered as text).
  std::map<QString, TRecWMS, bool (*)(const QString&, const QString&)> ListItems{&keyLess};

  // The whole run; false (after a message, nothing touched) when the
  // picker code does not fit the header's one byte.
  bool ProcessResults();
  // The invoice number of a ".sale" or ".order" file, its rows in
  // ListItems; -1 when the file cannot be read.
  int ReadAnswerFile(const QString& path);
  // True when the file is done with (applied, or its invoice missing or
  // not posted); false when the invoice could not be written again: it is
  // then as it was, and the file stays for the next run.
  bool ApplyAnswerToInvoice(int32_t docNom, const QString& fileName);
  bool SetBoxCount(int32_t docNom);
  // DocNom + "_" + DocDat of a ".buy" file, ".", ":", blanks and slashes
  // made "_"; empty when the file cannot be read.
  static QString ReadReceiptFileStem(const QString& path);
  // "Протокол_получения_данных_yyyy-mm-dd".
  static QString ProtocolFileName(const QDate& day);
  // A quantity of the protocol: whole, or with three decimals.
  static QString Amount(double x);

 private:
  static bool keyLess(const QString& a, const QString& b);
  // The file into the day's archive; the protocol lines of step `what`.
  bool archive(const QString& path, int i, int n, int32_t docNom, bool log);
  QString dayFolder_;
};

}  // namespace lmw::outside
