#pragma once
// Where the print forms and the price-tag windows read what they print and
// keep their options: the store's files and options.ini, or the database.
// Each step that differs is a method here; the file side and the database
// side sit next to each other in the print library's .cpp files.
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace lmw {
class TNkElem;
}

namespace lmw::print {

class PrintStorage {
 public:
  virtual ~PrintStorage() = default;
  // The highest counterparty code of the database (-1: no bound), taken at
  // the start of each form run.
  virtual int32_t maxKlientCode() = 0;
  // The opening debts of the counterparties added to b.
  virtual void addInitDolg(std::map<int32_t, double>& b) = 0;
  // The third extra group of each line's goods, where the database keeps it.
  virtual void fillDopGr3(std::vector<TNkElem>& lines) = 0;
  virtual QString readTagOption(const QString& section, const QString& key, const QString& def) = 0;
  virtual void writeTagOption(const QString& section, const QString& key, const QString& value) = 0;
  virtual void endTagOptionReads() = 0;
  // The price tags' horizontal shift when the operator has none stored.
  virtual QString defaultTagDeltaX() const = 0;
};

// The storage of the configuration in force (asked on each call).
PrintStorage& printStorage();

}  // namespace lmw::print
