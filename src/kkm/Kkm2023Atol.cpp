/*
 * Runs register tasks directly through a driver object and reads the JSON answer of the same call,
 * so no waiting or polling is involved. Receipts, reports and mark checks all pass through
 * RunJsonTask, which logs both sides and returns the result code that SendLines and SendText turn
 * into a confirmation. The driver object is replaced as a whole on each connection, and saved
 * settings are loaded into it from files named after the chosen register. FormCreate reads the
 * options and the register name first, because the connection depends on them.
 */
#include "kkm/Kkm2023Atol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <nlohmann/json.hpp>
#include <set>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "platform/fs/Path.h"
#include "platform/fs/SharedAppend.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"

namespace lmw::kkm {

namespace {
const QString kKkm2023AtolKKM = QStringLiteral("KKM");
using kkm2023AtolOjson = nlohmann::ordered_json;

// Parses without exceptions: malformed text yields a discarded value and false, so callers can
// treat a broken answer like a missing one.
bool parse(const QString& text, kkm2023AtolOjson& out) {
  const std::string s = text.toStdString();
  out = kkm2023AtolOjson::parse(s, nullptr, false);
  return !out.is_discarded();
}
QString jtext(const kkm2023AtolOjson& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString(); }
// Keys are tested before they are read, since operator[] on a const JSON object requires the key
// to exist. An entry without an online result does not count as failed; just the two listed
// answers do.
bool failedMark(const kkm2023AtolOjson& e) {
  if (!e.is_object() || !e.contains("onlineValidation")) return false;
  const kkm2023AtolOjson& o = e["onlineValidation"];
  if (!o.is_object() || !o.contains("markOperatorResponseResult")) return false;
  const QString r = jtext(o["markOperatorResponseResult"]);
  return r == QLatin1String("incorrect") || r == QLatin1String("unrecognized");
}
}  // namespace

// Letters of any script pass, so "Касса 1.old" is accepted, while "a/b" fails at the slash. Both
// "." and ".." consist of permitted characters and therefore need their own test.
bool PlainSettingsName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-') ||
          c == QLatin1Char('.')))
      return false;
  return true;
}

TKkm2023Atol::TKkm2023Atol() = default;
TKkm2023Atol::~TKkm2023Atol() = default;

void TKkm2023Atol::DayLog(const QString& text) {
  // Without a base folder FormCreate leaves the file name empty, and the day log is then silently
  // off.
  if (DayLogFileName.isEmpty()) return;
  const QString line = sys::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + text + QStringLiteral("\r\n");
  try {
    fs::appendShared(DayLogFileName, cp::toCp1251(line));
  } catch (const std::exception&) {
    // The day log is a help: a file that cannot be written stops nothing.
  }
}

void TKkm2023Atol::both(const QString& text) {
  Log(text);
  DayLog(text);
}

// The order matters: settings_ feeds newDriver, the day log name must exist before the connection
// writes to it, and ComBoxID must be read before LoadDriverSettings looks for its file.
void TKkm2023Atol::FormCreate() {
  settings_ = ReadKkmSettings();
  ResetState();
  const QString base = globals().DirBase;
  LogDir = fs::joinPath(base, QStringLiteral("LogKKM"));
  DirKKM = fs::joinPath(base, QStringLiteral("ListKKM"));
  if (!base.isEmpty()) {
    QDir().mkpath(LogDir);
    QDir().mkpath(DirKKM);
    // The date is fixed here, so a window kept open past midnight goes on writing to the file of
    // the day it was created.
    DayLogFileName = fs::joinPath(LogDir, sys::clock().today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
  }
  // The leading empty item stands for no saved settings; LoadDriverSettings then connects without
  // loading a file.
  ComBoxItems = {QString()};
  QStringList names;
  for (const QFileInfo& fi : QDir(DirKKM).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
    names << fi.completeBaseName();
  names.sort();
  ComBoxItems += names;
  const ini::IniFile& w = KkmWorkstationIni();
  EdFIO = w.readString(kKkm2023AtolKKM, QStringLiteral("FIO"), QString());
  CBoxINN = w.readBool(kKkm2023AtolKKM, QStringLiteral("PrintKlientINN"), true);
  CBoxNotVat = w.readBool(kKkm2023AtolKKM, QStringLiteral("FlagNotVat"), false);
  ComBoxID = w.readString(kKkm2023AtolKKM, QStringLiteral("DeviceID"), QString());
  FlagTestShift = w.readBool(kKkm2023AtolKKM, QStringLiteral("TestShift"), true);
  ConnectDriver(QString());
  LoadDriverSettings();
}

void TKkm2023Atol::WriteHideSettings() {
  auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
  KkmWorkstationIni().writeStrings({{kKkm2023AtolKKM, QStringLiteral("FIO"), EdFIO},
                                    {kKkm2023AtolKKM, QStringLiteral("PrintKlientINN"), b(CBoxINN)},
                                    {kKkm2023AtolKKM, QStringLiteral("FlagNotVat"), b(CBoxNotVat)},
                                    {kKkm2023AtolKKM, QStringLiteral("DeviceID"), ComBoxID.trimmed()}});
}

void TKkm2023Atol::newDriver() {
  if (fp_) fp_->close();
  // Emptied before the new object is created. If creation throws, fp_ stays null and RunJsonTask
  // reports a failure instead of using a closed driver.
  fp_.reset();
  fp_ = CreateAtol10Port(KkmDeviceOptions(settings_));
  if (fp_->emulated()) both(QStringLiteral("Подключен эмулятор регистратора (эмулятор): чеки не фискальные"));
}

// Returns false on any standard exception, from creating the object to opening it. The object may
// still exist afterwards, so a non-null fp_ does not mean that the connection is open.
bool TKkm2023Atol::ConnectDriver(const QString& id) {
  try {
    newDriver();
    fp_->initWithID(id);
    Log(QStringLiteral("Успешное подключения к кассе."));
    Log(QStringLiteral("Версия драйвера: ") + fp_->version());
    DayLog(QStringLiteral("Настройки драйвера при инициализации: ") + fp_->getSettings());
    fp_->open();
    return true;
  } catch (const DriverNotInstalled& e) {
    // The driver's own explanation goes to the day log; the operator sees just the general failure
    // line below.
    DayLog(e.text());
  } catch (const std::exception&) {
  }
  Log(QStringLiteral("Ошибка подключения к кассе ") + id);
  return false;
}

QString TKkm2023Atol::RunJsonTask(const QString& task, int* rOut) {
  QString answer;
  // Stays -1 when there is no driver, so callers handle that like a negative result from the
  // driver itself.
  int r = -1;
  DayLog(QStringLiteral("Запрос: ") + task);
  if (fp_) {
    const int n = fp_->LIBFPTR_PARAM_JSON_DATA();
    fp_->setParam(n, task);
    r = fp_->processJson();
    if (r < 0) both(QStringLiteral("Ошибка: %1 [%2]").arg(fp_->errorCode()).arg(fp_->errorDescription()));
    // The same parameter carries the task in and the answer out, so it is read after processJson.
    // It is read after an error too, which keeps any answer text in the day log.
    answer = fp_->getParamString(n);
    DayLog(QStringLiteral("Результат: ") + answer);
  } else {
    both(QStringLiteral("Ошибка выполнения задания"));
  }
  if (rOut) *rOut = r;
  kkm2023AtolOjson j;
  if (!answer.isEmpty() && parse(answer, j) && j.is_object()) {
    if (j.contains("fiscalParams") && j["fiscalParams"].is_object()) {
      const kkm2023AtolOjson& fp = j["fiscalParams"];
      // dump() gives the JSON form whatever the type: the number 15 becomes "15", while a string
      // would keep its quotes.
      const QString num = fp.contains("fiscalDocumentNumber") ? QString::fromStdString(fp["fiscalDocumentNumber"].dump()) : QString();
      const double total = fp.contains("total") && fp["total"].is_number() ? fp["total"].get<double>() : 0;
      Log(QStringLiteral("Номер фискального документа: ") + num);
      Log(QStringLiteral("Сумма документа: ") + FmtKolType(1, 2, QStringLiteral("f"), total));
    }
    if (j.contains("validateMarks") && j["validateMarks"].is_array()) {
      int i = 0, failed = 0;
      for (const kkm2023AtolOjson& e : j["validateMarks"]) {
        // Counts passed marks as well, so the logged number is the position in the answer: if just
        // the third entry failed, row 3 is reported.
        ++i;
        if (!failedMark(e)) continue;
        ++failed;
        const QString r2 = jtext(e["onlineValidation"]["markOperatorResponseResult"]);
        Log(r2 == QLatin1String("incorrect")
                ? QStringLiteral("строка %1 запрос имеет некорректный формат").arg(i)
                : QStringLiteral("строка %1 указанный в запросе код маркировки имеет некорректный формат (не распознан)").arg(i));
      }
      if (failed > 0) both(QStringLiteral("Ошибки при проверке КМ = %1").arg(failed));
    }
  }
  return answer;
}

// Lines are joined with blanks, which JSON allows between tokens; a line must therefore not break
// off inside a string.
QString TKkm2023Atol::RunTaskLines(const QStringList& lines, int* r) {
  QString text;
  for (const QString& l : lines) text += l + QLatin1Char(' ');
  return RunJsonTask(text, r);
}

TKkmAtol10::Sent TKkm2023Atol::SendLines(const QStringList& lines, const QString& type) {
  int r = -1;
  const QString answer = RunTaskLines(lines, &r);
  Sent s;
  kkm2023AtolOjson j;
  const bool fiscal = !answer.isEmpty() && parse(answer, j) && j.is_object() && j.contains("fiscalParams");
  // A receipt needs more than a non-negative result: with r = 0 but no "fiscalParams" in the
  // answer, a "sell" task stays unconfirmed, while other types are confirmed. Returns are also
  // sent under "sell", so they meet the same condition.
  s.confirmed = r >= 0 && (type != QLatin1String("sell") || fiscal);
  if (!s.confirmed)
    s.why = r < 0 ? QStringLiteral("задание не выполнено") : QStringLiteral("нет фискальных данных в ответе");
  return s;
}

// The result code alone decides here, and no reason is filled in on failure.
TKkmAtol10::Sent TKkm2023Atol::SendText(const QString& text, const QString&) {
  int r = -1;
  RunJsonTask(text, &r);
  Sent s;
  s.confirmed = r >= 0;
  return s;
}

// Reads an answer that is an array at the top level; RunJsonTask reports marks just for an object
// with a "validateMarks" key.
void TKkm2023Atol::MarksCheck() {
  const QStringList imcs = MarkImcs();
  const QString answer = RunTaskLines(MarksTaskLines(QStringLiteral("validateMarks"), 90000, imcs));
  // The set removes repeats and sorts: failures "b", "a", "b" are counted as 2 and sent on as "a",
  // "b".
  std::set<QString> failed;
  kkm2023AtolOjson j;
  if (!answer.isEmpty() && parse(answer, j) && j.is_array()) {
    int i = 0;
    for (const kkm2023AtolOjson& e : j) {
      // Entries are matched to codes by position, so the answer must keep the order of MarkImcs.
      // The bound guards against an answer longer than the list.
      if (failedMark(e) && i < imcs.size()) failed.insert(imcs[i]);
      ++i;
    }
  }
  if (failed.empty()) return;
  both(QStringLiteral("Ошибки при проверке КМ = %1").arg(failed.size()));
  RunTaskLines(MarksTaskLines(QStringLiteral("addMarksToBuffer"), 0, QStringList(failed.begin(), failed.end())));
}

// With open set, it brings the shift to a state fit for a receipt; otherwise it merely logs the
// state. An unreadable status ends the check quietly, and the results of the shift tasks are not
// examined, so the receipt is still attempted.
void TKkm2023Atol::CheckShift(bool open) {
  const QString answer = RunJsonTask(PlainTask(QStringLiteral("getDeviceStatus")));
  kkm2023AtolOjson j;
  if (answer.isEmpty() || !parse(answer, j) || !j.is_object() || !j.contains("deviceStatus") ||
      !j["deviceStatus"].is_object() || !j["deviceStatus"].contains("shift"))
    return;
  const QString shift = jtext(j["deviceStatus"]["shift"]);
  if (open) {
    if (shift == QLatin1String("closed")) {
      RunJsonTask(OperatorTask(QStringLiteral("openShift"), EdFIO));
    } else if (shift == QLatin1String("expired")) {
      // An expired shift has to be closed before a new one can be opened. An "opened" shift needs
      // nothing and falls through.
      RunJsonTask(OperatorTask(QStringLiteral("closeShift"), EdFIO));
      RunJsonTask(OperatorTask(QStringLiteral("openShift"), EdFIO));
    }
    return;
  }
  if (shift == QLatin1String("opened")) Log(QStringLiteral("Смена открыта."));
  if (shift == QLatin1String("closed")) Log(QStringLiteral("Смена закрыта."));
  if (shift == QLatin1String("expired")) Log(QStringLiteral("Смена истекла."));
}

void TKkm2023Atol::SaveDriverSettings() {
  MsgRequest q;
  q.caption = QStringLiteral("Подтверждение");
  q.text = QStringLiteral("Сохранить текущие параметры ККТ ?");
  q.icon = MsgIcon::Question;
  q.buttons = MsgButtons::YesNo;
  q.defaultButton = MsgResult::Yes;
  if (ShowMessage(q) != MsgResult::Yes) return;
  const QString name = ComBoxID.trimmed();
  if (name.isEmpty()) return;
  // The name becomes a file name in the settings folder: nothing else.
  if (!PlainSettingsName(ComBoxID)) {
    KkmWarning(QStringLiteral("Имя настроек ККТ может содержать только буквы, цифры, пробел и знаки \"_\", \"-\", \".\"."));
    return;
  }
  try {
    if (!fp_) throw std::runtime_error("no driver");
    Log(QStringLiteral("Успешное подключения к кассе."));
    Log(QStringLiteral("Версия драйвера: ") + fp_->version());
    const QString s = fp_->getSettings();
    DayLog(QStringLiteral("Сохраненные настройки драйвера: ") + fp_->getSettings());
    QFile f(fs::joinPath(DirKKM, ComBoxID + QStringLiteral(".json")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("file");
    // Written in CP1251 because LoadDriverSettings decodes the file that way; the two must change
    // together.
    const QByteArray bytes = cp::toCp1251(s);
    if (f.write(bytes) != bytes.size()) throw std::runtime_error("write");
  } catch (const std::exception&) {
    Log(QStringLiteral("Ошибка сохранения текущих настроек. "));
  }
}

void TKkm2023Atol::LoadDriverSettings() {
  QString settings;
  const QString name = ComBoxID.trimmed();
  // The same name rule as on saving, so a name edited in the ini file cannot lead out of the
  // settings folder. An unfit name just skips the file and the driver is still connected.
  if (!name.isEmpty() && PlainSettingsName(ComBoxID)) {
    const QString path = fs::joinPath(DirKKM, ComBoxID + QStringLiteral(".json"));
    if (QFileInfo::exists(path)) {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) {
        // "\r\n" stands first in the pattern, so a Windows line end is one break and not two.
        const QStringList lines = cp::fromCp1251(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (int i = 0; i < lines.size(); ++i) {
          // A final line end leaves no line of its own.
          if (i == lines.size() - 1 && lines[i].isEmpty() && i > 0) break;
          // Each line gets a blank in front: the lines "{", "}" become " { }".
          settings += QLatin1Char(' ') + lines[i];
        }
        Log(QStringLiteral("Настройки драйвера для загрузки: ") + settings);
      } else {
        Log(QStringLiteral("Ошибка загрузки настроек из файла. "));
      }
    }
  }
  try {
    // Replaces the object made by ConnectDriver even when there are no settings to load, so a
    // changed selection starts from a fresh driver.
    newDriver();
    fp_->initWithID(QString());
    fp_->open();
    Log(QStringLiteral("Успешное подключения к кассе."));
    Log(QStringLiteral("Версия драйвера: ") + fp_->version());
    if (!settings.isEmpty()) {
      fp_->setSettings(settings);
      Log(QStringLiteral("Ошибка: %1 [%2]").arg(fp_->errorCode()).arg(fp_->errorDescription()));
      DayLog(QStringLiteral("Новые настройки драйвера: ") + fp_->getSettings());
    }
  } catch (const DriverNotInstalled& e) {
    DayLog(e.text());
    Log(QStringLiteral("Ошибка установки новых настроек."));
  } catch (const std::exception&) {
    Log(QStringLiteral("Ошибка установки новых настроек."));
  }
}

void TKkm2023Atol::ShowOptions() {
  if (fp_) fp_->showProperties(fp_->LIBFPTR_GUI_PARENT_NATIVE(), 0);
}

}  // namespace lmw::kkm
