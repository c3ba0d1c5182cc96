#pragma once
// The process-wide settings every part of the program reads: storage mode,
// operator, folders, number formats and switches. The shell fills them while
// it reads the configuration at start (and the login sets the operator);
// everyone else only reads them unless a procedure says otherwise.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace lmw {

// A kind of returnable container: its name and price.
struct TBoxKindValue {
  QString Name;
  double Price = 0;
};

struct Globals {
  // Storage mode, start-up and operator.
  bool FlagSQL = false;    // SQL mode (also in cloud mode)
  bool FlagCloud = false;  // cloud mode
  bool FlagCD = false;     // read-only media: no locks, logs or saving
  bool FlagStartDone = false;
  bool FlagFileLock = true;  // document windows take the store's file locks
  int32_t CurOperCode = 0;
  QString CurOperName;
  QString WinUserName = QStringLiteral("?");
  QString CompName = QStringLiteral("?");
  int32_t WorkPlaceNum = 1000;
  int32_t NetUserNum = 0;
  std::array<uint8_t, 201> OperGrupRights{};  // [0] set: no restriction
  std::array<uint8_t, 169> OperTimeTable{};   // [0] set: no restriction
  QString FirmName;
  QString ConfigCode;
  QString DiscountShopCode;

  // Folders, without a trailing separator.
  QString DirBase;    // RDIR=
  QString DirCommon;  // DirBase + "\COMMON"
  QString DirProgram;
  QString DirMobSyn;
  QString DirTemp;  // TDIR=
  QString DirFdir;  // FDIR=
  QString DirRCopy;
  QString DirDBCopy;
  QString DirCopyEveryDay;
  QString DirExport;  // export base of single documents (ExpDir); empty: DirBase + "\EXPORT"

  // Numbers and formats.
  int32_t KSMax = 100;  // highest accounting account of the store
  int32_t DigCen = 2;
  int32_t DigitsKol = 2;
  int32_t DigitsWeight = 5;
  QChar DecimalSeparator = QLatin1Char('.');
  QChar DateSeparator = QLatin1Char('.');
  QString ShortDateFormat = QStringLiteral("dd.MM.yy");
  QChar ThousandSeparator = QChar(0x00A0);  // the ru-RU group separator
  QString LongTimeFormat = QStringLiteral("H:mm:ss");
  int WorkDay = 0, WorkMonth = 0, WorkYear = 0;  // the working date
  int32_t KSFilterCode = -1;
  std::array<uint8_t, 13> KSFilterSet{};

  // Switches.
  bool FlagEconom = false;
  bool FlagSuperEconom = false;
  bool FlagMesError = false;
  bool FlagVideoS = true;
  bool FlagUseFastOpt = false;
  bool FlagUseInfoTab = false;
  bool FlagUseVarCen = false;
  bool FlagUseUkrPr = false;
  bool FlagUseMaxSale = false;
  bool FlagUseVal = false;
  bool FlagUseVal2 = false;
  bool FlagAutoBarCode = false;
  bool FlagSpecSort = false;
  bool FlagProc = false;
  bool FlagNetWork = false;      // Global.ini [System] NetWork: the store lock is taken
  bool FlagUsePreBlock = false;  // Global.ini [System] UsePreBlock: a waiting writer keeps new readers out

  // Money words and mail.
  QString StRub = QStringLiteral("руб.");
  QString StKop = QStringLiteral("коп.");
  QString MailSMTP;
  QString MailPort = QStringLiteral("25");
  QString MailUser;
  QString MailPas;
  QString MailAdres;

  // The three kinds of returnable containers with their prices.
  std::array<TBoxKindValue, 3> BoxKinds{};

  // Exchange files.
  QString XmlDataSetNamespace = QStringLiteral("http://tempuri.org/XMLSchema.xsd");  // NewDataSet root

  // Shared files and procedures.
  int32_t DelCopyInt = 10;   // days whose daily copies stay (Global.ini [System] DelCopyInt)
  QStringList ListSelKl;     // codes of the clients marked in the counterparty directory
  QStringList ListSelKlNot;  // codes of the clients marked to be left out
  // Firm-wide code sets (bit k of byte k/8 is code k) and the money accounts.
  std::array<uint8_t, 32> SetSaleGr{};  // 101..255
  std::array<uint8_t, 32> SetPrvSek{};
  std::array<uint8_t, 32> SetSekNCK{};
  std::array<uint8_t, 32> SetSF{};
  std::array<uint8_t, 32> SetOrgSF{};
  QString MoneyKSList;  // Global.ini [Default] SetMoney: "2;5;"
  // Parts of the goods display names.
  bool OptDivSC = false;          // Global.ini [Modific] DivSC
  bool OptUseComplect = false;    // Global.ini [Modific] UseComplect
  bool OptInfoSale = false;       // Global.ini [Service] InfoSale
  bool OptUseInfoOrg = false;     // Global.ini [Modific] UseInfoOrg
  bool OptVideoInfoOrg = false;   // lmw.ini [Video] VideoInfoOrg
  bool OptCodePr = false;         // lmw.ini [Video] CodePr
  bool OptSCode = false;          // lmw.ini [Video] SCode
  bool OptVideoGrupName = false;  // lmw.ini [Service] VideoGrupName
  bool OptUsePLC = false;         // lmw.ini [Video] UsePLC
  QString FileSend;               // Global.ini [Service] FileSend: print form of the money notice

  // Expiry marks of goods grids (lmw.ini [Video], Global.ini [Politic]).
  bool VideoDate = true;
  bool UseColorTime = false;
  int32_t ColorTime = 10;
  bool UseColorTimeProc = false;
  int32_t ColorTimeProc = 25;
  bool UseColorTimeEnd = false;  // the shell defaults it to UseColorTime
  bool DivDate = false;

  // Workplace, discount server and help (Global.ini [System], [Discount]).
  bool UseServerR = false;
  QString DiscountServer;
  QString DiscountServerR;
  QString HelpFileName;

  // Main database of SQL mode ("sql.ini", section Main). The host empty
  // means the embedded engine on a local file.
  QString SQLServerName;
  QString SQLDBName = QStringLiteral("lismar");
  QString SQLUserName = QStringLiteral("MASTER");
  QString SQLPassWord = QStringLiteral("71348296413");

  // Invoice value under the "Varnet" configuration (global settings,
  // section Tessor) and the money account that receives invoice payments
  // (section Def); the shell fills them.
  int32_t TessorClusterCode = -1;
  double TessorProc = 0.13;
  int32_t DefShMoney = 100;
};

Globals& globals();

// Restores the defaults for the lifetime of the object (tests).
class ScopedGlobals {
 public:
  ScopedGlobals();
  ~ScopedGlobals();

 private:
  Globals saved_;
};

}  // namespace lmw
