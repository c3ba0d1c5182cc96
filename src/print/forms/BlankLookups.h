#pragma once
// The lookups of other parts of the program that the document values of
// print forms call. Each has a default over what the program has; tests and
// owners of lists not kept here (sizes, cars, vehicles, delivery points,
// partner names) install their own.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/dates/DateTime.h"
#include "model/clients/RecGrupDolg.h"
#include "store/records/RecordsClient.h"

namespace lmw {

struct BlankLookups {
  std::function<QString(int32_t tag, int32_t code)> SelectKlTag;
  std::function<TRecDogovor(int32_t klGroup, int32_t goodsGroup)> SelectDogovor;
  std::function<int32_t(int32_t nn, TDateTime datPr, TDateTime dat)> SelectSerial;
  std::function<QString(int32_t car, const QString& key)> GetInfoCarField;
  std::function<QString(int index)> CarName;    // cars list, 1..200
  std::function<QString(int index)> SizeName;   // sizes list, 1..200
  std::function<QString(int index)> GrupName2;  // second goods-group list, 1..200
  std::function<double(int32_t code, TDateTime date)> DolgKl;
  std::function<Pk(int32_t org)> AttrOrg;
  std::function<QString(int32_t code)> NameAndAdresKS, CellKS;
  std::function<QString(int32_t code, const QString& key, int index)> InfoKS;
  std::function<QString(int32_t client, int32_t point)> InfoTTAdres, InfoTTKpp;
  std::function<QString(int32_t goods)> ReadNamePRF, ReadNameLine;
  std::function<bool()> Right32;  // the operator's extra right 32
  std::function<double(int k)> KursToday;  // k 4: the second rate, else the first
  std::function<double(int d, int m, int yy)> KursOfDay;
  std::function<double(int32_t packed)> KursOfDateCode;
};

// The lookups in use; every member is set (defaults where none was installed).
BlankLookups& blankLookups();
// Puts the defaults back (tests).
void resetBlankLookups();

}  // namespace lmw
