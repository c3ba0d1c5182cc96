#pragma once
// The files of the two-way exchange with the principal Тальвер: the five
// JSON files the principal's scripts upload (fixed text lines, UTF-8 without
// a byte-order mark, CR LF after every line), the two JSON files the scripts
// leave behind, and the order file of the handheld order format that the
// automatic order intake takes line by line.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "common/CodeSets.h"

namespace lmw::maker::talver {

// The exchange profile: "Talver.ini" [Talver] in the COMMON folder.
struct TalverProfile {
  QString MobDir;
  Set200 SetGr{};                                 // goods groups; empty: every group
  QString SetGrK;                                 // client groups, each code followed by ";"
  QString SetSh = QStringLiteral("0;10;15;21;");  // stock accounts, kept by hand
  QString Code01, Code02;                         // the principal's organisation codes
  int32_t DocType01 = 1, DocType02 = 1;
  int32_t OrgCode01 = -1, OrgCode02 = -1;
};

QString TalverIniPath();
// Defaults for a missing file or key: organisations the program's default
// organisation, document types 1, the accounts "0;10;15;21;".
TalverProfile LoadTalverProfile();
// Writes every key but SetSh; throws std::runtime_error when the file
// cannot be written (what was there stays).
void SaveTalverProfile(const TalverProfile& p);

// The text of a JSON string value: quote marks, backslashes and control
// characters escaped.
QString JsonEscaped(const QString& s);
// Lines joined with CR LF after each, as UTF-8 without a byte-order mark.
QByteArray JsonLinesBytes(const QStringList& lines);
// Writes the lines over path; throws std::runtime_error naming the file.
void WriteJsonLines(const QString& path, const QStringList& lines);

// One stock entry and one price entry of the stock pass.
struct TalverStock {
  QString barcode;  // as stored
  double quant = 0;
  int32_t account = 0;
};
struct TalverPrice {
  QString barcode;  // as stored
  double price = 0;
};
// The lines of post_remains.json and post_prices.json (entries without a
// barcode left out); now is the time written into "ReleveDate".
QStringList RemainsLines(const std::vector<TalverStock>& stock, const QDateTime& now, int* written = nullptr);
QStringList PricesLines(const std::vector<TalverPrice>& prices, const QDateTime& now, int* written = nullptr);

struct TalverClient {
  QString name, inn, kpp, adress, tel;
  int32_t code = 0;
};
QStringList ClientLines(const std::vector<TalverClient>& clients);

// The "Dolg" elements of the debt list (document order): GUID and amount as
// written there. A missing file gives no entry; a file that is no XML
// throws std::runtime_error.
struct TalverDebt {
  QString guid, sum;
};
std::vector<TalverDebt> ReadDebtList(const QString& path);
QStringList DebitLines(const std::vector<TalverDebt>& debts);

struct TalverSale {
  QDate date;
  int32_t docNum = 0;
  QString clientName, inn, kpp, barcode, nomenclature, adress;
  double count = 0, price = 0, buyPrice = 0, salePrice = 0;
  int32_t article = 0, grKod = 0;
};
// The tax number, KPP and barcode as the sales file writes them.
QString SaleInn(const QString& inn);
QString SaleKpp(const QString& kpp);
QString SaleBarcode(const QString& name6);
QStringList SalesLines(const std::vector<TalverSale>& sales);

// The principal's orders.
struct TalverGood {
  QString GoodName, Barcode;
  int32_t Count = 0;
  double Price = 0;
};
struct TalverOrder {
  QString DocGUID, ClientName, ClientCode, DeliveryDate, WareHouse, Organisation;
  std::vector<TalverGood> Goods;
};
// Both throw std::runtime_error on a missing file or one that is not the
// JSON expected.
std::vector<TalverOrder> ReadTalverOrders(const QString& path);
QString ReadAccessToken(const QString& path);

// A name the principal gives that may stand as one folder or file name: not
// empty, no separator, not "." or "..".
bool IsPlainName(const QString& s);
// The delivery date: the first ten characters as "yyyy-mm-dd", else the day
// after now.
QDate DeliveryDateOf(const QString& text, const QDateTime& now);

struct TalverOrderLine {
  QString name;
  int32_t count = 0;
  double price = 0;
  int32_t code = 0;
};
// The order file: one element a line, empty elements with both tags.
QByteArray OrderFileBytes(const std::vector<TalverOrderLine>& lines, const TalverOrder& o, const QDate& dateD,
                          int32_t orgNumber, int32_t docType);

}  // namespace lmw::maker::talver
