#pragma once
// The keys of the settings files, one table per file: section, key, kind of
// value, default (a text, or the setting it is taken from), whether the key
// is read, written or both, and the field of globals() that holds it. The
// tables drive reading, writing and the tests alike; order in a table is the
// order of reading and writing.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <variant>

#include "base/Globals.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::cfg {

enum class KeyType {
  Bool,       // 1 / 0, read as an integer
  Int,        // decimal ("0x" reads as hexadecimal)
  Text,       //
  Float,      // decimal point "."
  Milli,      // percent held as a real, stored as an integer x 1000
  Centi,      // percent held as a real, stored as an integer x 100
  FloatText,  // a real read as text with "." or ",", written with "."
  Codes,      // a list of codes parsed and written by its own routines
};

enum class KeyUse { ReadWrite, ReadOnly, WriteOnly };

struct CodeList {
  void (*fromStr)(const QString&);
  QString (*toStr)();
};

using Field = std::variant<bool Globals::*, int32_t Globals::*, double Globals::*, QString Globals::*, CodeList>;

struct IniKey {
  const char* section;
  const char* key;
  KeyType type;
  QString def;           // the default, as the file would hold it
  QString (*defFrom)();  // or the default taken from a setting in memory
  KeyUse use;
  Field field;
  bool portZeroOnly = false;  // read only in the ordinary folder layout
  // A password every workstation reads: held and written sealed with the
  // installation's key; a plain value of an older file is read as it stands
  // and sealed at the next write.
  bool sealed = false;
};

std::span<const IniKey> WorkstationKeys();  // lmw.ini
std::span<const IniKey> GlobalKeys();       // COMMON\Global.ini
std::span<const IniKey> BonusKeys();        // COMMON\bonus.ini (read only)

// Reads the table's readable keys into globals(); portZeroOnly keys only
// when portZero.
void ReadKeys(const ini::IniFile& f, std::span<const IniKey> keys, bool portZero);
// Writes the table's writable keys from globals(), each on its own line, in
// one write of the file; false when the write failed.
bool WriteKeys(ini::IniFile& f, std::span<const IniKey> keys);
// Seals the plain values in memory of the table's sealed keys with the
// installation key of the COMMON folder (a local path); raises
// sys::SecretError, leaving the values as they were, when it cannot.
void SealKeys(std::span<const IniKey> keys, const QString& commonDir);
// The text a key is written with, from the value in memory.
QString ValueText(const IniKey& k);
// The default a key reads when the file lacks it, as text.
QString DefaultText(const IniKey& k);
// Every key of a table as "[Section] Key=value" from memory, for dumps.
QStringList DumpKeys(std::span<const IniKey> keys);

// A subfolder of a configured folder: base + "\" + name, with the
// separator the base is written with ("/" for our own folders, "\" for a
// folder written as on Windows).
QString SubFolder(const QString& base, const QString& name);

// Set by the reading of the workstation file: until then [Politic]
// DivDateReal of the shared file defaults to false, not to the in-memory
// [Video] VideoDate (the shared file is read first at start).
extern bool WorkstationFileRead;

}  // namespace lmw::cfg
