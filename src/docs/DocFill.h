#pragma once
// Filling the document being entered from a ready list: a stored order, a
// handheld order file or a handheld inventory file. The loaders only mark
// quantities, prices and sections on the batches of the goods list to fill;
// the editor turns the marked batches into lines in its usual way.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace lmw {

class TDocStandart;
class TBzElem;
class TNkElem;

// The questions the loaders ask in interactive use; installed by the
// windows library. Empty: the unattended answer (-1, cancel). Their files
// come from the file dialog procedure.
struct DocFillHooks {
  // The shortage question: -1 keep what is in stock, 0 nothing, else the
  // quantity typed.
  std::function<double(const QString& name, double nn, double need, double shortage)> askShortage;
  // The order number prompt: -1 when cancelled.
  std::function<int32_t()> askOrderNumber;
};
DocFillHooks& docFillHooks();

// One list line spread over the matching batches, in list order; each batch
// that takes part gets its price from price. The quantity taken.
double DistributeLine(TDocStandart& d, double need, const std::function<bool(const TBzElem&)>& match,
                      const std::function<void(TBzElem&)>& price);
// Takes back Taken of the line from the matching batches, last first.
void WithdrawLine(TDocStandart& d, double taken, const std::function<bool(const TBzElem&)>& match);
// The same over the batches at the list positions `at` (ascending), which the
// caller found matching by a key: a long list is not walked for every line.
double DistributeLineAt(TDocStandart& d, double need, const std::vector<int>& at,
                        const std::function<void(TBzElem&)>& price);
void WithdrawLineAt(TDocStandart& d, double taken, const std::vector<int>& at);
// Distribution with the shortage answer: Ask gives -1, 0 or a new need.
// Need is left as the line's final need; the quantity taken.
double DistributeAnswered(TDocStandart& d, double& need, const std::function<bool(const TBzElem&)>& match,
                          const std::function<void(TBzElem&)>& price,
                          const std::function<double(double need, double taken)>& ask);

// The same over the batches at the list positions `at` (ascending).
double DistributeAnsweredAt(TDocStandart& d, double& need, const std::vector<int>& at,
                            const std::function<void(TBzElem&)>& price,
                            const std::function<double(double need, double taken)>& ask);

// The stored order FindNom (0 or less: asked for).
void SetOfZakaz(TDocStandart& d, int32_t FindNom);

using TMaxProcTable = std::array<double, 201>;  // by goods group 1..200
// The handheld order file FileName (empty: chosen in the open dialog). The
// sum of price times quantity of its lines.
double SetOfZakazPPC(TDocStandart& d, bool Arhiv, const QString& FileName, int32_t MinProc, int32_t DopCenCode,
                     QString& InfoSt, int32_t CodeKl, int32_t CodeSh, const TMaxProcTable& MaxProc, bool Ret);
// A handheld order file as its fill takes it: copied into the work folder,
// its two text forms written beside the copy, its goods lines (a goods
// code, or -20 with the card's text code in name5) and its Info row.
// Users of the lines include model/docs/NkElem.h.
struct THandheldOrder {
  std::vector<TNkElem> lines;
  QString info;  // empty: no Info row
};
// Reads the order file FileName unattended; throws when it cannot be copied.
THandheldOrder ReadZakazPPC(const QString& FileName);
// The goods list (StGBazaSetData) for the fill of this order: items are made
// only of the batches of its lines' codes and text codes, the others being
// counted in d.ListLeftOut, which the fill's information text counts with
// the list.
void LoadListForZakazPPC(TDocStandart& d, const THandheldOrder& order);
// SetOfZakazPPC unattended, of an order already read.
double SetOfZakazPPC(TDocStandart& d, THandheldOrder& order, int32_t MinProc, int32_t DopCenCode, QString& InfoSt,
                     int32_t CodeKl, int32_t CodeSh, const TMaxProcTable& MaxProc, bool Ret);
// The handheld inventory file chosen in the open dialog.
void SetOfOstPPC(TDocStandart& d);

// Lists of order lines the unattended order jobs have read: each line's
// batches are found by its bar code, goods number, customer article or code
// with dates; nothing is asked. The lines' cz (and for bar code and article
// nn) take the batch's values. A goods number beyond 32 bits matches nothing.
double SetOfListBarCode(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                        int32_t CodeSh);
double SetOfListCode(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                     int32_t CodeSh, bool KeepPrices);
// The goods list (StGBazaSetData) for SetOfListBarCode (byCode false) or
// SetOfListCode of these lines: items are made only of the batches whose key
// one of the lines has, the batches no line can take being counted in
// d.ListLeftOut; the fill's information text counts them with the list.
void LoadListForLines(TDocStandart& d, const std::vector<TNkElem>& lines, bool byCode);
// True when no line fell short.
bool SetOfListCodeFromOzon(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t CodeKl,
                           int32_t CodeSh);
double SetOfListName8(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                      int32_t CodeSh);
double SetOfListLogistic(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc,
                         int32_t CodeKl, int32_t CodeSh);

// A shortage as the information text shows it: whole numbers without
// decimals, else two; "- " for 0.
QString ShortageText(double v);

}  // namespace lmw
