#pragma once
// The firm's side of the exchange with the outside warehouse MORVA: the
// profiles kept in "viro.ini" of the COMMON folder, and the outgoing data
// sets it picks up: the goods catalogue "Catalog\sku.xml", the client
// catalogue "Catalog\klient.xml" and one file of invoices to pick,
// "Doc\<GUID>.xml", each invoice so handed over marked in the database.
// QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::outside {

using TReplaceRows = std::vector<std::pair<QString, QString>>;  // account name, its replacement

struct TViroProfile {
  QString MobDir, MobDirIn;
  std::set<int> SetGr;  // ticked goods groups
  QString SetGrK;       // ticked client groups, "101;105;"
  int DefNabCode = 200;
  QString StListSh = QStringLiteral(";0;10;21;");
  TReplaceRows Replace;  // shared by both profiles
  QString OrgCode = QStringLiteral("13");

  // "Config" for profile 0, "Config" + the index from 1 on.
  static QString Section(int profile);
  static TViroProfile Load(const ini::IniFile& ini, int profile);
  // DefNabCode and StListSh are set by hand and never written.
  bool Save(ini::IniFile& ini, int profile) const;
  // The accounts 0..100 of StListSh, account 0 alone when none.
  std::vector<int> Accounts() const;
  // The replacement table as one delimited text (items joined by ",", an
  // item with a comma, a quote or a blank in double quotes) and back.
  static QString ReplaceText(const TReplaceRows& rows);
  static TReplaceRows ParseReplace(const QString& text);
  // The goods-group codes of a "1;4;" text (any non-digit separates; codes
  // outside 0..200 dropped), and the text of a set ("1;4;", ascending).
  static std::set<int> ParseGroups(const QString& text);
  static QString GroupsText(const std::set<int>& groups);
};

// The conditions of a hand-over.
struct TViroConditions {
  int32_t Sh = 0;       // the account
  int32_t Type = -1;    // document type, -1 any
  int32_t Org = 1000;   // organisation client code, 1000 any
  bool Full = false;    // "полная выгрузка": handed-over invoices again
  bool UseDD = true;    // by delivery date
  TDateTime datb = 0, date = 0;
  std::set<int> SetGr;  // goods groups, empty: all
  QString SetGrK;       // client groups of the catalogue
  TReplaceRows Replace;
  QString ReplaceOrg = QStringLiteral("13");
};

class TViroExport {
 public:
  TViroConditions C;
  // Filled by a run.
  std::map<QString, Baz, bool (*)(const QString&, const QString&)> ListB{&keyLess};
  std::set<QString, bool (*)(const QString&, const QString&)> ListCodeKl{&keyLess};
  std::vector<Pk> Clients;  // the client buffer, ascending by code
  int DocCount = 0;
  QString DocFile;  // the invoice set written, empty when none
  QString CatDir, DocDir;
  std::function<void(int percent)> progress;

  // The whole run into the outgoing folder; raises fs::IoError /
  // FileIoError when a folder or file cannot be made (invoices are marked
  // only once their file is in place). The message is the caller's.
  void ExportToFolder(const QString& mobDir);
  void CollectGoods();
  void CollectClients();
  void WriteDocumentsFile();
  void WriteGoodsFile();
  void WriteClientsFile();
  static QString DoneText(int count) {
    return QStringLiteral("Экспорт успешно завершен. Количество документов - ") + QString::number(count) +
           QLatin1Char('.');
  }
  // "12.000": three decimals, a point, no thousands separator.
  static QString Number3(double x);
  // The account name an invoice of organisation number orgNom carries.
  QString AccountName(int32_t sh, int32_t orgNom) const;

 private:
  static bool keyLess(const QString& a, const QString& b);
};

}  // namespace lmw::outside
