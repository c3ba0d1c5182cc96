#pragma once
// The pick list of the invoice on the picking board: the lines of the
// picker's zone in a fixed order, written as "nab_doc.txt" of the temporary
// folder, and the two print forms ("WB" with the marketplace sticker,
// "Штрих-код") that read the same lines and header.
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "store/records/RecordsDocs.h"

namespace lmw {

namespace report {
class Report;
}

class TPickList {
 public:
  // The marketplace buyers, for the sticker texts.
  int32_t KlCodeOzon = 0, KlCodeWB = 0, KlCodeYandex = 0;
  bool SortByCode = true;  // "Сортировка по кодам и группам"

  Naklad_1 ZagRec;
  // The printed lines in key order, each with its own copy of the line.
  std::vector<std::pair<QString, Prihod_2>> ListWB;
  // Their places in the sorted list of all lines, from 1.
  std::vector<int> Places;
  QString DopInfo;
  int32_t PickerKod = 0;

  // Builds the list for a picker of the stage and writes "nab_doc.txt";
  // the path written. Throws std::runtime_error when it cannot be written.
  QString ShowDoc(int32_t doc, int stage, int32_t pickerKod);

  // The variables of the two data sets.
  QVariant LineValue(int rec, const QString& var) const;
  QVariant HeadValue(const QString& var) const;

  // "WB" (with the sticker) or "Штрих-код", prepared; null with the error.
  std::unique_ptr<report::Report> Prepare(bool wb, QString* error) const;
};

// "2" + the picker in three digits + the invoice in eight: the twelve
// digits of the EAN-13 the forms print.
QString PickBarCode(int32_t picker, int32_t doc);

}  // namespace lmw
