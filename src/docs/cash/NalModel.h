#pragma once
// Invoice models (a text file of the lines kept in the database's "Model"
// folder), the return text file and the merging of a goods' batches: they
// fill the goods list's selection of a cash-mode invoice from files or
// rearrange it.
#include <QByteArray>
#include <QString>
#include <functional>

namespace lmw {

class TNakl;

// The "\Model" folder of the database folder, made with its parents.
QString NalModelDir();
// The chosen name with ".txt" added unless its extension is ".txt".
QString NalModelFileName(const QString& chosen);
// "123; 2.00;15.50;name;" a line, in Windows-1251.
QByteArray NalModelText(const TNakl& nk);
// Rewrites the file with the model of the invoice's lines; raises the file error.
void SaveAsModel(const TNakl& nk, const QString& path);

// The number of sets typed: an integer, else 1.
int NalModelSets(const QString& typed);
// The shortage question: 0 the operator takes none of the line.
using NalShortageAsk = std::function<double(const QString& name, double nn, double need, double shortage)>;
// Selects every model line × sets across the goods' batches; raises the
// file error for an unreadable file.
void AddAsModel(TNakl& nk, const QString& path, int sets, const NalShortageAsk& ask);

// Selects the goods of a return file with its quantities and prices; the
// question names the file. False when nothing was selected.
bool MenuRetTxt(TNakl& nk, const QString& path, const std::function<bool(const QString& question)>& confirm);

// Each goods in the list more than once gets its stock moved into the batch
// of the greatest purchase price.
void MenuDadez(TNakl& nk);

}  // namespace lmw
