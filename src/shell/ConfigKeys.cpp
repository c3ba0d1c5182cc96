/*
 * Maps settings between the ini files and globals() through tables of rows, each naming a section,
 * a key, a value type, a default and the field it fills. ReadKeys walks a table from top to bottom
 * and stores each value at once, so a later row's default can depend on an earlier one. ValueText
 * turns a field back into file text, and both WriteKeys and DumpKeys use it. Text due to be sealed
 * has to pass through SealKeys before WriteKeys, because the writer takes the fields as they
 * stand. A row's use decides whether reading or writing skips it.
 */
#include "shell/ConfigKeys.h"

#include <cmath>

#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"

namespace lmw::cfg {

// Only fromVideoDate looks at this here. While it is false, the default of [Politic] DivDateReal
// is off, whatever VideoDate holds.
bool WorkstationFileRead = false;

// Joins with the separator the base already uses: "C:\Base" and "EXPORT" give "C:\Base\EXPORT",
// "/srv/base" gives "/srv/base/EXPORT". A base with both kinds, or with neither, gets a forward
// slash. The base is expected without a trailing separator, since one is added in every case.
QString SubFolder(const QString& base, const QString& name) {
  const bool windowsStyle = base.contains(QLatin1Char('\\')) && !base.contains(QLatin1Char('/'));
  return base + (windowsStyle ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

namespace {

using G = Globals;
using U = KeyUse;

// The default is held as text, "1" or "0", because every row keeps its default in the same
// QString; ReadKeys turns it back with toInt() != 0.
IniKey b(const char* s, const char* k, bool def, bool G::*f, U u = U::ReadWrite) {
  return {s, k, KeyType::Bool, def ? QStringLiteral("1") : QStringLiteral("0"), nullptr, u, f};
}
// Takes a function instead of a fixed text, for a default that depends on another setting. The
// function runs when the row is read, so the setting it looks at must already be in globals().
IniKey bFrom(const char* s, const char* k, QString (*from)(), bool G::*f) {
  return {s, k, KeyType::Bool, QString(), from, U::ReadWrite, f};
}
// Accepts int32_t fields only. A whole number held in a double needs a row written out by hand, as
// BonusIn has in the bonus table.
IniKey i(const char* s, const char* k, int def, int32_t G::*f, U u = U::ReadWrite) {
  return {s, k, KeyType::Int, QString::number(def), nullptr, u, f};
}
IniKey iFrom(const char* s, const char* k, QString (*from)(), int32_t G::*f) {
  return {s, k, KeyType::Int, QString(), from, U::ReadWrite, f};
}
IniKey t(const char* s, const char* k, const QString& def, QString G::*f, U u = U::ReadWrite) {
  return {s, k, KeyType::Text, def, nullptr, u, f};
}
IniKey tFrom(const char* s, const char* k, QString (*from)(), QString G::*f, U u = U::ReadWrite) {
  return {s, k, KeyType::Text, QString(), from, u, f};
}
// A double can lie in the file in several forms, so the caller names the type. The default is
// written in the file's own units: for Milli, "1500" would mean 1.5, and for Centi, "1500" would
// mean 15. Milli and Centi defaults must be whole numbers, as they are parsed with toInt(), which
// gives 0 for a text such as "1.5".
IniKey r(const char* s, const char* k, KeyType type, const char* def, double G::*f, U u = U::ReadWrite) {
  return {s, k, type, QString::fromLatin1(def), nullptr, u, f};
}
// An ordinary text row apart from the flag, which SealKeys alone looks at. Reading and writing
// treat the row like other text, so the field may hold either the typed or the sealed form.
IniKey secret(const char* s, const char* k, QString G::*f) {
  IniKey key = t(s, k, QString(), f);
  key.sealed = true;
  return key;
}
// For lists of codes that are not a member of Globals: the row carries a function that takes the
// file's text and one that gives it back. It has no default of its own; a missing key hands an
// empty text to the first function.
IniKey codes(const char* s, const char* k, void (*from)(const QString&), QString (*to)()) {
  return {s, k, KeyType::Codes, QString(), nullptr, U::ReadWrite, CodeList{from, to}};
}

QString boolText(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Defaults taken from settings read just before.
QString fromUseColorTime() { return boolText(globals().UseColorTime); }
// Needs the BlockOldDate row above the BlockOldDateM row in the workstation table; the other way
// round, the default would come from the value held before the file was read.
QString fromBlockOldDate() { return boolText(globals().BlockOldDate); }
// With Video23k=1 in the file and no DigKol, DigitsKol becomes 3; with Video23k=0 it becomes 2. A
// DigKol present in the file wins over both.
QString fromVideo23k() { return globals().Video23k ? QStringLiteral("3") : QStringLiteral("2"); }
QString fromVideo23() { return globals().Video23 ? QStringLiteral("3") : QStringLiteral("2"); }
// Reaches across tables: VideoDate is a workstation setting, while DivDateReal is a shared one.
// The workstation rows therefore have to be read, and WorkstationFileRead set, before the shared
// rows. The flag matters because VideoDate is on by default, which would otherwise switch
// DivDateReal on as well.
QString fromVideoDate() { return boolText(WorkstationFileRead && globals().VideoDate); }
// The field's present value serves as its own default, so a missing [Modific] DirExtRep leaves the
// field as it was. The shared table fills the same field from [System] DirExtRep.
QString fromDirExtRep() { return globals().DirExtRep; }
// DirBase must be settled before the workstation rows are read, as the export folder is derived
// from it at that moment.
QString exportOfRDir() { return SubFolder(globals().DirBase, QStringLiteral("EXPORT")); }

// This and getMoney give the money list the exact function types a codes row holds.
void setMoney(const QString& s) { SetMoneyKSList(s); }
QString getMoney() { return GetMoneyKSList(); }

// [System] ExpDir is read only in the ordinary folder layout.
IniKey exportDir() {
  // Only ReadKeys looks at portZeroOnly. In another layout DirExport keeps the value it had, and
  // WriteKeys still writes the row.
  IniKey k = tFrom("System", "ExpDir", exportOfRDir, &G::DirExport);
  k.portZeroOnly = true;
  return k;
}

// The order of the rows is part of the behaviour: UseColorTime must stay above UseColorTimeEnd,
// and BlockOldDate above BlockOldDateM, because the second of each pair takes its default from the
// first. Other rows can be moved freely within the table.
const std::vector<IniKey>& workstation() {
  // Built once, at the first call, and kept until the program ends. A default that depends on a
  // setting must be given as a function here; a text worked out in this list would stay fixed at
  // its value from that first call.
  static const std::vector<IniKey> k = {
      t("Fonts", "PrintFontName", "Lucida Console", &G::PrintFontName),
      t("Fonts", "PrintFontNameVar", "Times New Roman", &G::PrintFontNameVar),
      i("Fonts", "PrintFontSize", 10, &G::PrintFontSize),
      t("Fonts", "VideoFontName", "Lucida Console", &G::VideoFontName),
      i("Fonts", "VideoFontSize", 10, &G::VideoFontSize),
      b("Fonts", "PrintLand", false, &G::PrintLand),

      b("Video", "VideoDate", true, &G::VideoDate),
      // Containers are switched on only by the feature dialog, for the rest
      // of the run: written, never read.
      b("Video", "VideoBox", false, &G::VideoBox, U::WriteOnly),
      b("Video", "VideoBut", false, &G::VideoBut, U::WriteOnly),
      b("Video", "AddCol", false, &G::AddCol),
      b("Video", "VideoCP", false, &G::VideoCP),
      b("Video", "VideoSN", true, &G::VideoSN),
      b("Video", "VideoAddCen", false, &G::VideoAddCen),
      b("Video", "DivGrup", false, &G::DivGrup),
      b("Video", "InfoRez", false, &G::InfoRez),
      b("Video", "VideoKolShP", false, &G::VideoKolShP),
      b("Video", "UseMPDiv", false, &G::UseMPDiv),
      b("Video", "UseDefMP", false, &G::UseDefMP),
      b("Video", "UseCenMP", false, &G::UseCenMP),
      b("Video", "VideoMinusOst", false, &G::VideoMinusOst),
      b("Video", "MesError", false, &G::FlagMesError),
      b("Video", "MesSAPI", false, &G::MesSAPI),
      b("Video", "UseInfoTab", false, &G::FlagUseInfoTab),
      i("Video", "IndShift", 0, &G::IndShift),
      b("Video", "UseInfoDolg", false, &G::UseInfoDolg),
      b("Video", "UseColorTime", false, &G::UseColorTime),
      b("Video", "UseColorTimeProc", false, &G::UseColorTimeProc),
      bFrom("Video", "UseColorTimeEnd", fromUseColorTime, &G::UseColorTimeEnd),
      i("Video", "ColorTime", 10, &G::ColorTime),
      i("Video", "ColorTimeProc", 25, &G::ColorTimeProc),
      b("Video", "UsePLC", false, &G::OptUsePLC, U::ReadOnly),
      b("Video", "CodePr", false, &G::OptCodePr),
      b("Video", "SCode", false, &G::OptSCode),
      b("Video", "SpecSort", false, &G::FlagSpecSort),
      b("Video", "UseSpecSort", false, &G::UseSpecSort),
      b("Video", "UseOrg", true, &G::UseOrg),
      b("Video", "DocDatR", false, &G::DocDatR),

      b("System", "ControlNac", false, &G::ControlNac),
      b("System", "ControlKol", true, &G::ControlKol),
      b("System", "NotControlKol", false, &G::NotControlKol),
      b("System", "VideoS", true, &G::FlagVideoS),
      b("System", "FComNDS", true, &G::FComNDS),
      b("System", "UseCode", false, &G::UseCode),
      exportDir(),
      // Written at once by the main menu's dot-matrix item.
      b("System", "MPrintFO", false, &G::MPrintFO, U::ReadOnly),
      b("System", "DayCopyNot", false, &G::DayCopyNot),
      b("System", "CopyEveryDayNot", false, &G::CopyEveryDayNot),

      b("Service", "MinRow", true, &G::MinRow),
      b("Service", "AutoSave", false, &G::AutoSave),
      i("Service", "IntAutoSave", 0, &G::IntAutoSave),
      t("Service", "MainCaption", QString(), &G::MainCaption),
      b("Service", "ValutInfo", false, &G::ValutInfo),
      b("Service", "StopEdit", false, &G::StopEdit),
      b("Service", "AutoBl", false, &G::AutoBl),
      b("Service", "AutoBQ", false, &G::AutoBQ),
      b("Service", "AutoBlAsFlag", false, &G::AutoBlAsFlag),
      b("Service", "PrintPlata", false, &G::PrintPlata),
      b("Service", "OptNkl", false, &G::OptNkl),
      b("Service", "SaleVK", false, &G::SaleVK),
      b("Service", "UseBazaTemp", false, &G::UseBazaTemp),
      b("Service", "Econom", false, &G::FlagEconom),
      b("Service", "Jamp", false, &G::Jamp),
      b("Service", "NotPage", false, &G::NotPage),
      b("Service", "AutoPrint", false, &G::AutoPrint),
      b("Service", "AutoPrintBlank", false, &G::AutoPrintBlank),
      b("Service", "StopPrint", false, &G::StopPrint),
      b("Service", "StopPrint2", false, &G::StopPrint2),
      b("Service", "StandartPrint", false, &G::StandartPrint),
      i("Service", "StCount", 0, &G::StCount),
      b("Service", "UseFRPrint", false, &G::UseFRPrint),
      b("Service", "UseFRPrev", false, &G::UseFRPrev),
      b("Service", "DuplexPrintV", false, &G::DuplexPrintV),
      b("Service", "DuplexPrintH", false, &G::DuplexPrintH),
      b("Service", "PrintQ", false, &G::PrintQ),
      b("Service", "PrintFlag", false, &G::PrintFlag),
      b("Service", "UseSek", true, &G::UseSek),
      b("Service", "UseSortSek", true, &G::UseSortSek),
      b("Service", "UseSortReal", false, &G::UseSortReal),
      b("Service", "UseMip2", false, &G::UseMip2),
      b("Service", "UseSortN", false, &G::UseSortN),
      b("Service", "UseSortGrup", false, &G::UseSortGrup),
      b("Service", "VideoGrupName", false, &G::OptVideoGrupName),
      b("Service", "UseSortGrupDoc", false, &G::UseSortGrupDoc),
      b("Service", "UseMD", false, &G::UseMD),
      b("Service", "UseSysSale", false, &G::UseSysSale),
      b("Service", "UseSysSaleBank", false, &G::UseSysSaleBank),
      b("Service", "UseKlSale", false, &G::UseKlSale),
      b("Service", "UseKlNac", false, &G::UseKlNac),
      b("Service", "SaleMP", false, &G::SaleMP),
      b("Service", "BlockOldDate", false, &G::BlockOldDate),
      bFrom("Service", "BlockOldDateM", fromBlockOldDate, &G::BlockOldDateM),
      b("Service", "BlockRC", false, &G::BlockRC),
      b("Service", "BlockDK", false, &G::BlockDK),

      // Written at once by the outlet report's settings window.
      i("Reports", "RepTTDel", 1001, &G::RepTTDel, U::ReadOnly),

      i("Def", "DefKodPl", 1001, &G::DefKodPl),
      i("Def", "DefShMoney", 100, &G::DefShMoney),
      i("Def", "DefKodPst", 1002, &G::DefKodPst),
      i("Def", "DefShSkl", 0, &G::DefShSkl),
      i("Def", "DefShSkl2", 1, &G::DefShSkl2),
      r("Def", "DefNDS", KeyType::Centi, "0", &G::DefNDS),
      r("Def", "DefNSP", KeyType::Centi, "0", &G::DefNSP),
      t("Def", "DefName3", QString(), &G::DefName3),
      i("Def", "KodDelGrK", -1, &G::KodDelGrK),
      b("Def", "Video100", true, &G::Video100),

      b("KKM", "KKM_FlagOn", false, &G::KKM_FlagOn),
      b("KKM", "UsePrintC", false, &G::UsePrintC),
      b("KKM", "SaveMoneyNQ", false, &G::SaveMoneyNQ),
      i("KKM", "ModelFR", 0, &G::ModelFR),
      t("KKM", "HostFR", "127.0.0.1", &G::HostFR),
      b("KKM", "AutoPrintCheck", false, &G::AutoPrintCheck),
      b("KKM", "UseAtol_v3", false, &G::UseAtol_v3),
      b("KKM", "UseAtol_web_2", false, &G::UseAtol_web_2),
      b("KKM", "UseAtolTaxSys", false, &G::UseAtolTaxSys),
      i("KKM", "TaxSysIndex", 0, &G::TaxSysIndex),
      b("KKM", "UseAtol_tax_4", false, &G::UseAtol_tax_4),
      // The calculator the cash-mode invoice starts.
      t("Service", "CalcCommand", QStringLiteral("gnome-calculator"), &G::CalcCommand, U::ReadOnly),
      b("KKM", "UseAtol_round", true, &G::UseAtol_round),
      b("KKM", "UseAtol_not_nds", false, &G::UseAtol_not_nds),
      b("KKM", "UseAvans", false, &G::UseAvans),
      i("KKM", "CodeAvansNDS", 1, &G::CodeAvansNDS),

      // [Modific] TempDir is read by the run-folder step of start-up.
      tFrom("Modific", "DirExtRep", fromDirExtRep, &G::DirExtRep, U::ReadOnly),
  };
  return k;
}

// Video23k must stay above DigKol and Video23 above DigCen, as their defaults are taken from those
// rows. A ReadOnly row is one that WriteKeys leaves out, so changing its field in memory does not
// reach the file through this table.
const std::vector<IniKey>& shared() {
  // The percents marked Milli lie in the file as whole thousandths: WarnProc=12500 is 12.5 in
  // memory. ProcFee is kept as decimal text instead, so its default reads "1.9" and not "1900".
  static const std::vector<IniKey> k = {
      b("Service", "BlockSaleSum", false, &G::BlockSaleSum),
      i("Service", "MaxDolg", 0, &G::MaxDolg),
      b("Service", "BlockSaleDays", false, &G::BlockSaleDays),
      i("Service", "MaxDays", 0, &G::MaxDays),
      b("Service", "FBlockDocDay", false, &G::FBlockDocDay),
      i("Service", "BlockDocDay", 0, &G::BlockDocDay),
      b("Service", "BlockSaleDoc", false, &G::BlockSaleDoc),
      i("Service", "MaxDoc", 0, &G::MaxDoc),
      b("Service", "BlockOldDolg", false, &G::BlockOldDolg),
      i("Service", "DefDayCred", 0, &G::DefDayCred),
      b("Service", "BlockDayR", false, &G::BlockDayR),
      b("Service", "BlockDD", false, &G::BlockDD),
      b("Service", "SoftBlock", false, &G::SoftBlock),
      b("Service", "FWarnProc", false, &G::FWarnProc),
      r("Service", "WarnProc", KeyType::Milli, "0", &G::WarnProc),
      b("Service", "FWarnProcSale", false, &G::FWarnProcSale),
      r("Service", "WarnProcSale", KeyType::Milli, "0", &G::WarnProcSale),
      r("Service", "MaxSaleProc", KeyType::Milli, "0", &G::MaxSaleProc),
      b("Service", "FOneCen", false, &G::FOneCen),
      b("Service", "UseColorProc", false, &G::UseColorProc),
      i("Service", "ColorProcMin", 0, &G::ColorProcMin),
      i("Service", "ColorProcMax", 100, &G::ColorProcMax),
      codes("Service", "SetSaleGr", SetSaleGrFromStr, SetSaleGrToStr),
      t("Service", "FileSend", QString(), &G::FileSend),
      t("Service", "FileOfSF", QString(), &G::FileOfSF),
      b("Service", "GlassCalc", false, &G::GlassCalc),
      b("Service", "SuperEconom", false, &G::FlagSuperEconom),
      b("Service", "OrgOfDoc", false, &G::OrgOfDoc),
      b("Service", "ColorKlGr", true, &G::ColorKlGr),
      b("Service", "AutoBarCode", false, &G::FlagAutoBarCode),
      b("Service", "InfoDesk", false, &G::InfoDesk),
      b("Service", "InfoSale", false, &G::OptInfoSale),
      b("Service", "DopInfoTov", false, &G::DopInfoTov),
      i("Service", "WAlbom", 0, &G::WAlbom),
      i("Service", "HAlbom", 0, &G::HAlbom),

      r("Fine", "ProcFine", KeyType::Milli, "0", &G::ProcFine),
      i("Fine", "KodFine", 0, &G::KodFine),
      r("Fee", "ProcFee", KeyType::FloatText, "1.9", &G::ProcFee),
      i("Fee", "KodFee", 0, &G::KodFee),

      b("Modific", "UseMaxSale", false, &G::FlagUseMaxSale),
      b("Modific", "UseVarCen", false, &G::FlagUseVarCen),
      b("Modific", "UseMLM", false, &G::UseMLM),
      b("Modific", "UseDefCen", false, &G::UseDefCen),
      b("Modific", "UseOptCen", false, &G::UseOptCen),
      b("Modific", "UseDopNal", false, &G::UseDopNal),
      b("Modific", "UseFastOpt", false, &G::FlagUseFastOpt),
      b("Modific", "UseUkrPr", false, &G::FlagUseUkrPr),
      b("Modific", "UseNal", false, &G::UseNal),
      b("Modific", "UseNal4", false, &G::UseNal4),
      b("Modific", "UseNkVal", false, &G::UseNkVal),
      b("Modific", "NReal", false, &G::NReal),
      b("Modific", "UseNaklAG", false, &G::UseNaklAG),
      b("Modific", "UseDivA", false, &G::UseDivA),
      b("Modific", "UseMatr", false, &G::UseMatr),
      b("Modific", "RepFIFO", false, &G::RepFIFO),
      b("Modific", "UseWork", false, &G::UseWork),
      b("Modific", "UseWeb", false, &G::UseWeb),
      b("Modific", "UseWeb1C", false, &G::UseWeb1C),
      b("Modific", "UseTreeK", false, &G::UseTreeK),
      b("Modific", "UseZakaz", false, &G::UseZakaz),
      b("Modific", "UseFut", false, &G::UseFut),
      b("Modific", "UseInsp", false, &G::UseInsp),
      b("Modific", "UseInspHard", false, &G::UseInspHard),
      b("Modific", "UseNklFood", false, &G::UseNklFood),
      b("Modific", "UseComplect", false, &G::OptUseComplect),
      b("Modific", "StPrint3", false, &G::StPrint3),
      b("Modific", "StPrint3T", false, &G::StPrint3T),
      b("Modific", "StPrint4", false, &G::StPrint4),
      b("Modific", "StPrint2", false, &G::StPrint2),
      b("Modific", "Public", false, &G::Public),
      b("Modific", "Keep", false, &G::Keep),
      b("Modific", "UseBook", false, &G::UseBook),
      b("Modific", "UserRep", false, &G::UserRep),
      b("Modific", "UseVal", false, &G::FlagUseVal),
      b("Modific", "UseVal2", false, &G::FlagUseVal2),
      b("Modific", "UseRub", false, &G::UseRub),
      b("Modific", "UsePV", false, &G::UsePV),
      b("Modific", "UseBuhCen", false, &G::UseBuhCen),
      b("Modific", "Mip2", false, &G::Mip2),
      b("Modific", "SpecPrim", false, &G::SpecPrim),
      b("Modific", "RedName", false, &G::RedName),
      b("Modific", "DopPrintForm", false, &G::DopPrintForm),
      b("Modific", "DivSC", false, &G::OptDivSC),
      b("Modific", "ControlDopSh", false, &G::ControlDopSh),
      r("Modific", "GlobalMaxSaleProc", KeyType::Float, "100", &G::GlobalMaxSaleProc, U::ReadOnly),
      i("Modific", "DopControlSh", -2, &G::DopControlSh),
      t("Modific", "BaseName", QString(), &G::BaseName),
      b("Modific", "IsVirtual", false, &G::IsVirtual),
      b("Modific", "UseVirtual", false, &G::UseVirtual),
      b("Modific", "IsArhiv", false, &G::IsArhiv),
      b("Modific", "UseArhiv", false, &G::UseArhiv),
      i("Modific", "ArhivCodeKl", -1, &G::ArhivCodeKl),
      b("Modific", "ShortExport", true, &G::ShortExport),
      t("Modific", "ConfigCode", QString(), &G::ConfigCode),
      b("Modific", "UseSortOrg", false, &G::UseSortOrg),
      i("Modific", "BlockCodeKl", -1, &G::BlockCodeKl),
      b("Modific", "UseOnOff", false, &G::UseOnOff, U::ReadOnly),
      b("Modific", "UseInfoOrg", false, &G::OptUseInfoOrg, U::ReadOnly),

      b("System", "NetWork", false, &G::FlagNetWork),
      b("System", "UsePreBlock", false, &G::FlagUsePreBlock),
      b("System", "WorkPPC", true, &G::WorkPPC),
      t("System", "Name", QString(), &G::SysName),
      b("System", "Video23", false, &G::Video23),
      b("System", "Video23k", false, &G::Video23k),
      iFrom("System", "DigKol", fromVideo23k, &G::DigitsKol),
      iFrom("System", "DigCen", fromVideo23, &G::DigCen),
      i("System", "WDigit", 5, &G::DigitsWeight),
      i("System", "MPDigit", 2, &G::MPDigit),
      t("System", "DirCopyEveryDay", QString(), &G::DirCopyEveryDay),
      b("System", "CopyEveryDay", false, &G::CopyEveryDay),
      i("System", "DelCopyInt", 10, &G::DelCopyInt),
      b("System", "DayCopy", false, &G::DayCopy),
      // Optimised reports are always off: never read, written off.
      b("System", "DadezRep", false, &G::DadezRep, U::WriteOnly),
      b("System", "UseSortDatReal", false, &G::UseSortDatReal),
      b("System", "FullBlock", false, &G::FullBlock),
      b("System", "DayBlock", false, &G::DayBlock),
      i("System", "BlockDay", 5, &G::BlockDay),
      b("System", "BlockAdmin", false, &G::BlockAdmin),
      b("System", "FutDayBlock", false, &G::FutDayBlock),
      i("System", "BlockFutDay", 10, &G::BlockFutDay),
      b("System", "ProtectKl", false, &G::ProtectKl),
      b("System", "DayBlockMoney", false, &G::DayBlockMoney),
      i("System", "BlockDayMoney", 5, &G::BlockDayMoney),
      b("System", "BlockAdminMoney", false, &G::BlockAdminMoney),
      b("System", "ControlKolUser", false, &G::ControlKolUser),
      codes("System", "SetPrvSek", SetPrvSekFromStr, SetPrvSekToStr),
      t("System", "DirExtRep", QString(), &G::DirExtRep, U::ReadOnly),

      bFrom("Politic", "DivDateReal", fromVideoDate, &G::DivDateReal),
      b("Politic", "DivDate", false, &G::DivDate),
      b("Politic", "DivPost", false, &G::DivPost),
      codes("Politic", "SetSekNCK", SetSekNCKFromStr, SetSekNCKToStr),
      codes("Politic", "SetSF", SetSFFromStr, SetSFToStr),
      codes("Politic", "SetOrgSF", SetOrgSFFromStr, SetOrgSFToStr),
      b("Politic", "ControlRez", false, &G::ControlRez),
      i("Politic", "DayOfRez", 3, &G::DayOfRez),
      b("Politic", "VideoRez", false, &G::VideoRez),

      codes("Default", "SetMoney", setMoney, getMoney),
      i("Default", "DefOrgCode", -1, &G::DefOrgCode),
      i("Default", "DefShMoneyPlan", -1, &G::DefShMoneyPlan),
      i("Default", "DefT2", 3, &G::DefT2),

      t("Mail", "MailSMTP", QString(), &G::MailSMTP),
      t("Mail", "MailPort", "25", &G::MailPort),
      t("Mail", "MailUser", QString(), &G::MailUser),
      secret("Mail", "MailPas", &G::MailPas),
      t("Mail", "MailAdres", QString(), &G::MailAdres),

      t("FTP", "FTPServer", QString(), &G::FTPServer),
      t("FTP", "FTPUser", QString(), &G::FTPUser),
      secret("FTP", "FTPPas", &G::FTPPas),
      t("FTP", "FTPDir", QString(), &G::FTPDir),
      b("FTP", "FTPPassive", false, &G::FTPPassive),

      t("Discount", "DiscountServer", QString(), &G::DiscountServer),
      t("Discount", "DiscountServerR", QString(), &G::DiscountServerR),
      t("Discount", "ShopCode", QString(), &G::DiscountShopCode),
      b("Discount", "Root", false, &G::DiscountRoot, U::ReadOnly),
      // Written by the discount-card window itself.
      b("Discount", "UseServerR", false, &G::UseServerR, U::ReadOnly),

      t("Hub", "HubServer", QString(), &G::HubServer),
      // Written only when made (ReadGlobalIni).
      t("Hub", "HubCode", QString(), &G::HubCode, U::ReadOnly),
      b("Hub", "Root", false, &G::HubRoot, U::ReadOnly),

      t("System", "ExtEditName", QString(), &G::ExtEditName),

      b("ModificReadOnly", "FreeNewZ", false, &G::FreeNewZ, U::ReadOnly),
      b("ModificReadOnly", "FreeNewNkl", false, &G::FreeNewNkl, U::ReadOnly),
      i("Tessor", "TessorClusterCode", -1, &G::TessorClusterCode, U::ReadOnly),
      r("Tessor", "TessorProc", KeyType::Float, "0.13", &G::TessorProc, U::ReadOnly),
      t("Money", "StRub", QStringLiteral("руб."), &G::StRub),
      t("Money", "StKop", QStringLiteral("коп."), &G::StKop),
      b("Mark", "UseMark", false, &G::UseMark, U::ReadOnly),
      b("Mark", "UseMarkNal", false, &G::UseMarkNal, U::ReadOnly),
      b("Mark", "ControlBarCode", false, &G::ControlBarCode, U::ReadOnly),
      // The cash-mode sales invoice.
      i("Fine", "CodeTerm", -1, &G::CodeTerm, U::ReadOnly),
      t("KKM", "ListDocTypeYes", QString(), &G::ListDocTypeYes, U::ReadOnly),
      b("Modific", "FlagUseBonusTarin", true, &G::FlagUseBonusTarin, U::ReadOnly),
      t("Discount", "CardMarker", QString(), &G::DiscountCardMarker, U::ReadOnly),
  };
  return k;
}

// Every row is ReadOnly, so passing this table to WriteKeys would collect no entries.
const std::vector<IniKey>& bonus() {
  static const std::vector<IniKey> k = {
      b("Main", "UseBonus", false, &G::UseBonus, U::ReadOnly),
      // An integer in the file, held as a real.
      {"Main", "BonusIn", KeyType::Int, QStringLiteral("2"), nullptr, U::ReadOnly, &G::BonusIn},
      t("Tarin", "OperSetZ", QString(), &G::OperSetZ, U::ReadOnly),
      t("Tarin", "OperSetD", QString(), &G::OperSetD, U::ReadOnly),
      t("Tarin", "GrSetNotBonus", QString(), &G::GrSetNotBonus, U::ReadOnly),
  };
  return k;
}

// The integer part of a percent scaled for the file. A value read from the
// file comes back as the same integer (a bare truncation would turn some,
// such as 4.353, into one less at every save).
int scaledInt(double v, int scale) {
  // The product of a decimal fraction can fall just under the whole number meant: 4.353 * 1000 may
  // come out slightly below 4353.
  const double x = v * scale;
  // The nudge goes away from zero, so negative values behave alike: 4.353 gives 4353 and -4.353
  // gives -4353. It is far too small to round a real fraction up, so 4.3539 still gives 4353. The
  // scaled value must fit an int, which for thousandths means a value within about 2.1 million
  // either side of zero.
  return static_cast<int>(std::trunc(x + (x >= 0 ? 1e-7 : -1e-7)));
}

// Fifteen significant digits bring a typed decimal back as it was typed: 1.9 gives "1.9", where
// seventeen would give "1.8999999999999999". QString::number uses a point whatever the locale.
QString floatText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// The spans look into the static tables, so they stay valid for the rest of the run and keep the
// row order that ReadKeys depends on.
std::span<const IniKey> WorkstationKeys() { return workstation(); }
std::span<const IniKey> GlobalKeys() { return shared(); }
std::span<const IniKey> BonusKeys() { return bonus(); }

// A function wins over the fixed text and is called anew each time, so the answer can change as
// settings are read.
QString DefaultText(const IniKey& k) { return k.defFrom ? k.defFrom() : k.def; }

// Each value goes straight into globals(), with no intermediate copy, so that the next row's
// default can see it. The row's type and its field must agree: std::get throws
// std::bad_variant_access when, say, a Bool row carries a text field.
void ReadKeys(const ini::IniFile& f, std::span<const IniKey> keys, bool portZero) {
  Globals& g = globals();
  for (const IniKey& k : keys) {
    // A skipped row leaves its field untouched, without even setting the default. VideoBox, for
    // example, keeps whatever the run has given it when the file is read again.
    if (k.use == KeyUse::WriteOnly || (k.portZeroOnly && !portZero)) continue;
    const QString sec = QString::fromLatin1(k.section), key = QString::fromLatin1(k.key);
    // Has to be worked out inside the loop, after the rows above have been stored. Collecting all
    // defaults beforehand would give DigKol the digits of the old Video23k.
    const QString def = DefaultText(k);
    switch (k.type) {
      case KeyType::Bool: g.*std::get<bool G::*>(k.field) = f.readBool(sec, key, def.toInt() != 0); break;
      case KeyType::Int:
        // An Int row may point at an int32_t or at a double; BonusIn is the double case, where 2
        // in the file becomes 2.0.
        if (auto* p = std::get_if<int32_t G::*>(&k.field))
          g.** p = f.readInteger(sec, key, def.toInt());
        else
          g.*std::get<double G::*>(k.field) = f.readInteger(sec, key, def.toInt());
        break;
      case KeyType::Text: g.*std::get<QString G::*>(k.field) = f.readString(sec, key, def); break;
      case KeyType::Float: g.*std::get<double G::*>(k.field) = f.readFloat(sec, key, def.toDouble()); break;
      // The default passes through the same division as a value from the file, so it too is in
      // thousandths. Dividing by a real number keeps the fraction: 12500 gives 12.5, and 12345
      // gives 12.345.
      case KeyType::Milli: g.*std::get<double G::*>(k.field) = f.readInteger(sec, key, def.toInt()) / 1000.0; break;
      // Hundredths: 1850 in the file becomes 18.5. ValueText multiplies by the same 100, and the
      // two have to change together.
      case KeyType::Centi: g.*std::get<double G::*>(k.field) = f.readInteger(sec, key, def.toInt()) / 100.0; break;
      case KeyType::FloatText:
        // Read as text and converted here. The default goes in twice: as text for a missing key,
        // and as a number for the converter to fall back on.
        g.*std::get<double G::*>(k.field) = StrToFloatDefDot(f.readString(sec, key, def), def.toDouble());
        break;
      // The function is called even when the key is missing, then with an empty text; the row's
      // default is not consulted.
      case KeyType::Codes: std::get<CodeList>(k.field).fromStr(f.readString(sec, key, QString())); break;
    }
  }
}

// Replaces the typed text in globals() with its sealed form, so code that uses these fields
// afterwards must expect sealed text. A failure to seal leaves by exception. The box is made
// before the rows are looked at, even when there turns out to be nothing to seal.
void SealKeys(std::span<const IniKey> keys, const QString& commonDir) {
  Globals& g = globals();
  const sys::SecretBox box = sys::SecretBox::forInstallation(commonDir);
  // Everything sealed first, then taken: a failure changes nothing.
  std::vector<std::pair<QString*, QString>> done;
  for (const IniKey& k : keys) {
    if (!k.sealed) continue;
    // A reference into globals() itself, whose address is kept in the list so that the last loop
    // can store through it.
    QString& v = g.*std::get<QString G::*>(k.field);
    // An empty text stays empty, which keeps "no password" recognisable in the file. Skipping text
    // already sealed lets this run before every save without sealing twice.
    if (!v.isEmpty() && !sys::SecretBox::isSealed(v)) done.emplace_back(&v, box.seal(v));
  }
  // Reached only when every seal has succeeded. If MailPas could be sealed but FTPPas could not,
  // both still hold their former text.
  for (auto& [field, sealedText] : done) *field = sealedText;
}

// The reverse of ReadKeys, type by type; a new type or a changed scale has to be handled in both,
// or a value would change at each save and reload.
QString ValueText(const IniKey& k) {
  const Globals& g = globals();
  switch (k.type) {
    case KeyType::Bool: return boolText(g.*std::get<bool G::*>(k.field));
    case KeyType::Int:
      if (auto* p = std::get_if<int32_t G::*>(&k.field)) return QString::number(g.**p);
      // The fraction is cut off: a field holding 2.7 gives "2".
      return QString::number(static_cast<int>(g.*std::get<double G::*>(k.field)));
    // A row marked as sealed gets no special treatment here. The text is whatever the field holds,
    // which is why SealKeys has to come before WriteKeys.
    case KeyType::Text: return g.*std::get<QString G::*>(k.field);
    case KeyType::Float:
    case KeyType::FloatText: return floatText(g.*std::get<double G::*>(k.field));
    // Turns 12.5 back into "12500", the whole number ReadKeys divides by 1000.
    case KeyType::Milli: return QString::number(scaledInt(g.*std::get<double G::*>(k.field), 1000));
    case KeyType::Centi: return QString::number(scaledInt(g.*std::get<double G::*>(k.field), 100));
    case KeyType::Codes: return std::get<CodeList>(k.field).toStr();
  }
  // Reached only by a type with no case above; the text is then null.
  return {};
}

// Writes every row that is not ReadOnly, including values that merely equal their default. Once
// saved, a derived default is therefore fixed: after DigKol=2 is in the file, switching Video23k
// on no longer changes the digits at the next read.
bool WriteKeys(ini::IniFile& f, std::span<const IniKey> keys) {
  QList<ini::IniFile::Entry> entries;
  for (const IniKey& k : keys)
    if (k.use != KeyUse::ReadOnly)
      entries.append({QString::fromLatin1(k.section), QString::fromLatin1(k.key), ValueText(k)});
  // All entries go to the file object in a single call, and its result is passed on for the caller
  // to check.
  return f.writeStrings(entries);
}

// Shows the values in memory, not those in the file, and leaves no row out whatever its use. A
// line looks like "[Video] ColorTime=10".
QStringList DumpKeys(std::span<const IniKey> keys) {
  QStringList out;
  for (const IniKey& k : keys)
    out << QStringLiteral("[%1] %2=%3").arg(QLatin1String(k.section), QLatin1String(k.key), ValueText(k));
  return out;
}

}  // namespace lmw::cfg
