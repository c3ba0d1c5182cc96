#pragma once
// The directory's client lists written out: the printed list, the text files
// for other programs and for the accounting program, the spreadsheet rows,
// and the client and organisation data sets of the handhelds. Text files are
// Windows-1251 with CR LF; exported texts are cleaned (CleanStrExport).
// File errors raise TextFileError or fs::IoError; a store lock taken here is
// released on every way out.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/clients/KlElem.h"

namespace lmw {

// Writes the lines, each followed by CR LF, in Windows-1251; Append adds
// them at the end of an existing file.
void WriteLinesCp1251(const QString& path, const QStringList& lines, bool append = false);

// ---- text files ----
// "klient.txt" of the temporary folder for the list rows of group GrKod;
// its path.
QString WriteKlPrintList(const std::vector<TKlElem>& rows, int32_t grKod);
QStringList KlPrintListLines(const std::vector<TKlElem>& rows, int32_t grKod);
// Every client of the clients buffer with a name: seven quoted fields.
QStringList KlTxtLines();
// File mode: the clients of "klient.dat" from 1001 on, "@@@" between fields,
// read under the store's read lock.
QStringList KlTxt1SLines();
// Every client of the buffer (GrKod -1) or those of group GrKod, blank
// names included: fourteen fields each followed by ";".
QStringList KlDelimLines(int32_t grKod);

// ---- the spreadsheet ----
// One row per list item with a name, the chosen columns (of
// ExportColumnNames) from the first on.
// A value is a number where the spreadsheet would read one, else text; the
// account numbers, BIK, KPP and INN stay text (leading zeros kept).
std::vector<std::vector<QVariant>> KlExcelRows(const std::vector<TKlElem>& rows, const std::vector<bool>& cols);

// ---- handhelds ----
// The handheld target dialog: proposed file name and caption; the chosen
// file, empty when cancelled. The window layer installs the real one.
using MobFileAsker = std::function<QString(const QString& fileName, const QString& caption)>;
MobFileAsker& KlMobFileName();
// The folder the handheld files are made in.
QString KlPPCWorkDir();

QString KlientPPCLine(const Pk& k, int32_t dayOfKred);
QString TabKlientLine(const Pk& k);
// "OrgList" line of organisation number N (code N + 100) named Name.
QString OrgPPCLine(int32_t n, const QString& name);
QStringList MoneyListLines();
const QStringList& KlientPPCFields();
const QStringList& TabKlientFields();

// "Отправить на КПК" / "Добавить на КПК" (FlagAdd) over the list rows of the
// view; in view 4 the organisations. False when nothing was sent.
bool ExportKl(const std::vector<TKlElem>& rows, int view, int32_t grKod, bool flagAdd);
bool ExportOrg(const std::vector<TKlElem>& rows);
// The forwarder's client list: "listKl.zz" in PathDirName (empty: asked),
// then a zip of it beside it made by the archiver, not waited for. The
// archiver's process id through ArcPid (-1 when it did not start).
bool ExportPathKl(const QString& pathDirName, qint64* arcPid = nullptr);
// The same for a caller that sends the archive: packed and awaited, true
// only when the archiver ended with 0 within its limit (Error set else).
bool ExportPathKlPacked(const QString& pathDirName, QString* error = nullptr);
// The representative's package files in DirName\FDAT: clients of group GrK
// and the further groups (0: none) of manager SelMg (-1: all), sorted by
// name, the account Sh when it is not the default stock account, and the
// organisation and document-type lists.
void ExportInPPC(int32_t GrK, const std::array<int32_t, 24>& DopGrK, const QString& DirName, int32_t Sh,
                 int32_t SelMg);
void ExportInPPC_SQL(int32_t GrK, const std::array<int32_t, 24>& DopGrK, const QString& DirName, int32_t Sh,
                     int32_t SelMg);

}  // namespace lmw
