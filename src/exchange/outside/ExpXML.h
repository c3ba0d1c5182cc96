#pragma once
// The goods lines of the posted sales invoices or receipts of a period as
// one XML file: an element per line carrying the document's, the
// counterparty's, the account's and the goods item's codes and names.
// Its settings are "ExpXML.ini" of the COMMON folder. QtCore.
#include <QDateTime>
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw::outside {

struct TExpXMLConditions {
  bool Sales = true;  // "продажи", else "покупки"
  TDateTime datb = 0, date = 0;
  int32_t Sh = -1;        // the account, -1 all
  int32_t OrgItem = 1000;  // the organisation's client code, 1000 all
  bool FlagDoc = false, FlagSh = true, FlagTov = false;
  int32_t TypeCode = -1;  // remembered only
  QString FileName;       // the folder
};

// The settings of the window, section "ExpXML".
TExpXMLConditions LoadExpXMLSettings();
bool SaveExpXMLSettings(const TExpXMLConditions& c);

// Writes the file into the folder and gives its path; `lines` the number of
// elements. Raises FileIoError when the query or the file fails.
QString ExportPurchasesSales(const TExpXMLConditions& c, const QDateTime& now, int* lines = nullptr);
// "Продажи_с_dd_mm_yyyy_по_dd_mm_yyyy_dd_mm_yyyy_hh_nn_ss.xml".
QString ExpXMLFileName(const TExpXMLConditions& c, const QDateTime& now);

}  // namespace lmw::outside
