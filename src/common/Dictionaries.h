#pragma once
// The dictionaries of countries and units of measure in the COMMON folder
// ("country.txt", "mera.txt", "c_iso.txt", "mera_iso.txt": lines of
// NAME=CODE in Windows-1251) and the code lookups of the tax documents and
// interchange messages, with built-in fallbacks for the commonest units.
#include <QString>

#include "common/text/TextKeyMap.h"

namespace lmw {

// Names compared without regard to case; the first line of a name wins.
class NameCodeList {
 public:
  void clear() { codes_.clear(); }
  bool add(const QString& name, const QString& code);  // false when the name is already there
  bool find(const QString& name, QString* code) const;
  int count() const { return static_cast<int>(codes_.size()); }

 private:
  TextKeyMap<QString> codes_;  // name -> code text
};

NameCodeList& CountryList();
NameCodeList& MeraList();
NameCodeList& CountryIsoList();
NameCodeList& MeraIsoList();

// Each fills its list from its file under the store's read lock; a missing
// file leaves the list empty; a read error throws (the lock is released).
void LoadCountryList();
void LoadMeraList();
void LoadCountryIsoList();
void LoadMeraIsoList();

QString CountryCodeStr(const QString& name);     // "643", or three blanks
QString CountryCodeStr643(const QString& name);  // "643" when unknown
QString MeraCodeStr(const QString& name);        // "796", or three blanks
QString MeraCodeStr796(const QString& name);     // "796" when unknown
QString CountryIsoStr(const QString& name);      // "RU" when unknown
QString MeraIsoStr(const QString& name);         // "PCE" when unknown

}  // namespace lmw
