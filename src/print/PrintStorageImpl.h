#pragma once
// The two sides of the storage, for this folder's own files only: each
// method is written beside the code it serves.
#include "print/PrintStorage.h"

namespace lmw::print {

class FilePrintStorage final : public PrintStorage {
 public:
  int32_t maxKlientCode() override;
  void addInitDolg(std::map<int32_t, double>& b) override;
  void fillDopGr3(std::vector<TNkElem>& lines) override;
  QString readTagOption(const QString& section, const QString& key, const QString& def) override;
  void writeTagOption(const QString& section, const QString& key, const QString& value) override;
  void endTagOptionReads() override;
  QString defaultTagDeltaX() const override;
};

class SqlPrintStorage final : public PrintStorage {
 public:
  int32_t maxKlientCode() override;
  void addInitDolg(std::map<int32_t, double>& b) override;
  void fillDopGr3(std::vector<TNkElem>& lines) override;
  QString readTagOption(const QString& section, const QString& key, const QString& def) override;
  void writeTagOption(const QString& section, const QString& key, const QString& value) override;
  void endTagOptionReads() override;
  QString defaultTagDeltaX() const override;
};

}  // namespace lmw::print
