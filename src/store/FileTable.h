#pragma once
// The file table of the store: every file of the data folder, the common
// folder, the temporary and the print-form folders bound to its full path
// (resolved whatever the letter case of existing names), with its record
// size. Everyone opens store files through these entries and never builds a
// path of their own.
#include <QString>
#include <memory>
#include <stdexcept>

#include "platform/ini/IniFile.h"

namespace lmw {

// One store file: its path and the size of its records (0 for text files).
struct StoreFile {
  QString path;
  int size = 0;
  // The settings files' ini objects, made anew by every AssignFileNames
  // (null for record files).
  std::shared_ptr<ini::IniFile> ini;
};

struct FileTable {
  // Goods base and stock.
  StoreFile baza, b_kcc, initbaza, initb_kc;
  // Documents: header and lines files.
  StoreFile nz_a, nt_a, pz_a, pt_a, pz_arh, pt_arh, az_a, at_a, vz_a, vt_a, wz_a, wt_a, wz_norm, wt_norm, nz_food,
      nt_food, nz_it, nt_it;
  StoreFile initost, grnamel;
  // Lock, holder journal, formats; the workstations' presence (a lock file
  // each running workstation holds).
  StoreFile blockf, binfo, bform, version, stations;
  // Named lists (TGrupName records).
  StoreFile grname, grname2, grname3, channame, team, art2, art3, sekname, sizename, clrname, carname, mgname, ttname,
      netname, nabname, cellname, provname, actname, GrSale, cluster, inn;
  // Cards and money.
  StoreFile bz_pk, klient, balans, balansft;
  // Files of single features.
  StoreFile trust, valid, patharh2, dissale, nkl_log, mreject, mzakaz, mzakaz2, mavans, vkurs, vkursd, bname, fsale,
      fsalekl, fnackl, fkredkl, fbl, fwl, fsyssale, fsyssb, ftovsale, foodlist, zfood, workta, prstep, pstmail,
      planfakt, plfaknac, dcodekl, dcodenn, numwp, GrLimit, fuserrgt, fuserrtm, grfilter, filedl, filedl2, trend, car,
      rating, DateFix, tbaza, tb_kc;
  // Common folder.
  StoreFile l_nn, lastn, lastnorg, triger, trigerjrn, reason, fwarn, flog, flogrep, flogunit, fprotdif, fprdifc, fprdifcp,
      fprdifps, fprotedc, flogaz, fmenulog, infolog, FEvents, FilePub, KeyKl, lcen, preblock;
  // Temporary folder: work copies and recomputed stock.
  StoreFile nz_a_tmp, nt_a_tmp, pz_a_tmp, pt_a_tmp, az_a_tmp, at_a_tmp, vz_a_tmp, vt_a_tmp, wz_a_tmp, wt_a_tmp, filebuf,
      tempbaza, tempb_kc;
  // Print-form folder: money operation types (old and current layout).
  StoreFile acctop, atopn;
  // Settings files of the program's life (the data folder's filter.ini, the
  // others in the common folder).
  StoreFile iniFilter, iniMenu, iniOptions, iniMob, iniMobC, iniMobKUB, iniMobCDC, iniMobSWE, iniMobAgent, iniViro,
      iniSort, iniSelect, iniPath, iniIp;
};

FileTable& fileTable();

// Binds every entry to its path from the current folders (globals()); opens
// nothing and fails on nothing. Also forgets any lock handle of an earlier
// folder, installs the store's lock unless another is, and watches the goods
// file's changes for the goods index (defined in FileTableStart.cpp, beside
// the lock and the index, which the table itself does not know).
void AssignFileNames();
// The binding alone, for AssignFileNames.
void BindFileNames();

// Thrown when the data folder cannot be used at all and the program must end;
// the operator has been told why.
class StoreFatalError : public std::runtime_error {
 public:
  explicit StoreFatalError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Reads the account-slot format (10 or 100) from dat\bform.dat into
// globals().KSMax, creating the file with 100 when it is missing. Raises
// StoreFatalError after telling the operator when the format is unavailable
// or damaged, fs::IoError when the number cannot be read.
void ReadBaseFormat();

}  // namespace lmw
