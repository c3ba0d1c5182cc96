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
  // The second database that the merge of the SQL work window reads, with
  // the main user and password: host empty for the embedded engine.
  QString MergeSourceServer = QStringLiteral("localhost");
  QString MergeSourceDB = QStringLiteral("lismar-source");

  // ---- Configuration files (filled by the shell's ReadConfig) ----
  // Start-up modes. FlagSQL, FlagCloud, FlagCD and NetUserNum above are the
  // storage, cloud, read-only and network-workplace modes; FlagFileLock is
  // the negation of "documents save without the store lock".
  bool FlashMode = false;    // program on a removable drive (key FLASH)
  int32_t PortMode = 0;      // first line of port.txt: 0 ordinary, 2 data in the parent folder
  bool PortTempRun = false;  // this run works in a temporary subfolder of its own
  bool RepSQLMode = false;   // report windows run their SQL variants
  bool InfoSQLMode = false;  // sql_info.ini: the serial-number register of receipts
  bool VitrSQLMode = false;  // sql_vitr.ini: the showcase database is used
  // Showcase database (sql_vitr.ini, section Main).
  QString VitrServerName = QStringLiteral("localhost");
  QString VitrDBName = QStringLiteral("lismar");
  QString VitrUserName = QStringLiteral("MASTER");
  QString VitrPassWord = QStringLiteral("71348296413");
  // The showcase login of cloud mode, where sql_vitr.ini is not read (the
  // showcase is off, the database "lismar" on the local machine).
  QString VitrCloudUserName = QStringLiteral("SYSDBA");
  QString VitrCloudPassWord = QStringLiteral("dovetails");
  // Folders besides DirBase (RDir), DirCommon, DirTemp (TDir), DirFdir
  // (FDir), DirMobSyn, DirExport (ExpDir) and DirRCopy (RDirCopy).
  QString CommonDirCopy, RDirOrig, CommonDirOrig;
  QString BlankComDir, MapDir, SPlanDir, SPlan2Dir, RevPlanDir, RevPlan2Dir, RevPlan3Dir, ArhMorvaDir;
  // The path file: firm details (FirmName is FIRMA) and switches (FlagProc is PROC).
  QString FirmBank = QStringLiteral(" "), FirmRS = QStringLiteral(" "), FirmRKS = QStringLiteral(" "),
          FirmBIK = QStringLiteral(" "), FirmAdress = QStringLiteral(" "), FirmTelefon = QStringLiteral(" "),
          FirmGorod = QStringLiteral(" "), FirmINN = QStringLiteral(" "), FirmOKKod01 = QStringLiteral(" "),
          FirmOKKod02 = QStringLiteral(" ");
  double ComNDS = 0;  // NDS: the common VAT rate in percent
  bool FlagControl = true, FlagProtect = true, FlagAuto = false, FlagPrintCom = true, FlagPrintMP = true,
       FlagTime = false;
  // bonus.ini
  bool UseBonus = false;
  double BonusIn = 2;
  QString OperSetZ, OperSetD, GrSetNotBonus;

  // lmw.ini, the workstation file. Fields named after their keys; the ones
  // above serve too: VideoDate, UseColorTime..., FlagMesError (MesError),
  // FlagUseInfoTab, OptUsePLC, OptCodePr, OptSCode, FlagSpecSort, FlagVideoS
  // (VideoS), DirExport (ExpDir), FlagEconom (Econom), OptVideoGrupName.
  QString PrintFontName = QStringLiteral("Lucida Console"), PrintFontNameVar = QStringLiteral("Times New Roman"),
          VideoFontName = QStringLiteral("Lucida Console");
  int32_t PrintFontSize = 10, VideoFontSize = 10;
  bool PrintLand = false;
  bool VideoBox = false, VideoBut = false, AddCol = false, VideoCP = false, VideoSN = true, VideoAddCen = false,
       DivGrup = false, InfoRez = false, VideoKolShP = false, UseMPDiv = false, UseDefMP = false, UseCenMP = false,
       VideoMinusOst = false, MesSAPI = false, UseInfoDolg = false, UseSpecSort = false, UseOrg = true,
       DocDatR = false;
  int32_t IndShift = 0;
  bool ControlNac = false, ControlKol = true, NotControlKol = false, FComNDS = true, UseCode = false,
       MPrintFO = false, DayCopyNot = false, CopyEveryDayNot = false;
  bool MinRow = true, AutoSave = false, ValutInfo = false, StopEdit = false, AutoBl = false, AutoBQ = false,
       AutoBlAsFlag = false, PrintPlata = false, OptNkl = false, SaleVK = false, UseBazaTemp = false, Jamp = false,
       NotPage = false;
  int32_t IntAutoSave = 0;
  QString MainCaption;
  bool AutoPrint = false, AutoPrintBlank = false, StopPrint = false, StopPrint2 = false, StandartPrint = false,
       UseFRPrint = false, UseFRPrev = false, DuplexPrintV = false, DuplexPrintH = false, PrintQ = false,
       PrintFlag = false;
  int32_t StCount = 0;
  bool UseSek = true, UseSortSek = true, UseSortReal = false, UseMip2 = false, UseSortN = false, UseSortGrup = false,
       UseSortGrupDoc = false, UseMD = false, UseSysSale = false, UseSysSaleBank = false, UseKlSale = false,
       UseKlNac = false, SaleMP = false;
  bool BlockOldDate = false, BlockOldDateM = false, BlockRC = false, BlockDK = false;
  int32_t RepTTDel = 1001;
  int32_t DefKodPl = 1001, DefShMoney = 100, DefKodPst = 1002, DefShSkl = 0, DefShSkl2 = 1, KodDelGrK = -1;
  double DefNDS = 0, DefNSP = 0;  // percent (the file holds percent x 100)
  QString DefName3;
  bool Video100 = true;
  bool KKM_FlagOn = false, UsePrintC = false, SaveMoneyNQ = false, AutoPrintCheck = false, UseAtol_v3 = false,
       UseAtol_web_2 = false, UseAtolTaxSys = false, UseAtol_tax_4 = false, UseAtol_round = true,
       UseAtol_not_nds = false, UseAvans = false;
  int32_t ModelFR = 0, TaxSysIndex = 0, CodeAvansNDS = 1;
  QString HostFR = QStringLiteral("127.0.0.1");
  QString DirExtRep;  // Global.ini [System] DirExtRep, overridden by lmw.ini [Modific] DirExtRep

  // Global.ini, the shared file. Fields named after their keys; the ones
  // above serve too: FlagSuperEconom, FlagAutoBarCode, OptInfoSale, FileSend,
  // the FlagUse... and Opt... modification flags, ConfigCode, FlagNetWork,
  // FlagUsePreBlock, DigCen, DigitsKol (DigKol), DigitsWeight (WDigit),
  // DirCopyEveryDay, DelCopyInt, the code sets, MoneyKSList (SetMoney),
  // DivDate, the mail keys, DiscountServer(R), DiscountShopCode (ShopCode),
  // UseServerR, StRub, StKop.
  bool BlockSaleSum = false, BlockSaleDays = false, FBlockDocDay = false, BlockSaleDoc = false, BlockOldDolg = false,
       BlockDayR = false, BlockDD = false, SoftBlock = false, FWarnProc = false, FWarnProcSale = false,
       FOneCen = false, UseColorProc = false, GlassCalc = false, OrgOfDoc = false, ColorKlGr = true,
       InfoDesk = false, DopInfoTov = false;
  int32_t MaxDolg = 0, MaxDays = 0, BlockDocDay = 0, MaxDoc = 0, DefDayCred = 0, ColorProcMin = 0, ColorProcMax = 100,
          WAlbom = 0, HAlbom = 0;
  double WarnProc = 0, WarnProcSale = 0, MaxSaleProc = 0;  // percent (the file holds percent x 1000)
  QString FileOfSF;
  double ProcFine = 0, ProcFee = 1.9;
  int32_t KodFine = 0, KodFee = 0;
  bool UseMLM = false, UseDefCen = false, UseOptCen = false, UseDopNal = false, UseNal = false, UseNal4 = false,
       UseNkVal = false, NReal = false, UseNaklAG = false, UseDivA = false, UseMatr = false, RepFIFO = false,
       UseWork = false, UseWeb = false, UseWeb1C = false, UseTreeK = false, UseZakaz = false, UseFut = false,
       UseInsp = false, UseInspHard = false, UseNklFood = false, StPrint3 = false, StPrint3T = false,
       StPrint4 = false, StPrint2 = false, Public = false, Keep = false, UseBook = false, UserRep = false,
       UseRub = false, UsePV = false, UseBuhCen = false, Mip2 = false, SpecPrim = false, RedName = false,
       DopPrintForm = false, ControlDopSh = false;
  double GlobalMaxSaleProc = 100;
  int32_t DopControlSh = -2, ArhivCodeKl = -1, BlockCodeKl = -1;
  QString BaseName;
  bool IsVirtual = false, UseVirtual = false, IsArhiv = false, UseArhiv = false, ShortExport = true,
       UseSortOrg = false, UseOnOff = false;
  bool WorkPPC = true, Video23 = false, Video23k = false, CopyEveryDay = false, DayCopy = false, DadezRep = false,
       UseSortDatReal = false, FullBlock = false, DayBlock = false, BlockAdmin = false, FutDayBlock = false,
       ProtectKl = false, DayBlockMoney = false, BlockAdminMoney = false, ControlKolUser = false;
  int32_t MPDigit = 2, BlockDay = 5, BlockFutDay = 10, BlockDayMoney = 5;
  QString SysName;  // [System] Name: the start password in its stored (digest) form
  QString ExtEditName;
  bool DivDateReal = false, DivPost = false, ControlRez = false, VideoRez = false;
  int32_t DayOfRez = 3;
  int32_t DefOrgCode = -1, DefShMoneyPlan = -1, DefT2 = 3;
  QString FTPServer, FTPUser, FTPPas, FTPDir;
  bool FTPPassive = false;
  bool DiscountRoot = false;  // [Discount] Root
  QString HubServer, HubCode;
  bool HubRoot = false;  // [Hub] Root
  bool FreeNewZ = false, FreeNewNkl = false;
  int32_t TessorClusterCode = -1;
  double TessorProc = 0.13;
  bool UseMark = false, UseMarkNal = false, ControlBarCode = false;

  // ---- The current operator (set by the login; CurOperCode is its code,
  // CurOperName its name): its template and the extra rights taken at login.
  int32_t CurOperGr = 0;
  QString CurOperDopUR;

  // ---- The main window's start (filled by the shell's main window) ----
  bool FlagMaster = false;      // key "MASTER": the service commands are shown
  int32_t DBNumber = 1;         // dat\numwp.dat: the number of this database
  bool ZakCenRep = true;        // purchase prices shown in reports
  bool ZakCenDoc = true;        // purchase prices shown in primary documents
  QString ExcludedGroups;       // goods groups the operator may not see: "3,17,40"
  QString BuildNumber;          // the program's build number, empty when unknown
  double CurKurs = 1, CurKursE = 1, CurKursG = 1;  // current rates: dollar, euro, hryvnia
  int32_t CurOrgNum = 0;        // current organisation
  std::array<double, 200> FillProc{};  // fill percentages of invoices from handheld orders
  // ---- The cash-mode sales invoice ----
  int32_t CodeTerm = -1;        // Global.ini [Fine] CodeTerm: the card terminal's money account
  QString ListDocTypeYes;       // Global.ini [KKM] ListDocTypeYes: types a receipt may be printed for
  bool FlagUseBonusTarin = true;  // Global.ini [Modific] FlagUseBonusTarin
  QString DiscountCardMarker;   // Global.ini [Discount] CardMarker: track 1 of the chain's magnetic cards
  QString CalcCommand = QStringLiteral("gnome-calculator");  // lmw.ini [Service] CalcCommand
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
