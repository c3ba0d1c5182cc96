/*
 * Ties members of the shared FileTable to a folder, a file name and a record size through one
 * constant table, and reads the base format from one of the files so bound. The folder strings in
 * globals() must be set before BindFileNames runs, because paths are worked out at that moment and
 * do not follow a later change of folder. ReadBaseFormat comes after the binding, since it takes
 * its path from the table, and leaves its result in globals().KSMax. A fatal failure there is
 * shown to the operator and then thrown as StoreFatalError.
 */
#include "store/FileTable.h"

#include <QFile>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"

namespace lmw {

namespace {

// Unscoped, so that the rows of kEntries can use the bare names. A new value also needs its case
// in folderOf, or its files land in the base folder.
enum Folder { Data, Common, Temp, Forms };

// One row of the binding table. Rows are matched to their targets by member pointer, so their
// order does not matter. A FileTable member that has no row keeps an empty path and size 0 after
// the binding.
struct FileTableEntry {
  // Names a member of FileTable without naming an object; BindFileNames joins it to the shared
  // table.
  StoreFile FileTable::*file;
  Folder folder;
  // Relative to the folder, with a leading backslash, and passed to fs::joinPath in that form. The
  // names are plain ASCII, which is why reading them as Latin-1 loses nothing.
  const char* name;
  // Bytes in one record, copied to StoreFile::size. It has to agree with the layout that the
  // readers of the file use: l_nn.dat has 4 here, and the goods counter reads and writes exactly 4
  // bytes.
  int size;
};

// clang-format off
const FileTableEntry kEntries[] = {
    {&FileTable::baza, Data, "\\dat\\baza.dat", 935},
    {&FileTable::b_kcc, Data, "\\dat\\b_kcc.dat", 42},
    {&FileTable::initbaza, Data, "\\dat\\initbaza.dat", 935},
    {&FileTable::initb_kc, Data, "\\dat\\initb_kc.dat", 42},
    {&FileTable::nz_a, Data, "\\dat\\nz_a.dat", 370},
    {&FileTable::nt_a, Data, "\\dat\\nt_a.dat", 1218},
    {&FileTable::pz_a, Data, "\\dat\\pz_a.dat", 160},
    {&FileTable::pt_a, Data, "\\dat\\pt_a.dat", 1218},
    {&FileTable::pz_arh, Data, "\\dat\\pz_arh.dat", 160},
    {&FileTable::pt_arh, Data, "\\dat\\pt_arh.dat", 1218},
    {&FileTable::az_a, Data, "\\dat\\az_a.dat", 160},
    {&FileTable::at_a, Data, "\\dat\\at_a.dat", 1218},
    {&FileTable::vz_a, Data, "\\dat\\vz_a.dat", 119},
    {&FileTable::vt_a, Data, "\\dat\\vt_a.dat", 1218},
    {&FileTable::wz_a, Data, "\\dat\\wz_a.dat", 1308},
    {&FileTable::wt_a, Data, "\\dat\\wt_a.dat", 1218},
    {&FileTable::wz_norm, Data, "\\dat\\wz_norm.dat", 1308},
    {&FileTable::wt_norm, Data, "\\dat\\wt_norm.dat", 1218},
    {&FileTable::nz_food, Data, "\\dat\\nz_food.dat", 370},
    {&FileTable::nt_food, Data, "\\dat\\nt_food.dat", 1218},
    {&FileTable::nz_it, Data, "\\dat\\nz_it.dat", 370},
    {&FileTable::nt_it, Data, "\\dat\\nt_it.dat", 1218},
    {&FileTable::initost, Data, "\\dat\\initost.dat", 16},
    {&FileTable::grnamel, Data, "\\dat\\grnamel.dat", 256},
    {&FileTable::blockf, Data, "\\dat\\blockf.dat", 0},
    {&FileTable::binfo, Data, "\\dat\\binfo.dat", 256},
    {&FileTable::stations, Data, "\\dat\\stations.b", 0},
    {&FileTable::bform, Data, "\\dat\\bform.dat", 0},
    {&FileTable::version, Data, "\\dat\\version.dat", 0},
    {&FileTable::grname, Data, "\\dat\\grname.dat", 46},
    {&FileTable::grname2, Data, "\\dat\\grname2.dat", 46},
    {&FileTable::grname3, Data, "\\dat\\grname3.dat", 46},
    {&FileTable::channame, Data, "\\dat\\channame.dat", 46},
    {&FileTable::team, Data, "\\dat\\team.dat", 46},
    {&FileTable::art2, Data, "\\dat\\art2.dat", 46},
    {&FileTable::art3, Data, "\\dat\\art3.dat", 46},
    {&FileTable::sekname, Data, "\\dat\\sekname.dat", 46},
    {&FileTable::sizename, Data, "\\dat\\sizename.dat", 46},
    {&FileTable::clrname, Data, "\\dat\\clrname.dat", 46},
    {&FileTable::carname, Data, "\\dat\\carname.dat", 46},
    {&FileTable::mgname, Data, "\\dat\\mgname.dat", 46},
    {&FileTable::ttname, Data, "\\dat\\ttname.dat", 46},
    {&FileTable::netname, Data, "\\dat\\netname.dat", 46},
    {&FileTable::nabname, Data, "\\dat\\nabname.dat", 46},
    {&FileTable::cellname, Data, "\\dat\\cellname.dat", 46},
    {&FileTable::provname, Data, "\\dat\\provname.dat", 46},
    {&FileTable::actname, Data, "\\dat\\actname.dat", 46},
    {&FileTable::GrSale, Data, "\\dat\\GrSale.txt", 46},
    {&FileTable::cluster, Data, "\\dat\\cluster.dat", 4},
    {&FileTable::inn, Data, "\\dat\\inn.dat", 414},
    {&FileTable::bz_pk, Data, "\\dat\\bz_pk.dat", 1882},
    {&FileTable::klient, Common, "\\klient.dat", 1882},
    {&FileTable::balans, Data, "\\dat\\balans.dat", 739},
    {&FileTable::balansft, Data, "\\dat\\balansft.dat", 739},
    {&FileTable::trust, Data, "\\dat\\trust.dat", 367},
    {&FileTable::valid, Data, "\\dat\\valid.dat", 367},
    {&FileTable::patharh2, Data, "\\dat\\patharh2.dat", 1448},
    {&FileTable::dissale, Data, "\\dat\\dissale.dat", 219},
    {&FileTable::nkl_log, Data, "\\dat\\nkl_log.dat", 548},
    {&FileTable::mreject, Data, "\\dat\\mreject.dat", 610},
    {&FileTable::mzakaz, Data, "\\dat\\mzakaz.dat", 1261},
    {&FileTable::mzakaz2, Data, "\\dat\\mzakaz2.dat", 1261},
    {&FileTable::mavans, Data, "\\dat\\mavans.dat", 1225},
    {&FileTable::vkurs, Data, "\\dat\\vkurs.dat", 6},
    {&FileTable::vkursd, Data, "\\dat\\vkursd.dat", 21},
    {&FileTable::bname, Data, "\\dat\\bname.dat", 262},
    {&FileTable::fsale, Data, "\\dat\\fsale.dat", 6},
    {&FileTable::fsalekl, Data, "\\dat\\fsalekl.dat", 51},
    {&FileTable::fnackl, Data, "\\dat\\fnackl.dat", 51},
    {&FileTable::fkredkl, Data, "\\dat\\fkredkl.dat", 51},
    {&FileTable::fbl, Data, "\\dat\\fbl.dat", 51},
    {&FileTable::fwl, Data, "\\dat\\fwl.dat", 51},
    {&FileTable::fsyssale, Data, "\\dat\\fsyssale.dat", 12},
    {&FileTable::fsyssb, Data, "\\dat\\fsyssb.dat", 36},
    {&FileTable::ftovsale, Data, "\\dat\\ftovsale.dat", 59},
    {&FileTable::foodlist, Data, "\\dat\\foodlist.dat", 113},
    {&FileTable::zfood, Data, "\\dat\\zfood.dat", 103},
    {&FileTable::workta, Data, "\\dat\\workta.dat", 1500},
    {&FileTable::prstep, Data, "\\dat\\prstep.dat", 207},
    {&FileTable::pstmail, Data, "\\dat\\pstmail.dat", 237},
    {&FileTable::planfakt, Data, "\\dat\\planfakt.dat", 262},
    {&FileTable::plfaknac, Data, "\\dat\\plfaknac.dat", 262},
    {&FileTable::dcodekl, Data, "\\dat\\dcodekl.dat", 12},
    {&FileTable::dcodenn, Data, "\\dat\\dcodenn.dat", 16},
    {&FileTable::numwp, Data, "\\dat\\numwp.dat", 4},
    {&FileTable::GrLimit, Data, "\\dat\\GrLimit.dat", 393},
    {&FileTable::fuserrgt, Data, "\\dat\\fuserrgt.dat", 201},
    {&FileTable::fuserrtm, Data, "\\dat\\fuserrtm.dat", 169},
    {&FileTable::grfilter, Data, "\\dat\\grfilter.dat", 0},
    {&FileTable::filedl, Data, "\\dat\\filedl.dat", 0},
    {&FileTable::filedl2, Data, "\\dat\\filedl2.dat", 0},
    {&FileTable::trend, Data, "\\dat\\trend.dat", 0},
    {&FileTable::car, Data, "\\dat\\car.dat", 0},
    {&FileTable::rating, Data, "\\dat\\rating.dat", 0},
    {&FileTable::DateFix, Data, "\\FAST\\DateFix.dat", 8},
    {&FileTable::tbaza, Data, "\\tbaza.dat", 935},
    {&FileTable::tb_kc, Data, "\\tb_kc.dat", 42},
    {&FileTable::l_nn, Common, "\\l_nn.dat", 4},
    {&FileTable::lastn, Common, "\\lastn.dat", 4},
    {&FileTable::lastnorg, Common, "\\lastnorg.dat", 4},
    {&FileTable::triger, Common, "\\triger.dat", 4},
    {&FileTable::trigerjrn, Common, "\\triger.jrn", 0},
    {&FileTable::reason, Common, "\\reason.dat", 147},
    {&FileTable::fwarn, Common, "\\fwarn.dat", 131},
    {&FileTable::flog, Common, "\\flog.dat", 71},
    {&FileTable::flogrep, Common, "\\flogrep.dat", 176},
    {&FileTable::flogunit, Common, "\\flogunit.dat", 239},
    {&FileTable::fprotdif, Common, "\\fprotdif.dat", 177},
    {&FileTable::fprdifc, Common, "\\fprdifc.dat", 189},
    {&FileTable::fprdifcp, Common, "\\fprdifcp.dat", 197},
    {&FileTable::fprdifps, Common, "\\fprdifps.dat", 181},
    {&FileTable::fprotedc, Common, "\\fprotedc.dat", 169},
    {&FileTable::flogaz, Common, "\\flogaz.txt", 0},
    {&FileTable::fmenulog, Common, "\\fmenulog.txt", 0},
    {&FileTable::infolog, Common, "\\infolog.txt", 0},
    {&FileTable::FEvents, Common, "\\FEvents.txt", 0},
    {&FileTable::FilePub, Common, "\\FilePub.txt", 0},
    {&FileTable::KeyKl, Common, "\\KeyKl.txt", 0},
    {&FileTable::lcen, Common, "\\lcen.tmp", 654},
    {&FileTable::preblock, Common, "\\preblock.b", 0},
    {&FileTable::nz_a_tmp, Temp, "\\nz_a.tmp", 370},
    {&FileTable::nt_a_tmp, Temp, "\\nt_a.tmp", 1218},
    {&FileTable::pz_a_tmp, Temp, "\\pz_a.tmp", 160},
    {&FileTable::pt_a_tmp, Temp, "\\pt_a.tmp", 1218},
    {&FileTable::az_a_tmp, Temp, "\\az_a.tmp", 160},
    {&FileTable::at_a_tmp, Temp, "\\at_a.tmp", 1218},
    {&FileTable::vz_a_tmp, Temp, "\\vz_a.tmp", 119},
    {&FileTable::vt_a_tmp, Temp, "\\vt_a.tmp", 1218},
    {&FileTable::wz_a_tmp, Temp, "\\wz_a.tmp", 1308},
    {&FileTable::wt_a_tmp, Temp, "\\wt_a.tmp", 1218},
    {&FileTable::filebuf, Temp, "\\filebuf.dat", 0},
    {&FileTable::tempbaza, Temp, "\\tempbaza.dat", 935},
    {&FileTable::tempb_kc, Temp, "\\tempb_kc.dat", 42},
    {&FileTable::acctop, Forms, "\\acctop.top", 77},
    {&FileTable::atopn, Forms, "\\atopn.top", 105},
    {&FileTable::iniFilter, Data, "\\filter.ini", 0},
    {&FileTable::iniMenu, Common, "\\menu.ini", 0},
    {&FileTable::iniOptions, Common, "\\options.ini", 0},
    {&FileTable::iniMob, Common, "\\mob.ini", 0},
    {&FileTable::iniMobC, Common, "\\mobC.ini", 0},
    {&FileTable::iniMobKUB, Common, "\\mobKUB.ini", 0},
    {&FileTable::iniMobCDC, Common, "\\mobCDC.ini", 0},
    {&FileTable::iniMobSWE, Common, "\\mobSWE.ini", 0},
    {&FileTable::iniMobAgent, Common, "\\mobAgent.ini", 0},
    {&FileTable::iniViro, Common, "\\viro.ini", 0},
    {&FileTable::iniSort, Common, "\\sort.ini", 0},
    {&FileTable::iniSelect, Common, "\\select.ini", 0},
    {&FileTable::iniPath, Common, "\\path.ini", 0},
    {&FileTable::iniIp, Common, "\\ip.ini", 0},
};
// clang-format on

const QString& folderOf(Folder f) {
  // The result refers to the string inside globals() and is no copy, so it shows the folder as it
  // is at the time of use.
  const Globals& g = globals();
  // There is no default case, which lets a compiler warn when a new Folder value is left out.
  switch (f) {
    case Data: return g.DirBase;
    case Common: return g.DirCommon;
    case Temp: return g.DirTemp;
    case Forms: return g.DirFdir;
  }
  // Reached only with a value outside the enumeration; it gives the function a result on that path
  // too.
  return g.DirBase;
}

// Does not return normally: the message comes first, then the exception with the same text, so
// whoever catches it need not tell the operator again. ReadBaseFormat relies on this, as its code
// after a call to fatal goes on without a check of its own.
void fatal(const QString& text) {
  ShowMessage({QStringLiteral("Ошибка !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  throw StoreFatalError(text);
}

}  // namespace

// The one table of the process, built on the first call. Until BindFileNames has run, its paths
// are empty and its sizes 0. The reference stays valid for the life of the program, but a new
// binding rewrites the entries in place, so a path copied earlier still points to the former
// folder.
FileTable& fileTable() {
  static FileTable t;
  return t;
}

// Can be run again after the folders change: path, size and ini of each listed entry are replaced,
// and nothing of the former binding is left in them.
void BindFileNames() {
  FileTable& t = fileTable();
  for (const FileTableEntry& e : kEntries) {
    // The member access in e.file binds tighter than the .* operator, so this reads as t.*(e.file)
    // and needs no brackets.
    StoreFile& f = t.*e.file;
    f.path = fs::joinPath(folderOf(e.folder), QString::fromLatin1(e.name));
    f.size = e.size;
    // The ending decides, not the folder or a size of 0: filter.ini in the base folder gets an
    // object, while triger.jrn gets null. Case is ignored because the joined path may carry the
    // spelling of a name already on disk, such as MENU.INI. Code that still holds the shared
    // pointer of an earlier binding keeps that older object, with its older path, alive.
    f.ini = f.path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) ? std::make_shared<ini::IniFile>(f.path)
                                                                        : nullptr;
  }
}

// Tries to open the file, creates it if that fails, then reads and checks the number. KSMax is
// assigned in the last step, so a failure on the way leaves its former value in force.
void ReadBaseFormat() {
  const QString path = fileTable().bform.path;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // Made whole and only where no file is yet: another workstation starting
    // on the same new folder must never read the file empty, nor have the
    // file it made rewritten under its reading.
    try {
      // A failure here is not final. If another workstation has put the file in place meanwhile,
      // the existence check below passes and that file is read instead.
      fs::placeNewFile(path, "100\r\n");
    } catch (const fs::IoError&) {  // told below
    }
  }
  // Both ways meet here. A file opened above is closed and opened again below, so one piece of
  // code reads an old file and a new one; after a failed open the call does nothing.
  f.close();
  // Separates two failures: with no file at all the operator is told and the program must end,
  // while a file that exists but cannot be opened raises fs::IoError without a message from here.
  if (!QFile::exists(path)) fatal(QStringLiteral("Недоступна информация о формате базы данных !"));
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, 0);
  // Only the first line counts. Trimming drops the line end and leading blanks, which would
  // otherwise stop the digit loop at once. An empty file gives an empty line and ends in the
  // conversion error below.
  const QByteArray line = f.readLine().trimmed();
  bool ok = false;
  // The first integer of the line; what follows it on the line is ignored.
  QByteArray digits;
  for (char c : line) {
    // A sign is taken only in first place. "100;x" gives 100, "10-5" gives 10, and "x10" gives
    // nothing.
    if ((c >= '0' && c <= '9') || (digits.isEmpty() && (c == '-' || c == '+')))
      digits += c;
    else
      break;
  }
  // Fails on an empty string, on a sign alone and on a number too large for int. "+100" is
  // accepted as 100.
  const int v = digits.toInt(&ok);
  if (!ok) throw fs::IoError(QStringLiteral("Ошибка чтения формата базы данных"), path, 0);
  // A number that reads well can still be refused: -10 or 50 gets past the conversion and ends
  // here as damaged.
  if (v != 10 && v != 100) fatal(QStringLiteral("Повреждена информация о формате базы данных !"));
  globals().KSMax = v;
}

}  // namespace lmw
