#pragma once
// The registers of print forms: "rblank.dat" in the local blank folder and in
// the common one beside the database, 115-byte records naming a blank, its
// file and the document kind it prints. The window lists and edits them; the
// document windows list the blanks of their kind through the same entries.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace lmw::print {

inline constexpr int kBlankRecordSize = 115;
inline constexpr int kBlankNameLen = 30;
inline constexpr int kBlankFileLen = 79;

// One record of a register; BName is held as text (cp866 on disk).
struct TBlankRecord {
  QString BName;
  QString FName;  // full path of the blank file, Windows-1251 on disk
  bool FlagCom = false;
  uint8_t TBlank = 0;  // document kind; 0 marks a deleted entry
  uint16_t NomBlank = 0;

  QByteArray encode() const;
  static TBlankRecord decode(const char* data);
};

// An entry of the list: the record and its number in its register file.
struct TBlankRec {
  TBlankRecord BRec;
  int FNom = -1;
};

// The document kind whose blanks are listed; kept for the whole run.
uint8_t& CurBlankKind();

// The register files of the local and the common blank folder.
QString LocalRegisterPath();
QString CommonRegisterPath();

// Every record of a register file; a missing file is an empty register, an
// unreadable one raises fs::IoError.
std::vector<TBlankRecord> ReadRegister(const QString& path);

// The entries of `kind`: the local register, then the common one (only when
// its folder exists; its errors are skipped), sorted by name with equal
// names all kept. Common entries and, in read-only media mode, local ones
// point into their own blank folder.
std::vector<TBlankRec> LoadBlankEntries(uint8_t kind, bool withCommon = true);

// Adds an entry to the local (common = false) or common register for
// CurBlankKind as the window's add buttons do: the file "bl<kind>_<count>.txt"
// in the blank folder, the name "Новый бланк <count>" (or "Новый общий бланк
// <count>"). The record is chosen and written under the store's write lock:
// the last deleted record is reused, else one is appended.
TBlankRec AddBlankEntry(bool common, int count);

// Rewrites the entry's record in its register.
void WriteBlankEntry(const TBlankRec& e);

// Deletes a live entry or restores a deleted one, under the write lock.
void ToggleBlankDeleted(TBlankRec& e);

// Points every record of the local register into the local blank folder;
// a folder without a register first gets the program's own forms.
// With showMessage the operator is told the outcome; without it errors are
// silent. The result: whether it succeeded.
bool SetupBlankDir(bool showMessage);

// "Редактирование списка бланков" with the suffix of the kind.
QString BlankListCaption(uint8_t kind);

// How a caller runs the chosen blank: by its file's extension.
enum class BlankFileKind { Script, Report, Package };
BlankFileKind BlankKindOfFile(const QString& file);

// The file-name part of a stored path (either separator).
QString BlankFileName(const QString& path);

}  // namespace lmw::print
