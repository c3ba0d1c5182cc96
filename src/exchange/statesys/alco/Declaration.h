#pragma once
// The alcohol turnover declaration (form 6): the sales selection's lines
// summed by kind, producer, buyer, date and document, written as the
// state's XML tree in Windows-1251 beside a tab-separated companion.
#include <QDateTime>
#include <QString>
#include <vector>

#include "common/text/TextKeyMap.h"
#include "model/exchange/RecMercuryOst.h"

namespace lmw::reports {
class TSelectSale;
}

namespace lmw::alco {

struct TDeclRows {
  TextKeyMap<TRecAlc> rows;        // by the selection's row key, summed
  TextKeyMap<int> buyers, producers;  // the codes in text order
  bool supplies = false, returns = false;
};
TDeclRows CollectDeclRows(const reports::TSelectSale& sel);

// "3" January, "6" April, "9" July, else "0".
QString PeriodCode(const QDate& periodStart);
// "D6_" + INN (the two cut to 23) + "_0" + period code + last digit of the
// year + "_" + ddmmyyyy + "_" + the GUID.
QString DeclStem(const QString& inn, const QDate& periodStart, const QDate& today, const QString& guid);

// Writes folder/stem.xml and folder/stem.csv (the folder made); the stem.
// Errors raise.
QString RunXML(const reports::TSelectSale& sel, const QString& folder, const QDateTime& now, const QString& guid);
// The report's hook: now and a new GUID.
void InstallDeclaration();

}  // namespace lmw::alco
