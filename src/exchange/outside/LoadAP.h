#pragma once
// The Excel reports of the service-station program Автопортье booked as
// money operations: each cash income or expense that names a counterparty
// after "#", and the purchase value of a goods report as one operation.
// Settings in "AP.ini" of the COMMON folder. QtCore.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/goods/RecGlass.h"

namespace lmw::money {
class TMoneyJournal;
}

namespace lmw::outside {

// The workbook's used range as text: the first line the headers.
struct TAPTable {
  QStringList headers;
  std::vector<QStringList> rows;
  // The column of a header (letter case aside); the first when missing.
  int Column(const QString& header) const;
  // The cell, raising FileIoError for a row too short.
  QString Cell(const QStringList& row, int col) const;
};

struct TAPSettings {
  QString FileName;
  int32_t OrgCode = 0;  // the organisation's client code
  int TypeCode = 0;     // 0 "Касса", 1 "Отчет по товарам"
};
TAPSettings LoadAPSettings();
bool SaveAPSettings(const TAPSettings& s);

// Raises FileIoError (or office::OfficeError) when the workbook cannot be read.
TAPTable ReadAPTable(const QString& path);
// A number of the report: blanks and no-break spaces dropped, "," a point.
double APNumber(const QString& text, bool& ok);
// "dd.MM.yyyy" with an optional time; not a date: `fallback`.
TDateTime APDate(const QString& text, TDateTime fallback);

// The operations stored; a row too short or a year outside 2000..2255 ends
// the load with FileIoError (what is stored stays).
int LoadCashReport(money::TMoneyJournal& j, const TAPTable& t, int32_t orgCode);
// The purchase total; one operation when either total is not zero.
double LoadGoodsReport(money::TMoneyJournal& j, const TAPTable& t, TDateTime day, int32_t orgCode);

}  // namespace lmw::outside
